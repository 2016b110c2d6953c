// The definitions of BitReverseKernels, included only by the column files:
// each kernel is its design (pair list, blocks, tiles) with its element
// size and the alignment paths of its form.
#pragma once

#include "dsp/core/byte_access.h"
#include "dsp/fft_sse3/bit_reverse_blocks.h"
#include "dsp/fft_sse3/bit_reverse_kernels.h"
#include "dsp/fft_sse3/bit_reverse_pair_list.h"
#include "dsp/fft_sse3/bit_reverse_tiles.h"

namespace {

// The copy forms read the source in order up to these element counts.
constexpr int64_t kSourceOrderLimitF32 = 131072;
// The limit counts elements, not bytes: 65536 is 512 KiB of 8-byte elements, the same size as
// 131072 floats, but 1 MiB of complex doubles.
constexpr int64_t kSourceOrderLimitWide = 65536;

// In place, every element size: aligned vectors when the data is 16-byte
// aligned.
template <int32_t ElementBytes>
void BlocksInPlaceKernel(void* data, int64_t n, const int32_t* table) {
  // Eight elements are fewer than one 4 x 4 block, so this length must leave before the table is
  // used. Lengths below 8 are not filtered here; the caller keeps them out.
  if (n == 8) {
    EightInPlace<ElementBytes>(BytesOf(data));
  } else if (IsAligned(data, 16)) {
    // An aligned base is enough: a block row starts 4k elements into a quarter, and N/4 is a
    // multiple of 4. With 16 floats the quarters start at bytes 0, 16, 32 and 48.
    BlocksInPlace<ElementBytes, true>(BytesOf(data), n, table);
  } else {
    BlocksInPlace<ElementBytes, false>(BytesOf(data), n, table);
  }
}

// Copying: aligned vectors when both arrays are 16-byte aligned, else
// unaligned reads and the given stores.
template <int32_t ElementBytes, BlockStores UnalignedStores, bool Descending>
void BlocksCopyKernel(const void* source, void* destination, int64_t n, const int32_t* table,
                      int64_t sourceOrderLimit) {
  if (n == 8) {
    EightCopy<ElementBytes>(BytesOf(source), BytesOf(destination));
  } else if (IsAligned(source, 16) && IsAligned(destination, 16)) {
    // Both pointers must pass, since one flag covers loads and stores. UnalignedStores plays no
    // part on this path.
    BlocksCopy<ElementBytes, true, BlockStores::Aligned, Descending>(
        BytesOf(source), BytesOf(destination), n, table, sourceOrderLimit);
  } else {
    BlocksCopy<ElementBytes, false, UnalignedStores, Descending>(
        BytesOf(source), BytesOf(destination), n, table, sourceOrderLimit);
  }
}

// Two complex floats as one vector when 16-byte aligned.
void WideComplexPairs(float* data, int64_t n, const int32_t* table) {
  // Aligned loads and stores fault on other addresses, so callers test the base first. Group m
  // then lies at bytes 16m and 4N + 16m, both multiples of 16 for N >= 4; shorter arrays return
  // before any load.
  PairsInPlace<TransposedGroups<ComplexPair16<true>>>(BytesOf(data), n, table);
}

}  // namespace

template <typename Column>
void BitReverseKernels<Column>::BitReverseBlocksInPlaceF32(float* data, int64_t n,
                                                           const int32_t* table) {
  BlocksInPlaceKernel<4>(data, n, table);
}

template <typename Column>
void BitReverseKernels<Column>::BitReverseBlocksCopyF32(const float* source, float* destination,
                                                        int64_t n, const int32_t* table) {
  BlocksCopyKernel<4, BlockStores::Unaligned, false>(source, destination, n, table,
                                                     kSourceOrderLimitF32);
}

template <typename Column>
void BitReverseKernels<Column>::BitReverseBlocksInPlaceCF32(float* data, int64_t n,
                                                            const int32_t* table) {
  // n counts complex elements, so data holds 2n floats. Each pair of parts moves as one 8-byte
  // element, through the same instantiation as F64; a change to the 8-byte path affects both.
  BlocksInPlaceKernel<8>(data, n, table);
}

template <typename Column>
void BitReverseKernels<Column>::BitReverseBlocksCopyCF32(const float* source, float* destination,
                                                         int64_t n, const int32_t* table) {
  BlocksCopyKernel<8, BlockStores::Halves, false>(source, destination, n, table,
                                                  kSourceOrderLimitWide);
}

template <typename Column>
void BitReverseKernels<Column>::BitReverseBlocksInPlaceF64(double* data, int64_t n,
                                                           const int32_t* table) {
  BlocksInPlaceKernel<8>(data, n, table);
}

template <typename Column>
void BitReverseKernels<Column>::BitReverseBlocksCopyF64(const double* source, double* destination,
                                                        int64_t n, const int32_t* table) {
  BlocksCopyKernel<8, BlockStores::Halves, false>(source, destination, n, table,
                                                  kSourceOrderLimitWide);
}

template <typename Column>
void BitReverseKernels<Column>::BitReverseBlocksInPlaceCF64(double* data, int64_t n,
                                                            const int32_t* table) {
  // A complex double array may be only 8-byte aligned, so the unaligned path is needed here
  // although each element fills a whole vector.
  BlocksInPlaceKernel<16>(data, n, table);
}

template <typename Column>
void BitReverseKernels<Column>::BitReverseBlocksCopyCF64(const double* source, double* destination,
                                                         int64_t n, const int32_t* table) {
  // The only copy form that passes Descending as true, on the aligned and unaligned paths alike.
  BlocksCopyKernel<16, BlockStores::Unaligned, true>(source, destination, n, table,
                                                     kSourceOrderLimitWide);
}

