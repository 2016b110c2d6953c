// The definitions of BitReverseKernels, included only by the column files.
#pragma once

#include <pmmintrin.h>

#include "dsp/core/byte_access.h"
#include "dsp/fft_sse3/bit_reverse_kernels.h"
#include "dsp/fft_sse3/tiled_bit_reverse.h"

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


// The tile kernel: the pair list on one compact 4096-element tile.
template <typename Column>
void FloatTile(uint8_t* tile, const int32_t* pairs) {
  PairListInPlace<Column, uint32_t>(tile, kTileElements, pairs);
}

}  // namespace

template <typename Column>
void BitReverseKernels<Column>::BitReverseBlocksInPlaceF32(float* data, int64_t n,
                                                           const int32_t* table) {
  if (n == 8) {
    SwapElements<uint32_t>(reinterpret_cast<uint8_t*>(data), 1, 4);
    SwapElements<uint32_t>(reinterpret_cast<uint8_t*>(data), 3, 6);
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
  PairListInPlace<Column, uint32_t>(reinterpret_cast<uint8_t*>(data), n, table);
}

template <typename Column>
void BitReverseKernels<Column>::SplitBlockedBitReverse(float* data, int32_t n,
                                                       const int32_t* table, float* work) {
  TilesInPlace<Column, uint32_t>(reinterpret_cast<uint8_t*>(data), n, table,
                                 reinterpret_cast<uint8_t*>(work), FloatTile<Column>);
}

template <typename Column>
void BitReverseKernels<Column>::SplitBlockedBitReverseCopy(const float* source, float* destination,
                                                           int32_t n, const int32_t* table,
                                                           float* work) {
  TilesCopy<Column, uint32_t>(reinterpret_cast<const uint8_t*>(source),
                              reinterpret_cast<uint8_t*>(destination), n, table,
                              reinterpret_cast<uint8_t*>(work), FloatTile<Column>);
}
