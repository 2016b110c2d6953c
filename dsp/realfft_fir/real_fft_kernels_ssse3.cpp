// The small real kernels of columns 2 and 3: one build of the 2- and 4-point
// kernels for both, the 8-point kernels once per column and once more for the
// kernel table of their HalfSpectrumNyquistSecond transforms.
#include "dsp/realfft_fir/real_fft_kernels.h"

#include "dsp/realfft_fir/real_fft_kernels_body.h"

namespace column2 {

void RealFft2(const float* x, float* y) { RealFft2Body<false>(x, y, 1.0f); }
void RealFft2Scaled(const float* x, float* y, float s) { RealFft2Body<true>(x, y, s); }
void RealFft4Forward(const float* x, float* y) { RealFft4ForwardBody<false>(x, y, 1.0f); }
void RealFft4ForwardScaled(const float* x, float* y, float s) { RealFft4ForwardBody<true>(x, y, s); }
void RealFft4Inverse(const float* x, float* y) { RealFft4InverseBody<false>(x, y, 1.0f); }
void RealFft4InverseScaled(const float* x, float* y, float s) { RealFft4InverseBody<true>(x, y, s); }
void RealFft8Forward(const float* x, float* y) { RealFft8ForwardBody<false>(x, y, 1.0f); }
void RealFft8ForwardScaled(const float* x, float* y, float s) { RealFft8ForwardBody<true>(x, y, s); }
void RealFft8Inverse(const float* x, float* y) { RealFft8InverseBody<false>(x, y, 1.0f); }
void RealFft8InverseScaled(const float* x, float* y, float s) { RealFft8InverseBody<true>(x, y, s); }

const RealFftKernelTable NyquistSecondKernels = {
    {column0::RealFft1, RealFft2, RealFft4Forward, RealFft8Builds::Forward},
    {column0::RealFft1Scaled, RealFft2Scaled, RealFft4ForwardScaled, RealFft8Builds::ForwardScaled},
    {column0::RealFft1, RealFft2, RealFft4Inverse, RealFft8Builds::Inverse},
    {column0::RealFft1Scaled, RealFft2Scaled, RealFft4InverseScaled, RealFft8Builds::InverseScaled},
};

}  // namespace column2

namespace column3 {

void RealFft8Forward(const float* x, float* y) { RealFft8ForwardBody<false>(x, y, 1.0f); }
void RealFft8ForwardScaled(const float* x, float* y, float s) { RealFft8ForwardBody<true>(x, y, s); }
void RealFft8Inverse(const float* x, float* y) { RealFft8InverseBody<false>(x, y, 1.0f); }
void RealFft8InverseScaled(const float* x, float* y, float s) { RealFft8InverseBody<true>(x, y, s); }

}  // namespace column3
