// The kernels of columns 2 and 3: one build of the 2- and 4-point kernels and
// of the scaled 1-point kernel for both columns, and one copy of the 8-point
// kernels per column.
#include "dsp/core/fft_small_kernels_body.h"

using Column2Kernels = SmallFftKernels<column2::Column>;
using Column3Kernels = SmallFftKernels<column3::Column>;

template void Column2Kernels::ComplexFft2(const float*, const float*, float*, float*);
template void Column2Kernels::ComplexFft4(const float*, const float*, float*, float*);
template void Column2Kernels::ComplexFft8(const float*, const float*, float*, float*);
template void Column2Kernels::ComplexFft1Scaled(const float*, const float*, float*, float*, float);
template void Column2Kernels::ComplexFft2Scaled(const float*, const float*, float*, float*, float);
template void Column2Kernels::ComplexFft4Scaled(const float*, const float*, float*, float*, float);
template void Column2Kernels::ComplexFft8Scaled(const float*, const float*, float*, float*, float);

template void Column3Kernels::ComplexFft8(const float*, const float*, float*, float*);
template void Column3Kernels::ComplexFft8Scaled(const float*, const float*, float*, float*, float);
