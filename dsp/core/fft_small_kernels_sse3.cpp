// Column 1's own 4- and 8-point kernels; its 1- and 2-point kernels are
// column 0's.
#include "dsp/core/fft_small_kernels_body.h"

using Column1Kernels = SmallFftKernels<column1::Column>;

template void Column1Kernels::ComplexFft4(const float*, const float*, float*, float*);
template void Column1Kernels::ComplexFft8(const float*, const float*, float*, float*);
template void Column1Kernels::ComplexFft4Scaled(const float*, const float*, float*, float*, float);
template void Column1Kernels::ComplexFft8Scaled(const float*, const float*, float*, float*, float);
