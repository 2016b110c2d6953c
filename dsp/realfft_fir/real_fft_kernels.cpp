// Column 0's small real kernels, the 1-point kernels of every column, and the
// kernel table of the HalfSpectrumNyquistSecond transforms of columns 0 and 1.
#include "dsp/realfft_fir/real_fft_kernels.h"

#include "dsp/realfft_fir/real_fft_kernels_body.h"

namespace column0 {

void RealFft1(const float* x, float* y) { RealFft1Body<false>(x, y, 1.0f); }
void RealFft1Scaled(const float* x, float* y, float s) { RealFft1Body<true>(x, y, s); }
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

// Baseline builds only, since column 0 runs on any x86-64 processor.
const RealFftKernelTable NyquistSecondKernels = {
    {RealFft1, RealFft2, RealFft4Forward, RealFft8Builds::Forward},
    {RealFft1Scaled, RealFft2Scaled, RealFft4ForwardScaled, RealFft8Builds::ForwardScaled},
    {RealFft1, RealFft2, RealFft4Inverse, RealFft8Builds::Inverse},
    {RealFft1Scaled, RealFft2Scaled, RealFft4InverseScaled, RealFft8Builds::InverseScaled},
};

}  // namespace column0
