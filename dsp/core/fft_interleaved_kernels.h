// Column-0 transforms of interleaved complex float data, value j at floats 2j
// (real) and 2j + 1 (imaginary). Forward: X[k] = sum x[j] exp(-2 pi i j k / n);
// inverse: the same with exp(+2 pi i j k / n). Neither divides by n unless the
// plan's scale option says so (LargeFft* only).
//
// The plan tables are those of a column-0 plan made for 2^order complex
// points (complex split plans and the real plans of half the length share the
// layout). Work buffers are four arrays of N1 complex values (32 N1 bytes,
// N1 the row count of the four-step level), already 32-byte aligned.
#pragma once

#include <cstdint>

#include "dsp/core/fft_plan_record.h"

namespace column0 {

// Bit-reversed order of n values by the BitReversePairTable for n. The copy
// form wants src and dst apart; the in-place form does nothing below n = 4.
void BitReversePairsCopyCF32(const float* src, float* dst, int32_t n, const int32_t* table);
void BitReversePairsInPlaceCF32(float* data, int32_t n, const int32_t* table);

// In place; input in bit-reversed order, output in natural order; n a power of
// two from 4 to 1024, twiddles the Radix4Twiddles for n.
void Radix4PassesForward(float* data, int32_t n, const float* twiddles);
void Radix4PassesInverse(float* data, int32_t n, const float* twiddles);

// Orders 11..30, bit reversal and the plan's scaling (scaleForward /
// scaleInverse) included; src may equal dst. work: plan->workBytes bytes.
void LargeFftForward(const FftPlanRecord* plan, const float* src, float* dst, int32_t order,
                     float* work);
void LargeFftInverse(const FftPlanRecord* plan, const float* src, float* dst, int32_t order,
                     float* work);

// n/a consecutive a-point transforms (natural order) into one n-point
// transform, in place; combine holds the n/4 combine twiddles for n; n, a and
// strip are powers of two with strip <= a < n (nothing happens for a >= n).
// One function serves every column.
void Radix2CombineForward(float* data, int32_t n, int32_t a, const float* combine, int32_t strip);
void Radix2CombineInverse(float* data, int32_t n, int32_t a, const float* combine, int32_t strip);

}  // namespace column0
