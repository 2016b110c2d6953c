// The split, merge and half-spectrum product of columns 2 and 3, one copy per
// column.
#include "dsp/realfft_fir/real_spectrum_kernels_x4.h"

template struct RealSpectrumKernelSet<column2::Column>;
template struct RealSpectrumKernelSet<column3::Column>;
