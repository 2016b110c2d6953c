// The one-sample IIR kernels for other sample types of columns 2 and 3, one
// copy per column.
#include "dsp/iir/iir_sample_kernels_body.h"

template struct IirSampleKernelSet<column2::Column>;
template struct IirSampleKernelSet<column3::Column>;