template <typename Column>
void BitReverseKernels<Column>::BitReversePairsInPlaceF32(float* data, int64_t n,
                                                          const int32_t* table) {
  // Two neighbouring floats move as one 8-byte word. For N = 8, group 1 loads (x2, x3) and (x6,
  // x7) and stores (x2, x6) and (x3, x7), which exchanges elements 3 and 6.
  if (IsAligned(data, 8)) {
    PairsInPlace<TransposedGroups<FloatPair8>>(BytesOf(data), n, table);
  } else {
    // With four-byte alignment only, the same permutation is made by single swaps; group 1 of N =
    // 8 swaps elements 3 and 6 directly.
    PairsInPlace<SwappedGroups<ElementMoves<Word4, 4>>>(BytesOf(data), n, table);
  }
}

template <typename Column>
void BitReverseKernels<Column>::BitReversePairsInPlaceCF32(float* data, int64_t n,
                                                           const int32_t* table) {
  if (IsAligned(data, 8)) {
    PairsInPlace<SwappedGroups<ElementMoves<Word8, 8>>>(BytesOf(data), n, table);
  } else {
    // Each complex element moves as two four-byte words at offsets 0 and 4, so real and imaginary
    // parts stay together.
    PairsInPlace<SwappedGroups<ElementMoves<Word4, 8>>>(BytesOf(data), n, table);
  }
}

template <typename Column>
void BitReverseKernels<Column>::BitReversePairsCopyF32(const float* source, float* destination,
                                                       int64_t n, const int32_t* table) {
  // No alignment test is needed, as moves are four bytes wide. n must be at least 1, because
  // elements 0 and n - 1 are copied unconditionally; for n = 4, elements 1 and 2 are also crossed.
  PairsCopy<4>(BytesOf(source), BytesOf(destination), n, table);
}

template <typename Column>
void BitReverseKernels<Column>::BitReversePairsCopyCF32(const float* source, float* destination,
                                                        int64_t n, const int32_t* table) {
  PairsCopy<8>(BytesOf(source), BytesOf(destination), n, table);
}

template <typename Column>
void BitReverseKernels<Column>::BitReversePairsInPlaceCF64(double* data, int64_t n,
                                                           const int32_t* table) {
  if (IsAligned(data, 16)) {
    PairsInPlace<SwappedGroups<ElementMoves<Word16<true>, 16>>>(BytesOf(data), n, table);
  } else {
    PairsInPlace<SwappedGroups<ElementMoves<Word16<false>, 16>>>(BytesOf(data), n, table);
  }
}

template <typename Column>
void BitReverseKernels<Column>::BitReversePairsInPlaceCF32Wide(float* data, int64_t n,
                                                               const int32_t* table) {
  if (IsAligned(data, 16)) {
    WideComplexPairs(data, n, table);
  } else {
    // All four vectors of a pair of groups are loaded before the first store, so the exchange can
    // overwrite its own input.
    PairsInPlace<TransposedGroups<ComplexPair16<false>>>(BytesOf(data), n, table);
  }
}

template <typename Column>
void BitReverseKernels<Column>::BitReverseTileCF32(float* data, int64_t n, const int32_t* table) {
  // The stricter test comes first, since a 16-byte aligned address also passes the 8-byte test.
  // For tiles the address is in the work buffer, and both halves take the same path because they
  // lie 32768 bytes apart.
  if (IsAligned(data, 16)) {
    WideComplexPairs(data, n, table);
  } else if (IsAligned(data, 8)) {
    PairsInPlace<SwappedGroups<ElementMoves<Word8, 8>>>(BytesOf(data), n, table);
  } else {
    PairsInPlace<SwappedGroups<ElementMoves<Word4, 8>>>(BytesOf(data), n, table);
  }
}

template <typename Column>
void BitReverseKernels<Column>::BlockedBitReverse(float* data, int32_t n, const int32_t* table,
                                                  float* work) {
  // The table starts with one entry per tile, followed by the pair list for 4096 elements. For N =
  // 16384 the four entries are 0, 128, 64, 192: tiles 0 and 3 are permuted alone, tile 1 is
  // exchanged with tile 2, and the visit of tile 2 is skipped because 64 < 128.
  TilesInPlace<8>(BytesOf(data), n, table, BytesOf(work), BitReverseTileCF32);
}

template <typename Column>
void BitReverseKernels<Column>::BlockedBitReverseCopy(const float* source, float* destination,
                                                      int32_t n, const int32_t* table, float* work) {
  // Every tile is visited, with no skipping of partners, as the source stays intact. For N =
  // 16384, destination columns 64 to 127 come from source columns 128 to 191.
  TilesCopy<8>(BytesOf(source), BytesOf(destination), n, table, BytesOf(work), BitReverseTileCF32);
}

template <typename Column>
void BitReverseKernels<Column>::SplitBlockedBitReverse(float* data, int32_t n,
                                                       const int32_t* table, float* work) {
  // The second half of the work buffer starts 4096 * 4 = 16384 bytes in, so an 8-byte aligned
  // buffer gives both halves the paired-float path.
  TilesInPlace<4>(BytesOf(data), n, table, BytesOf(work), BitReversePairsInPlaceF32);
}

template <typename Column>
void BitReverseKernels<Column>::SplitBlockedBitReverseCopy(const float* source, float* destination,
                                                           int32_t n, const int32_t* table,
                                                           float* work) {
  // The kernel sees only the work buffer, so that buffer's alignment chooses its path, whatever
  // the alignment of source and destination.
  TilesCopy<4>(BytesOf(source), BytesOf(destination), n, table, BytesOf(work),
               BitReversePairsInPlaceF32);
}
