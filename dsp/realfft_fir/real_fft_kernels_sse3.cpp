// Column 1's small real kernels; its 1-point kernels are column 0's.
#include "dsp/realfft_fir/real_fft_kernels.h"

#include "dsp/realfft_fir/real_fft_kernels_body.h"

namespace column1 {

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

}  // namespace column1
