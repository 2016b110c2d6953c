#include "dsp/core/pending_operations.h"

namespace pending {

int32_t FirCreate(FirState**, const float*, int32_t, const float*) { return ErrNotBuilt; }
int32_t FirProcess(const float*, float*, int32_t, FirState*) { return ErrNotBuilt; }
int32_t FirDestroy(FirState*) { return ErrNotBuilt; }

int32_t FftCreate(FftPlanRecord**, int32_t, int32_t, int32_t) { return ErrNotBuilt; }
int32_t FftDestroy(FftPlanRecord*) { return ErrNotBuilt; }
int32_t RealFftTransform(const float*, float*, const FftPlanRecord*, uint8_t*) {
  return ErrNotBuilt;
}

int32_t SplitFftColumnPlanSizes(int32_t, int32_t, int32_t, int32_t*, int32_t*, int32_t*) {
  return ErrNotBuilt;
}
int32_t SplitFftColumnBuildPlan(FftPlanRecord**, int32_t, int32_t, int32_t, uint8_t*, uint8_t*) {
  return ErrNotBuilt;
}
int32_t SplitFftColumnTransform(const float*, const float*, float*, float*, const FftPlanRecord*,
                                float*) {
  return ErrNotBuilt;
}

void RealKernel(const float*, float*) {}
void RealKernelScaled(const float*, float*, float) {}

}  // namespace pending
