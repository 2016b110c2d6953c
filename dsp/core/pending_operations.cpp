#include "dsp/core/pending_operations.h"

namespace pending {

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

int32_t SimdFftKernelServices() { return ErrNotBuilt; }

void LargeFftTableSize(int32_t, int32_t*, int32_t*, int32_t*) {}
float* BuildSineTable(int32_t, float* destination) { return destination; }
int32_t* BuildBitReverseIndex(int32_t, int32_t* destination) { return destination; }
float* BuildSimdTwiddles(int32_t, const float*, int32_t, float* destination) { return destination; }
uint8_t* BuildLargeFftTables(FftPlanRecord*, int32_t, const float*, int32_t, uint8_t* destination,
                             uint8_t*) {
  return destination;
}
float* BuildRealSplitTwiddles(int32_t, const float*, int32_t, float* destination) {
  return destination;
}
float* BuildQuarterTwiddles(int32_t, const float*, int32_t, float* destination) {
  return destination;
}
void BitReverseBlocksInPlaceCF32(float*, int32_t, const int32_t*) {}
void BitReverseBlocksCopyCF32(const float*, float*, int32_t, const int32_t*) {}
void FftFusedForward(const float*, float*, int32_t, const float*, const int32_t*, float*) {}
void FftFusedInverse(const float*, float*, int32_t, const float*, const int32_t*, float*) {}
void FftPassesForward(float*, int32_t, const float*, float*, int32_t) {}
void FftPassesInverse(float*, int32_t, const float*, float*, int32_t) {}
void LargeFftForward(const FftPlanRecord*, const float*, float*, int32_t, float*) {}
void LargeFftInverse(const FftPlanRecord*, const float*, float*, int32_t, float*) {}

}  // namespace pending
