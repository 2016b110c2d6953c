// Column 1's small real kernels; its 1-point kernels are column 0's.
#include "dsp/realfft_fir/real_fft_kernels_body.h"

using Column1Kernels = RealFftKernelSet<column1::Column>;

// Members are instantiated one by one, not as a whole set, to leave out RealFft1 and
// RealFft1Scaled, which column 0 supplies.
template void Column1Kernels::RealFft2(const float*, float*);
template void Column1Kernels::RealFft2Scaled(const float*, float*, float);
template void Column1Kernels::RealFft4Forward(const float*, float*);
template void Column1Kernels::RealFft4ForwardScaled(const float*, float*, float);
template void Column1Kernels::RealFft4Inverse(const float*, float*);
template void Column1Kernels::RealFft4InverseScaled(const float*, float*, float);
// These 8-point builds are separate from the copies in the HalfSpectrumNyquistSecond table, which
// come from RealFft8Builds.
template void Column1Kernels::RealFft8Forward(const float*, float*);
template void Column1Kernels::RealFft8ForwardScaled(const float*, float*, float);
template void Column1Kernels::RealFft8Inverse(const float*, float*);
template void Column1Kernels::RealFft8InverseScaled(const float*, float*, float);
