// The split fused FFT kernels of columns 1 to 3: the whole transform of n =
// 8 or 2^m points (4 <= m <= 15 in column 1, 17 in columns 2 and 3; the
// stage plan is the column's) on split arrays (real parts, imaginary parts),
// the bit reversal folded into the first radix-4 stage, the later radix-4
// and radix-8 stages on four complex values at a time in the work buffer,
// the result in natural order in the destination.
//
// Forward: X[k] = sum x[j] exp(-2 pi i j k / n); inverse: exp(+2 pi i j k /
// n). Neither scales. Both read the tables built for the forward direction:
// the SimdTwiddleRecord table and the BitReverseIndexTable of order m. The
// arrays need float alignment only (16-byte aligned pairs take the faster
// loads and stores); a destination array is its source array or overlaps no
// array. work: 8n bytes, 16-byte aligned, overlapping nothing; its contents
// are undefined afterwards. n = 8 reads neither table nor work buffer (they
// may be null). Nothing is checked; any number of calls may share one plan.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

template <typename Column>
struct SplitFusedFft {
  static void SplitFftFusedForward(const float* srcRe, const float* srcIm, float* dstRe,
                                   float* dstIm, int32_t n, const float* twiddles,
                                   const int32_t* bitReverseTable, float* work);
  static void SplitFftFusedInverse(const float* srcRe, const float* srcIm, float* dstRe,
                                   float* dstIm, int32_t n, const float* twiddles,
                                   const int32_t* bitReverseTable, float* work);
};

// The butterfly passes of columns 1 to 3 on split data already in
// bit-reversed order (element j holds x[rev_m(j)]), n = 2^m, 6 <= m <= 16
// (17 in columns 2 and 3), in place: the result X[k] in natural order in
// the same arrays. The same stage plan and SimdTwiddleRecord table as the
// fused kernels; no bit-reversal table. The last stage writes the arrays
// directly, except in column 1's forward kernel, which runs it in the work
// buffer and copies the result back. Float alignment suffices; work: 8n
// bytes, 16-byte aligned.
template <typename Column>
struct SplitFftPasses {
  static void SplitFftPassesForward(float* re, float* im, uint64_t n, const float* twiddles,
                                    float* work);
  static void SplitFftPassesInverse(float* re, float* im, uint64_t n, const float* twiddles,
                                    float* work);
};

extern template struct SplitFusedFft<column1::Column>;
extern template struct SplitFftPasses<column1::Column>;
extern template struct SplitFusedFft<column2::Column>;
extern template struct SplitFftPasses<column2::Column>;
extern template struct SplitFusedFft<column3::Column>;
extern template struct SplitFftPasses<column3::Column>;
