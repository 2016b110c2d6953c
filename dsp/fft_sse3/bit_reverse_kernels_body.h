// The definitions of BitReverseKernels, included only by the column files.
#pragma once

#include <pmmintrin.h>

#include "dsp/core/byte_access.h"
#include "dsp/fft_sse3/bit_reverse_kernels.h"

namespace {

// Source blocks at most this many elements are copied in source order.
constexpr int64_t kSourceOrderLimitF32 = 131072;

template <bool Aligned>
struct BlockRows {
  static __m128 Load(const float* p) {
    if constexpr (Aligned) {
      return _mm_load_ps(p);
    } else {
      return _mm_loadu_ps(p);
    }
  }
  static void Store(float* p, __m128 v) {
    if constexpr (Aligned) {
      _mm_store_ps(p, v);
    } else {
      _mm_storeu_ps(p, v);
    }
  }
};

// A 4 x 4 block: row q is 4 floats of quarter q. Permuted, element (q, t)
// goes to (rev_2(t), rev_2(q)): transpose, exchange rows 1 and 2 and lanes
// 1 and 2.
struct Block {
  __m128 row[4];
};

template <bool Aligned>
inline Block ReadBlock(const float* at, int64_t quarter) {
  return {{BlockRows<Aligned>::Load(at), BlockRows<Aligned>::Load(at + quarter),
           BlockRows<Aligned>::Load(at + 2 * quarter), BlockRows<Aligned>::Load(at + 3 * quarter)}};
}

template <bool Aligned>
inline void WritePermuted(float* at, int64_t quarter, Block b) {
  _MM_TRANSPOSE4_PS(b.row[0], b.row[1], b.row[2], b.row[3]);
  const auto lanes = [](__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 1, 2, 0)); };
  BlockRows<Aligned>::Store(at, lanes(b.row[0]));
  BlockRows<Aligned>::Store(at + quarter, lanes(b.row[2]));
  BlockRows<Aligned>::Store(at + 2 * quarter, lanes(b.row[1]));
  BlockRows<Aligned>::Store(at + 3 * quarter, lanes(b.row[3]));
}

inline void Swap(float* data, int64_t a, int64_t b) {
  const uint32_t x = LoadAs<uint32_t>(reinterpret_cast<const uint8_t*>(data + a));
  const uint32_t y = LoadAs<uint32_t>(reinterpret_cast<const uint8_t*>(data + b));
  StoreAs(reinterpret_cast<uint8_t*>(data + a), y);
  StoreAs(reinterpret_cast<uint8_t*>(data + b), x);
}

template <bool Aligned>
void BlocksInPlace(float* data, int64_t n, const int32_t* table) {
  const int64_t quarter = n / 4;
  for (int64_t k = n / 16 - 1; k >= 0; --k) {
    const int64_t p = table[k] / 2;
    if (p < 4 * k) continue;
    float* own = data + 4 * k;
    const Block mine = ReadBlock<Aligned>(own, quarter);
    if (p == 4 * k) {
      WritePermuted<Aligned>(own, quarter, mine);
    } else {
      float* partner = data + p;
      const Block theirs = ReadBlock<Aligned>(partner, quarter);
      WritePermuted<Aligned>(partner, quarter, mine);
      WritePermuted<Aligned>(own, quarter, theirs);
    }
  }
}

template <bool Aligned>
void BlocksCopy(const float* source, float* destination, int64_t n, const int32_t* table) {
  const int64_t quarter = n / 4;
  if (n <= kSourceOrderLimitF32) {
    for (int64_t k = n / 16 - 1; k >= 0; --k) {
      WritePermuted<Aligned>(destination + table[k] / 2, quarter,
                             ReadBlock<Aligned>(source + 4 * k, quarter));
    }
    return;
  }
  for (int64_t k = 0; k < n / 16; ++k) {
    WritePermuted<Aligned>(destination + 4 * k, quarter,
                           ReadBlock<Aligned>(source + table[k] / 2, quarter));
  }
}

