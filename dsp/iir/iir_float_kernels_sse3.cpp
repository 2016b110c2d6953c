// Column 1's IIR float kernels and kernel constants.
#include "dsp/iir/iir_float_kernels_body.h"

template struct IirColumnConstants<column1::Column>;
template struct IirFloatKernelSet<column1::Column>;
