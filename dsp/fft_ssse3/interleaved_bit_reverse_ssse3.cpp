// The interleaved bit-reversal kernels of columns 2 and 3, one copy per
// column.
#include "dsp/fft_ssse3/interleaved_bit_reverse.h"

#include <emmintrin.h>

#include "dsp/core/byte_access.h"
#include "dsp/fft_sse3/soa_outputs.h"
#include "dsp/fft_sse3/tiled_bit_reverse.h"

namespace {

// Source blocks of at most this many elements are copied in source order.
constexpr int64_t kSourceOrderLimitCF32 = 65536;

inline void Move(const float* source, int64_t from, float* destination, int64_t to) {
  StoreAs(reinterpret_cast<uint8_t*>(destination + 2 * to),
          LoadAs<uint64_t>(reinterpret_cast<const uint8_t*>(source + 2 * from)));
}

// A 4 x 4 block of 8-byte elements: row q (four elements of quarter q) as
// two vectors of two elements.
struct Block {
  __m128d row[4][2];
};

template <bool Aligned>
inline __m128d LoadPairs(const float* p) {
  const double* d = reinterpret_cast<const double*>(p);
  if constexpr (Aligned) {
    return _mm_load_pd(d);
  } else {
    return _mm_loadu_pd(d);
  }
}

// Aligned: 16-byte stores; otherwise two 8-byte halves.
template <bool Aligned>
inline void StorePairs(float* p, __m128d v) {
  if constexpr (Aligned) {
    _mm_store_pd(reinterpret_cast<double*>(p), v);
  } else {
    StoreRow<false>(p, _mm_castpd_ps(v));
  }
}

template <bool Aligned>
inline Block ReadBlock(const float* at, int64_t quarter) {
  Block b;
  for (int32_t q = 0; q < 4; ++q) {
    b.row[q][0] = LoadPairs<Aligned>(at + 2 * q * quarter);
    b.row[q][1] = LoadPairs<Aligned>(at + 2 * q * quarter + 4);
  }
  return b;
}

// Element (q, t) to (rev_2(t), rev_2(q)): output row R holds the elements t =
// rev_2(R) of the input rows 0, 2, 1, 3.
template <bool Aligned>
inline void WritePermuted(float* at, int64_t quarter, const Block& b) {
  for (int32_t half = 0; half < 2; ++half) {
    // Rows 0 and 2 of the output take t = 0 and 1 (half 0), rows 1 and 3
    // take t = 2 and 3 (half 1).
    float* low = at + 2 * half * quarter;
    float* high = at + 2 * (half + 2) * quarter;
    StorePairs<Aligned>(low, _mm_unpacklo_pd(b.row[0][half], b.row[2][half]));
    StorePairs<Aligned>(low + 4, _mm_unpacklo_pd(b.row[1][half], b.row[3][half]));
    StorePairs<Aligned>(high, _mm_unpackhi_pd(b.row[0][half], b.row[2][half]));
    StorePairs<Aligned>(high + 4, _mm_unpackhi_pd(b.row[1][half], b.row[3][half]));
  }
}

template <typename Column, bool Aligned>
void BlocksInPlace(float* data, int64_t n, const int32_t* table) {
  const int64_t quarter = n / 4;
  for (int64_t k = n / 16 - 1; k >= 0; --k) {
    const int64_t p = table[k] / 2;
    if (p < 4 * k) continue;
    float* own = data + 8 * k;
    const Block mine = ReadBlock<Aligned>(own, quarter);
    if (p == 4 * k) {
      WritePermuted<Aligned>(own, quarter, mine);
    } else {
      float* partner = data + 2 * p;
      const Block theirs = ReadBlock<Aligned>(partner, quarter);
      WritePermuted<Aligned>(partner, quarter, mine);
      WritePermuted<Aligned>(own, quarter, theirs);
    }
  }
}

template <typename Column, bool Aligned>
void BlocksCopy(const float* source, float* destination, int64_t n, const int32_t* table) {
  const int64_t quarter = n / 4;
  if (n <= kSourceOrderLimitCF32) {
    for (int64_t k = n / 16 - 1; k >= 0; --k) {
      WritePermuted<Aligned>(destination + table[k], quarter, ReadBlock<Aligned>(source + 8 * k, quarter));
    }
    return;
  }
  for (int64_t k = 0; k < n / 16; ++k) {
    WritePermuted<Aligned>(destination + 8 * k, quarter, ReadBlock<Aligned>(source + table[k], quarter));
  }
}

// The pair list (PairListInPlace) on element pairs (2m, 2m + 1) and (N/2 +
// 2m, N/2 + 2m + 1) as 16-byte vectors A, B (partner C, D): A = (C0, D0), B = (C1, D1), C =
// (A0, B0), D = (A1, B1); a self-reversed group: A = (A0, B0), B = (A1, B1).
template <typename Column>
void TileWide(float* data, int64_t n, const int32_t* table) {
  double* d = reinterpret_cast<double*>(data);
  const int64_t half = n / 2;
  const int32_t* entry = table;
  for (; *entry != 0; entry += 2) {
    double* a = d + 2 * (entry[0] / 4);
    double* c = d + 2 * (entry[1] / 4);
    const __m128d va = _mm_load_pd(a), vb = _mm_load_pd(a + half);
    const __m128d vc = _mm_load_pd(c), vd = _mm_load_pd(c + half);
    _mm_store_pd(a, _mm_unpacklo_pd(vc, vd));
    _mm_store_pd(a + half, _mm_unpackhi_pd(vc, vd));
    _mm_store_pd(c, _mm_unpacklo_pd(va, vb));
    _mm_store_pd(c + half, _mm_unpackhi_pd(va, vb));
  }
  for (int64_t m = 0;;) {
    double* a = d + 2 * m;
    const __m128d va = _mm_load_pd(a), vb = _mm_load_pd(a + half);
    _mm_store_pd(a, _mm_unpacklo_pd(va, vb));
    _mm_store_pd(a + half, _mm_unpackhi_pd(va, vb));
    const int32_t next = *++entry;
    if (next == 0) break;
    m = next / 4;
  }
}

// The tile kernel of the blocked reversals, on one compact tile in the
// work buffer.
template <typename Column>
void ComplexTile(uint8_t* tile, const int32_t* pairs) {
  InterleavedBitReverse<Column>::BitReverseTileCF32(reinterpret_cast<float*>(tile), kTileElements,
                                                    pairs);
}

}  // namespace

