// The bit-reversal permutations (columns 1 to 3): afterwards element y of
// an array of N = 2^a elements holds the element that stood at rev_a(y).
// Element types: F32 (float), CF32 (complex float, interleaved), F64
// (double), CF64 (complex double, interleaved); N counts elements. The
// kernels only move bits (NaNs and negative zeros arrive unchanged), check
// nothing, need element alignment only and pick their aligned paths
// themselves, with the same results. Copy forms leave the source unchanged;
// source and destination do not overlap.
//
// Block kernels (a BitReverseIndexTable of order a; N = 8, which reads no
// table, or N >= 16): the 4 x 4 block k (elements 4k + t of the four
// quarters q) goes transposed, both coordinates bit-reversed, to block
// entry[k]/2. The copy forms walk the source in order up to 2^17 float
// elements and 2^16 wider ones, and the destination in order above.
//
// Pair-list kernels (a BitReversePairTable of order a): the group of m is
// the elements 2m, 2m + 1, N/2 + 2m, N/2 + 2m + 1; listed pairs of groups
// are exchanged, self-reversed groups permuted where they stand. In place,
// N < 4 is left as it is; the copy forms read no table below N = 8. The
// Wide and Tile forms move two complex floats as one vector when the data
// is 16-byte aligned.
//
// Tiled forms (a BlockedBitReverseTable, from 4096 elements; N < 4096 is
// left untouched): 64 x 64-element tiles go through the work buffer, each
// permuted by a pair-list kernel (BitReverseTileCF32 for complex floats,
// BitReversePairsInPlaceF32 for floats). In place, tile pairs are
// exchanged through two halves of the work buffer (32768 bytes each for
// complex floats, 16384 for floats); the copy forms read each partner tile
// of the source into the first half and write it to the destination. The
// work buffer overlaps neither the data nor the table.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

template <typename Column>
struct BitReverseKernels {
  static void BitReverseBlocksInPlaceF32(float* data, int64_t n, const int32_t* table);
  static void BitReverseBlocksCopyF32(const float* source, float* destination, int64_t n,
                                      const int32_t* table);
  static void BitReverseBlocksInPlaceCF32(float* data, int64_t n, const int32_t* table);
  static void BitReverseBlocksCopyCF32(const float* source, float* destination, int64_t n,
                                       const int32_t* table);
  static void BitReverseBlocksInPlaceF64(double* data, int64_t n, const int32_t* table);
  static void BitReverseBlocksCopyF64(const double* source, double* destination, int64_t n,
                                      const int32_t* table);
  static void BitReverseBlocksInPlaceCF64(double* data, int64_t n, const int32_t* table);
  static void BitReverseBlocksCopyCF64(const double* source, double* destination, int64_t n,
                                       const int32_t* table);

  static void BitReversePairsInPlaceF32(float* data, int64_t n, const int32_t* table);
  static void BitReversePairsInPlaceCF32(float* data, int64_t n, const int32_t* table);
  static void BitReversePairsCopyF32(const float* source, float* destination, int64_t n,
                                     const int32_t* table);
  static void BitReversePairsCopyCF32(const float* source, float* destination, int64_t n,
                                      const int32_t* table);
  static void BitReversePairsInPlaceCF64(double* data, int64_t n, const int32_t* table);
  static void BitReversePairsInPlaceCF32Wide(float* data, int64_t n, const int32_t* table);
  static void BitReverseTileCF32(float* data, int64_t n, const int32_t* table);

  // work: 65536 bytes (the copy form uses 32768).
  static void BlockedBitReverse(float* data, int32_t n, const int32_t* table, float* work);
  static void BlockedBitReverseCopy(const float* source, float* destination, int32_t n,
                                    const int32_t* table, float* work);
  // work: 32768 bytes (the copy form uses 16384).
  static void SplitBlockedBitReverse(float* data, int32_t n, const int32_t* table, float* work);
  static void SplitBlockedBitReverseCopy(const float* source, float* destination, int32_t n,
                                         const int32_t* table, float* work);
};

extern template struct BitReverseKernels<column1::Column>;
extern template struct BitReverseKernels<column2::Column>;
extern template struct BitReverseKernels<column3::Column>;
