// The bit-reversal permutations of interleaved complex float32 arrays
// (8-byte elements) in columns 2 and 3: afterwards element y holds the
// element that stood at rev_a(y), N = 2^a. They only move bits, check
// nothing and need float alignment only (aligned data takes the vector
// paths).
//
// Block kernels (the BitReverseIndexTable of order a, N = 8 or N >= 16):
// the 4 x 4 block k (elements 4k + t of the four quarters) goes transposed,
// both coordinates bit-reversed, to block entry[k]/2. The copy walks the
// source in order up to 65536 elements and the destination in order above;
// source and destination do not overlap.
//
// BitReverseTileCF32 (a BitReversePairTable of order a): listed pairs of
// element groups exchanged, self-reversed groups permuted where they stand;
// N < 4: nothing.
//
// Tiled forms (a BlockedBitReverseTable, from 4096 elements; fewer are left
// untouched): 64 x 64-element tiles through the work buffer, each permuted
// by BitReverseTileCF32. In place, tile pairs are exchanged through two
// 32768-byte halves (65536 bytes of work); the copy reads each partner tile
// of the source into the first half and writes it to the destination.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

template <typename Column>
struct InterleavedBitReverse {
  static void BitReverseBlocksInPlaceCF32(float* data, int64_t n, const int32_t* table);
  static void BitReverseBlocksCopyCF32(const float* source, float* destination, int64_t n,
                                       const int32_t* table);
  static void BitReverseTileCF32(float* data, int64_t n, const int32_t* table);
  static void BlockedBitReverse(float* data, int32_t n, const int32_t* table, float* work);
  static void BlockedBitReverseCopy(const float* source, float* destination, int32_t n,
                                    const int32_t* table, float* work);
};

extern template struct InterleavedBitReverse<column2::Column>;
extern template struct InterleavedBitReverse<column3::Column>;
