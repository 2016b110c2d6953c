// Column 1's FIR kernels.
#include "dsp/realfft_fir/fir_kernels_body.h"

template struct FirKernelSet<column1::Column>;