// The rows of one 64 x 64 tile between the array (rows `rowStride` apart)
// and a compact tile in the work buffer, element by element.
inline void TileToWork(const float* tile, int64_t rowStride, float* work) {
  for (int64_t r = 0; r < 64; ++r) {
    for (int64_t s = 0; s < 64; ++s) work[64 * r + s] = tile[r * rowStride + s];
  }
}

inline void WorkToTile(const float* work, float* tile, int64_t rowStride) {
  for (int64_t r = 0; r < 64; ++r) {
    for (int64_t s = 0; s < 64; ++s) tile[r * rowStride + s] = work[64 * r + s];
  }
}

constexpr int64_t kTileElements = 4096;

}  // namespace

template <typename Column>
void BitReverseKernels<Column>::BitReverseBlocksInPlaceF32(float* data, int64_t n,
                                                           const int32_t* table) {
  if (n == 8) {
    Swap(data, 1, 4);
    Swap(data, 3, 6);
    return;
  }
  if (IsAligned(data, 16)) {
    BlocksInPlace<true>(data, n, table);
  } else {
    BlocksInPlace<false>(data, n, table);
  }
}

template <typename Column>
void BitReverseKernels<Column>::BitReverseBlocksCopyF32(const float* source, float* destination,
                                                        int64_t n, const int32_t* table) {
  if (n == 8) {
    const int32_t order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    for (int32_t i = 0; i < 8; ++i) {
      StoreAs(reinterpret_cast<uint8_t*>(destination + i),
              LoadAs<uint32_t>(reinterpret_cast<const uint8_t*>(source + order[i])));
    }
    return;
  }
  if (IsAligned(source, 16) && IsAligned(destination, 16)) {
    BlocksCopy<true>(source, destination, n, table);
  } else {
    BlocksCopy<false>(source, destination, n, table);
  }
}

template <typename Column>
void BitReverseKernels<Column>::BitReversePairsInPlaceF32(float* data, int64_t n,
                                                          const int32_t* table) {
  if (n < 4) return;
  const int64_t half = n / 2;
  const int32_t* entry = table;
  for (; *entry != 0; entry += 2) {
    const int64_t m = entry[0] / 4, r = entry[1] / 4;
    Swap(data, 2 * m, 2 * r);
    Swap(data, 2 * m + 1, half + 2 * r);
    Swap(data, half + 2 * m, 2 * r + 1);
    Swap(data, half + 2 * m + 1, half + 2 * r + 1);
  }
  for (int64_t m = 0;;) {
    Swap(data, 2 * m + 1, half + 2 * m);
    const int32_t next = *++entry;
    if (next == 0) break;
    m = next / 4;
  }
}

template <typename Column>
void BitReverseKernels<Column>::SplitBlockedBitReverse(float* data, int32_t n,
                                                       const int32_t* table, float* work) {
  const int64_t tiles = n >> 12;
  if (tiles == 0) return;
  const int32_t* pairs = table + tiles;
  const int64_t rowStride = n / 64;
  float* first = work;
  float* second = work + kTileElements;  // 16384 bytes in
  for (int64_t i = 0; i < tiles; ++i) {
    const int64_t p = table[i];
    float* own = data + 64 * i;
    if (p < 64 * i) continue;
    TileToWork(own, rowStride, first);
    BitReversePairsInPlaceF32(first, kTileElements, pairs);
    if (p == 64 * i) {
      WorkToTile(first, own, rowStride);
      continue;
    }
    float* partner = data + p;
    TileToWork(partner, rowStride, second);
    BitReversePairsInPlaceF32(second, kTileElements, pairs);
    WorkToTile(first, partner, rowStride);
    WorkToTile(second, own, rowStride);
  }
}

template <typename Column>
void BitReverseKernels<Column>::SplitBlockedBitReverseCopy(const float* source, float* destination,
                                                           int32_t n, const int32_t* table,
                                                           float* work) {
  const int64_t tiles = n >> 12;
  const int32_t* pairs = table + tiles;
  const int64_t rowStride = n / 64;
  for (int64_t i = 0; i < tiles; ++i) {
    TileToWork(source + table[i], rowStride, work);
    BitReversePairsInPlaceF32(work, kTileElements, pairs);
    WorkToTile(work, destination + 64 * i, rowStride);
  }
}