template <typename Column>
void InterleavedBitReverse<Column>::BitReverseBlocksInPlaceCF32(float* data, int64_t n,
                                                                const int32_t* table) {
  if (n == 8) {
    SwapElements<uint64_t>(reinterpret_cast<uint8_t*>(data), 1, 4);
    SwapElements<uint64_t>(reinterpret_cast<uint8_t*>(data), 3, 6);
    return;
  }
  if (IsAligned(data, 16)) {
    BlocksInPlace<Column, true>(data, n, table);
  } else {
    BlocksInPlace<Column, false>(data, n, table);
  }
}

template <typename Column>
void InterleavedBitReverse<Column>::BitReverseBlocksCopyCF32(const float* source,
                                                             float* destination, int64_t n,
                                                             const int32_t* table) {
  if (n == 8) {
    const int32_t order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int32_t i = 0; i < 8; ++i) Move(source, order[i], destination, i);
    return;
  }
  if (IsAligned(source, 16) && IsAligned(destination, 16)) {
    BlocksCopy<Column, true>(source, destination, n, table);
  } else {
    BlocksCopy<Column, false>(source, destination, n, table);
  }
}

template <typename Column>
void InterleavedBitReverse<Column>::BitReverseTileCF32(float* data, int64_t n,
                                                       const int32_t* table) {
  if (n < 4) return;
  if (IsAligned(data, 16)) {
    TileWide<Column>(data, n, table);
  } else {
    PairListInPlace<Column, uint64_t>(reinterpret_cast<uint8_t*>(data), n, table);
  }
}

template <typename Column>
void InterleavedBitReverse<Column>::BlockedBitReverse(float* data, int32_t n, const int32_t* table,
                                                      float* work) {
  TilesInPlace<Column, uint64_t>(reinterpret_cast<uint8_t*>(data), n, table,
                                 reinterpret_cast<uint8_t*>(work), ComplexTile<Column>);
}

template <typename Column>
void InterleavedBitReverse<Column>::BlockedBitReverseCopy(const float* source, float* destination,
                                                          int32_t n, const int32_t* table,
                                                          float* work) {
  TilesCopy<Column, uint64_t>(reinterpret_cast<const uint8_t*>(source),
                              reinterpret_cast<uint8_t*>(destination), n, table,
                              reinterpret_cast<uint8_t*>(work), ComplexTile<Column>);
}

template struct InterleavedBitReverse<column2::Column>;
template struct InterleavedBitReverse<column3::Column>;
