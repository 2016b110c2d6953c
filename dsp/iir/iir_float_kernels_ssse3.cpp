// The IIR float kernels and kernel constants of columns 2 and 3, one copy per
// column.
#include "dsp/iir/iir_float_kernels_body.h"

template struct IirColumnConstants<column2::Column>;
template struct IirFloatKernelSet<column2::Column>;
template struct IirColumnConstants<column3::Column>;
template struct IirFloatKernelSet<column3::Column>;
