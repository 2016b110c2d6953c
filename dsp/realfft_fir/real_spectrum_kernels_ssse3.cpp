// The four-pair split, merge and spectrum product, built for SSSE3, once for
// each of the two columns that run this instruction set.
#include "dsp/realfft_fir/real_spectrum_kernels_x4.h"

template struct RealSpectrumKernelSet<column2::Column>;
template struct RealSpectrumKernelSet<column3::Column>;
