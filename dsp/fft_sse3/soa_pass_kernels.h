// The strip kernels of the large-order drivers (columns 1 to 3): radix-2, -4
// and -8 decimation-in-time passes on SoaBlock buffers, the copies of a
// strip of split rows into and out of the work buffer, and the checked byte
// copy.
//
// Pass buffer: `count` groups of R m points one after another (m a multiple
// of 4, at least 4); segment j of a group (points j m .. j m + m - 1) holds
// sub-transform rev(j) (bit reversal over log2 R bits), the output segment
// q holds output q. Twiddles: m/4 records in the SimdTwiddleRecord
// arrangement (factor w_k of sub-transform k for four positions), shared by
// every group. Forward: Y_q = sum_s w_s F_s exp(-2 pi i q s / R); inverse:
// conj(w_s) and exp(+2 pi i q s / R). Source and destination 16-byte
// aligned, possibly the same.
//
// Strips: H rows of S points (S a multiple of 8) at row stride M points,
// stored compactly as SoaBlocks in the work buffer (8 H S bytes). The data
// pointer is the strip's first point of row 0 (for interleaved data, whose
// point p is at floats 2p and 2p + 1, the first column c is at data + 2c).
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

template <typename Column>
struct SoaPassKernels {
  static void SoaRadix2PassForward(const float* source, float* destination, uint64_t m,
                                   int64_t count, const float* twiddles);
  static void SoaRadix2PassInverse(const float* source, float* destination, uint64_t m,
                                   int64_t count, const float* twiddles);
  static void SoaRadix4PassForward(const float* source, float* destination, uint64_t m,
                                   int64_t count, const float* twiddles);
  static void SoaRadix4PassInverse(const float* source, float* destination, uint64_t m,
                                   int64_t count, const float* twiddles);
  static void SoaRadix8PassForward(const float* source, float* destination, uint64_t m,
                                   int64_t count, const float* twiddles);
  static void SoaRadix8PassInverse(const float* source, float* destination, uint64_t m,
                                   int64_t count, const float* twiddles);
  // Interleaved rows held as SoaBlocks (point p in the 32 bytes from point
  // 4 (p/4)): the strip's bytes are copied as they are. ScatterRows with
  // interleave 1 rewrites every block in interleaved order on the way, with
  // any other value copies the bytes back unchanged.
  static void GatherRows(const float* source, float* work, int64_t rowStride, int64_t rows,
                         int64_t width);
  static void ScatterRows(float* destination, const float* work, int64_t rowStride, int64_t rows,
                          int64_t width, int32_t interleave);
  // Point p of a split row is (re[p], im[p]); the work buffer is 16-byte
  // aligned; the arrays need float alignment only.
  static void GatherSplitRows(const float* re, const float* im, float* work, int64_t rowStride,
                              int64_t rows, int64_t width);
  static void ScatterSplitRows(float* re, float* im, const float* work, int64_t rowStride,
                               int64_t rows, int64_t width);
  // ErrNullPointer, ErrSize (n < 1), else the column's CopyBytes.
  static int32_t CopyBytesChecked(const void* source, void* destination, int32_t n);
};

extern template struct SoaPassKernels<column1::Column>;
extern template struct SoaPassKernels<column2::Column>;
extern template struct SoaPassKernels<column3::Column>;
