// Column 1's one-sample IIR kernels for other sample types.
#include "dsp/iir/iir_sample_kernels_body.h"

template struct IirSampleKernelSet<column1::Column>;
