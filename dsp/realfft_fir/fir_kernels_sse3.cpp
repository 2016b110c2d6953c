// Column 1's FIR kernels.
#include "dsp/realfft_fir/fir_kernels.h"

#include "dsp/realfft_fir/fir_kernels_body.h"

namespace column1 {

void FirKernelDirect(const float* taps, const float* src, float* dst, int32_t count, int32_t n) {
  FirKernelDirectBody(taps, src, dst, count, n);
}

void FirKernelDirectComplex(const float* taps, const float* src, float* dst, int32_t count,
                            int32_t n) {
  FirKernelDirectComplexBody(taps, src, dst, count, n);
}

int64_t FirKernelInterpolate(const float* coefficients, const float* base, float* dst,
                             int64_t count, const int32_t* table, const int32_t* tableEnd,
                             int64_t start, int32_t taps) {
  return FirKernelInterpolateBody(coefficients, base, dst, count, table, tableEnd, start, taps);
}

int64_t FirKernelDecimate(const float* coefficients, const float* base, float* dst, int64_t count,
                          int64_t start, int32_t taps, int64_t stride) {
  return FirKernelDecimateBody(coefficients, base, dst, count, start, taps, stride);
}

int64_t FirKernelResample(const float* coefficients, const float* base, float* dst, int64_t count,
                          const int32_t* table, const int32_t* tableEnd, int64_t start,
                          int32_t taps) {
  return FirKernelResampleBody(coefficients, base, dst, count, table, tableEnd, start, taps);
}

int64_t FirKernelMultiRateComplex(const float* weights, const float* src, float* dst,
                                  int32_t steps, int32_t taps, int64_t start, int32_t distance,
                                  const int32_t* pairs, int32_t pairCount,
                                  int32_t cycleIncrement) {
  return FirKernelMultiRateComplexBody(weights, src, dst, steps, taps, start, distance, pairs,
                                       pairCount, cycleIncrement);
}

}  // namespace column1
