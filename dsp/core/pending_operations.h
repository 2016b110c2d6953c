// Stand-ins for the dispatch-table entries whose builds have not landed yet.
// Each writes nothing and returns ErrNotBuilt, which no caller can take for
// success. Kept together here so that what is missing is visible in one place.
#pragma once

#include <cstdint>

#include "dsp/dsp.h"

namespace pending {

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

// The FFT kernel services that the real transforms of columns 1 to 3 hand
// their larger orders to (column 1's builds; columns 2 and 3 use the same
// calls), under the names and arguments those columns' kernels will have.
// These return nothing a caller could test, so until they land the real plans
// and transforms of those columns first ask SimdFftKernelServices, which
// answers ErrNotBuilt, and refuse every order that needs them: a create
// before it allocates, a transform before it writes. Each stand-in writes
// nothing; the builders return their destination (nothing written).
int32_t SimdFftKernelServices();

void LargeFftTableSize(int32_t complexOrder, int32_t* planBytes, int32_t* scratchBytes,
                       int32_t* workBytes);
float* BuildSineTable(int32_t order, float* destination);
int32_t* BuildBitReverseIndex(int32_t complexOrder, int32_t* destination);
float* BuildSimdTwiddles(int32_t complexOrder, const float* sine, int32_t sineOrder,
                         float* destination);
uint8_t* BuildLargeFftTables(FftPlanRecord* plan, int32_t complexOrder, const float* sine,
                             int32_t sineOrder, uint8_t* destination, uint8_t* scratch);
float* BuildRealSplitTwiddles(int32_t order, const float* sine, int32_t sineOrder,
                              float* destination);
float* BuildQuarterTwiddles(int32_t order, const float* sine, int32_t sineOrder,
                            float* destination);
void BitReverseBlocksInPlaceCF32(float* data, int32_t n, const int32_t* table);
void BitReverseBlocksCopyCF32(const float* src, float* dst, int32_t n, const int32_t* table);
void FftFusedForward(const float* src, float* dst, int32_t n, const float* twiddles,
                     const int32_t* table, float* work);
void FftFusedInverse(const float* src, float* dst, int32_t n, const float* twiddles,
                     const int32_t* table, float* work);
void FftPassesForward(float* data, int32_t n, const float* twiddles, float* work,
                      int32_t interleavedOutput);
void FftPassesInverse(float* data, int32_t n, const float* twiddles, float* work,
                      int32_t interleavedOutput);
void LargeFftForward(const FftPlanRecord* plan, const float* src, float* dst,
                     int32_t complexOrder, float* work);
void LargeFftInverse(const FftPlanRecord* plan, const float* src, float* dst,
                     int32_t complexOrder, float* work);

}  // namespace pending
