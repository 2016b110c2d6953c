// The one-sample IIR kernels for other sample types of columns 2 and 3, one
// copy per column.
#include "dsp/iir/iir_sample_kernels_body.h"

template struct IirSampleKernelSet<2>;
template struct IirSampleKernelSet<3>;
