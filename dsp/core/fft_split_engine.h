// The column-0 forward complex FFT on split arrays: real parts in one float
// array, imaginary parts in another, N = 2^order points, any float alignment.
// X[k] = sum x[n] exp(-2 pi i n k / N), unnormalised except where the plan's
// scaling is applied (SplitLargeFft). None of these checks its arguments.
#pragma once

#include <cstdint>

#include "dsp/core/fft_plan_record.h"

namespace column0 {

// The longest transform done in one run from the natural-order source (its
// lane layout and the in-place spare area are sized for it); longer ones go
// through SplitLargeFft.
inline constexpr int32_t kLargestSingleRunOrder = 10;
inline constexpr int32_t kLargestSingleRunLength = int32_t{1} << kLargestSingleRunOrder;

// One array into bit-reversed order by the BitReversePairTable for n; the
// copy form wants src and dst apart.
void BitReversePairsCopyF32(const float* src, float* dst, int32_t n, const int32_t* table);
void BitReversePairsInPlaceF32(float* data, int32_t n, const int32_t* table);

// In place, bit-reversed input, natural-order output; n = 16..1024 with its
// Radix4Twiddles. Radix-4 stages of span 4, 16, ..., then for odd log2 n one
// radix-2 pass of span n.
void SplitRadix4Passes(float* re, float* im, int32_t n, const float* twiddles);

// The bit reversal of both arrays into the destination and SplitRadix4Passes
// on it, in one: the same operations on every value, and the source read
// straight in bit-reversed order. n = 16..kLargestSingleRunLength; each
// destination array either is its source array or lies apart from both
// sources.
void SplitRadix4PassesFromNatural(const float* srcRe, const float* srcIm, float* dstRe,
                                  float* dstIm, int32_t n, const float* twiddles);

// Orders 11..30 whole: bit reversal into the destination (in place per array
// where the destination is the source), the passes, and the plan's forward
// scaling. work: plan->workBytes bytes at a 32-byte boundary (null when 0).
void SplitLargeFft(const FftPlanRecord* plan, const float* srcRe, const float* srcIm,
                   float* dstRe, float* dstIm, int32_t order, float* work);

}  // namespace column0
