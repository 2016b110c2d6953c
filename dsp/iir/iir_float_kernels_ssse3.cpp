// The IIR float kernels and kernel constants of columns 2 and 3, one copy per
// column.
#include "dsp/iir/iir_float_kernels_body.h"

template struct IirColumnConstants<2>;
template struct IirFloatKernelSet<2>;
template struct IirColumnConstants<3>;
template struct IirFloatKernelSet<3>;
