// Stand-ins for the dispatch-table entries whose builds have not landed yet.
// Each writes nothing and returns ErrNotBuilt, which no caller can take for
// success. Kept together here so that what is missing is visible in one place.
#pragma once

#include <cstdint>

#include "dsp/dsp.h"

namespace pending {

int32_t FirCreate(FirState** out, const float* taps, int32_t tapCount, const float* delayLine);
int32_t FirProcess(const float* src, float* dst, int32_t length, FirState* state);
int32_t FirDestroy(FirState* state);

int32_t FftCreate(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint);
int32_t FftDestroy(FftPlanRecord* plan);
int32_t RealFftTransform(const float* src, float* dst, const FftPlanRecord* plan, uint8_t* work);

// The complex FFT of columns 1 to 3 for orders 4 and above, which their own
// transform kernels and table layouts will carry: the plan sizing and building
// that the columns' plan makers hand these orders to, and the transform that
// their ComplexFftForward hands them to once checks and work buffer are done.
int32_t SplitFftColumnPlanSizes(int32_t order, int32_t scaleOption, int32_t hint,
                                int32_t* planBytes, int32_t* scratchBytes,
                                int32_t* workBufferBytes);
int32_t SplitFftColumnBuildPlan(FftPlanRecord** out, int32_t order, int32_t scaleOption,
                                int32_t hint, uint8_t* memory, uint8_t* scratch);
int32_t SplitFftColumnTransform(const float* srcRe, const float* srcIm, float* dstRe,
                                float* dstIm, const FftPlanRecord* plan, float* work);

// Small-transform kernels return nothing; these leave the output untouched.
void RealKernel(const float* input, float* output);
void RealKernelScaled(const float* input, float* output, float factor);

}  // namespace pending
