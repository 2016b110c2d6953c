// The final radix-8 stages of columns 2 and 3: eight n-point sub-transforms
// Z_0..Z_7 (the quarter-block kernels' output, quarter_block_fft.h: block p
// at 8n bytes times p, n/4 SoaBlocks each, Z_p the transform of x[8l + p])
// combined into the transform of N = 8n points in natural order, X[s n + k]
// = sum_p w^(p k) Z_p[k] W8^(p s), w = exp(-2 pi i / N) (the inverse:
// conjugated twiddles and W8^(-p s)). No scaling.
//
// twiddles: one 224-byte record per group of four columns k = 4g .. 4g+3,
// pair p (p = 1..7) holding w^(p k), four real parts then four imaginary
// parts; for a whole transform these are the last-stage records of the
// column-2/3 SimdTwiddleRecord table of order log2 N, 8n - 32 bytes from its
// start. Source and twiddles 16-byte aligned.
//
// count: the columns to process from the pointers given, in whole groups of
// four (ceil(count / 4) groups); count <= 0 processes nothing. A part k0 ..
// k0 + count - 1 (k0 a multiple of 4) is done by advancing the source and
// the destinations by k0 values and the twiddles by k0 / 4 records, n the
// full block length.
//
// Interleaved output: row s (n values) at value s n; the destination needs
// float alignment only and is the source or overlaps nothing (in place,
// each group reads its eight SoaBlocks before writing their places). Split
// output: rows of n floats in each array; neither overlaps the source or the
// other. The source is only read unless it is the destination.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

template <typename Column>
struct FinalRadix8 {
  static void FinalRadix8Forward(float* source, float* destination, uint64_t n, int64_t count,
                                 const float* twiddles);
  static void FinalRadix8Inverse(float* source, float* destination, uint64_t n, int64_t count,
                                 const float* twiddles);
  static void FinalRadix8ToSplitForward(const float* source, float* destinationRe,
                                        float* destinationIm, uint64_t n, int32_t count,
                                        const float* twiddles);
  static void FinalRadix8ToSplitInverse(const float* source, float* destinationRe,
                                        float* destinationIm, uint64_t n, int32_t count,
                                        const float* twiddles);
};

extern template struct FinalRadix8<column2::Column>;
extern template struct FinalRadix8<column3::Column>;
