// Column 1's IIR float kernels and kernel constants.
#include "dsp/iir/iir_float_kernels_body.h"

template struct IirColumnConstants<1>;
template struct IirFloatKernelSet<1>;
