// The FIR kernels of columns 2 and 3, one copy per column.
#include "dsp/realfft_fir/fir_kernels_body.h"

template struct FirKernelSet<column2::Column>;
template struct FirKernelSet<column3::Column>;
