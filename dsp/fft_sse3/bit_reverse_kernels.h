// The bit-reversal permutations of split arrays (columns 1 to 3): afterwards
// element y holds the element that stood at rev_a(y), N = 2^a. They only
// move bits (NaNs and negative zeros included), check nothing, and need
// float alignment only.
//
// Block kernels (a BitReverseIndexTable of order a, N = 8 or N >= 16): the
// 4 x 4 block k (elements 4k + t of the four quarters q) goes transposed,
// both coordinates bit-reversed, to block entry[k]/2. The copy form walks
// the source in order up to 2^17 elements and the destination in order
// above; source and destination do not overlap.
//
// Pair-list kernel (a BitReversePairTable of order a): the group of m is the
// elements 2m, 2m + 1, N/2 + 2m, N/2 + 2m + 1; listed pairs of groups are
// exchanged, self-reversed groups permuted where they stand. N < 4: nothing.
//
// Tiled forms (a BlockedBitReverseTable, from 4096 elements; N < 4096 is left
// untouched): 64 x 64-element tiles go through the work buffer, each
// permuted by the pair-list kernel. In place, tile pairs are exchanged
// through two 16384-byte halves of the work buffer (32768 bytes); the copy
// form reads each partner tile of the source into the first half and writes
// it to the destination.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

template <typename Column>
struct BitReverseKernels {
  static void BitReverseBlocksInPlaceF32(float* data, int64_t n, const int32_t* table);
  static void BitReverseBlocksCopyF32(const float* source, float* destination, int64_t n,
                                      const int32_t* table);
  static void BitReversePairsInPlaceF32(float* data, int64_t n, const int32_t* table);
  static void SplitBlockedBitReverse(float* data, int32_t n, const int32_t* table, float* work);
  static void SplitBlockedBitReverseCopy(const float* source, float* destination, int32_t n,
                                         const int32_t* table, float* work);
};

extern template struct BitReverseKernels<column1::Column>;
extern template struct BitReverseKernels<column2::Column>;
extern template struct BitReverseKernels<column3::Column>;
