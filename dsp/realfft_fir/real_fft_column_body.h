// The definitions of ColumnRealFft, included only by the column files: each
// operation over RealFftColumnTraits<Column>, the traits that the column's
// file gives (real_fft_plan_body.h and real_fft_transform_body.h list them).
#pragma once

#include <cstdint>

#include "dsp/realfft_fir/real_fft.h"
#include "dsp/realfft_fir/real_fft_plan_body.h"
#include "dsp/realfft_fir/real_fft_transform_body.h"

// Connects the public real-FFT members to the plan and transform templates, passing arguments and
// status codes through unchanged. Each member picks the column's traits at compile time, and the
// transforms also fix their spectrum layout there, so no run-time test of column or layout happens
// here. The traits template has no general definition: a column must specialize it before
// instantiating ColumnRealFft, or the build fails.
template <typename Column>
struct RealFftColumnTraits;

template <typename Column>
int32_t ColumnRealFft<Column>::RealFftCreate(FftPlanRecord** out, int32_t order,
                                             int32_t scaleOption, int32_t hint) {
  return CreateRealPlan<RealFftColumnTraits<Column>>(out, order, scaleOption, hint);
}

// Uses the same traits as RealFftBuildPlan, so the sizes belong to this column's layout and should
// not be used for another column's plan.
template <typename Column>
int32_t ColumnRealFft<Column>::RealFftPlanSizes(int32_t order, int32_t scaleOption, int32_t hint,
                                                int32_t* planBytes, int32_t* scratchBytes,
                                                int32_t* workBytes) {
  return RealPlanSizes<RealFftColumnTraits<Column>>(order, scaleOption, hint, planBytes,
                                                    scratchBytes, workBytes);
}

// memory and scratch must be sized by this column's RealFftPlanSizes for the same order.
template <typename Column>
int32_t ColumnRealFft<Column>::RealFftBuildPlan(FftPlanRecord** out, int32_t order,
                                                int32_t scaleOption, int32_t hint,
                                                uint8_t* memory, uint8_t* scratch) {
  return BuildRealPlan<RealFftColumnTraits<Column>>(out, order, scaleOption, hint, memory,
                                                    scratch);
}

// For N = 8, dst receives R0, R1, I1, R2, I2, R3, I3, R4.
template <typename Column>
int32_t ColumnRealFft<Column>::RealFftForward(const float* src, float* dst,
                                              const FftPlanRecord* plan, uint8_t* work) {
  return RealForward<RealFftColumnTraits<Column>, HalfSpectrum::NyquistLast>(src, dst, plan, work);
}

// Expects R(N/2) in the last slot, src[7] for N = 8.
template <typename Column>
int32_t ColumnRealFft<Column>::RealFftInverse(const float* src, float* dst,
                                              const FftPlanRecord* plan, uint8_t* work) {
  return RealInverse<RealFftColumnTraits<Column>, HalfSpectrum::NyquistLast>(src, dst, plan, work);
}

// For N = 8, R4 moves to dst[1], so bin k from 1 to 3 sits at dst[2k] and dst[2k+1], aligned as
// complex pairs.
template <typename Column>
int32_t ColumnRealFft<Column>::RealFftForwardNyquistSecond(const float* src, float* dst,
                                                           const FftPlanRecord* plan,
                                                           uint8_t* work) {
  return RealForward<RealFftColumnTraits<Column>, HalfSpectrum::NyquistSecond>(src, dst, plan,
                                                                               work);
}

// The layout is not an argument, so a spectrum in the other order raises no error here but yields
// wrong samples.
template <typename Column>
int32_t ColumnRealFft<Column>::RealFftInverseNyquistSecond(const float* src, float* dst,
                                                           const FftPlanRecord* plan,
                                                           uint8_t* work) {
  return RealInverse<RealFftColumnTraits<Column>, HalfSpectrum::NyquistSecond>(src, dst, plan,
                                                                               work);
}
