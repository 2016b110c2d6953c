// The four-pair split, merge and spectrum product, built for SSE3.
#include "dsp/realfft_fir/real_spectrum_kernels_x4.h"

template struct RealSpectrumKernelSet<column1::Column>;
