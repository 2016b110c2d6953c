// The small real kernels of columns 2 and 3: one build of the 2- and 4-point
// kernels for both, the 8-point kernels once per column and once more for the
// kernel table of their HalfSpectrumNyquistSecond transforms.
#include "dsp/realfft_fir/real_fft_kernels_body.h"

using Column2Kernels = RealFftKernelSet<column2::Column>;
using Column3Kernels = RealFftKernelSet<column3::Column>;

template void Column2Kernels::RealFft2(const float*, float*);
template void Column2Kernels::RealFft2Scaled(const float*, float*, float);
template void Column2Kernels::RealFft4Forward(const float*, float*);
template void Column2Kernels::RealFft4ForwardScaled(const float*, float*, float);
template void Column2Kernels::RealFft4Inverse(const float*, float*);
template void Column2Kernels::RealFft4InverseScaled(const float*, float*, float);
template void Column2Kernels::RealFft8Forward(const float*, float*);
template void Column2Kernels::RealFft8ForwardScaled(const float*, float*, float);
template void Column2Kernels::RealFft8Inverse(const float*, float*);
template void Column2Kernels::RealFft8InverseScaled(const float*, float*, float);

template void Column3Kernels::RealFft8Forward(const float*, float*);
template void Column3Kernels::RealFft8ForwardScaled(const float*, float*, float);
template void Column3Kernels::RealFft8Inverse(const float*, float*);
template void Column3Kernels::RealFft8InverseScaled(const float*, float*, float);

namespace column2 {

const RealFftKernelTable NyquistSecondKernels = NyquistSecondTable<Column, RealFftKernels>();

}  // namespace column2
