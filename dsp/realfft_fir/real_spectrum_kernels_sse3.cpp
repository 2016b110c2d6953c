// Column 1's split, merge and half-spectrum product.
#include "dsp/realfft_fir/real_spectrum_kernels_x4.h"

template struct RealSpectrumKernelSet<column1::Column>;
