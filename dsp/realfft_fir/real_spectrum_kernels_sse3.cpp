// Column 1's split, merge and half-spectrum product.
#include "dsp/core/vector_ops.h"
#include "dsp/realfft_fir/real_spectrum_kernels.h"
#include "dsp/realfft_fir/real_spectrum_kernels_x4.h"

namespace column1 {

void RealSplitForward(float* data, int32_t m, const float* w) { RealSplitForwardFourBins(data, m, w); }

void RealMergeInverse(const float* src, float* dst, int32_t m, const float* t) {
  RealMergeInverseFourBins(src, dst, m, t);
}

int32_t MulHalfSpectrum(const float* filter, float* data, int32_t n) {
  return MulHalfSpectrumBody<MulComplexInPlace>(filter, data, n);
}

}  // namespace column1
