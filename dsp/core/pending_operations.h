// Stand-ins for the dispatch-table entries whose builds have not landed yet.
// Each writes nothing and returns StatusNotBuilt, which no caller can take for
// success. Kept together here so that what is missing is visible in one place.
#pragma once

#include <cstdint>

#include "dsp/dsp.h"

inline constexpr int32_t StatusNotBuilt = -1;

namespace pending {

int32_t FirCreate(FirState** out, const float* taps, int32_t tapCount, const float* delayLine);
int32_t FirProcess(const float* src, float* dst, int32_t length, FirState* state);
int32_t FirDestroy(FirState* state);

int32_t IirCreate(IirState** out, const float* taps, int32_t order, const float* delayLine);
int32_t IirProcess(const float* src, float* dst, int32_t length, IirState* state);
int32_t IirProcessInPlace(float* data, int32_t length, IirState* state);
int32_t IirDestroy(IirState* state);

int32_t FftCreate(FftPlanRecord** out, int32_t order, int32_t scaleOption, int32_t hint);
int32_t FftDestroy(FftPlanRecord* plan);
int32_t RealFftTransform(const float* src, float* dst, const FftPlanRecord* plan, uint8_t* work);

// Small-transform kernels return nothing; these leave the output untouched.
void RealKernel(const float* input, float* output);
void RealKernelScaled(const float* input, float* output, float factor);

}  // namespace pending
