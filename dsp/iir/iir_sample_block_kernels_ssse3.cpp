// The block IIR kernels for other sample types of columns 2 and 3, one copy
// per column.
#include "dsp/iir/iir_sample_block_kernels_body.h"

template struct IirSampleBlockKernelSet<column2::Column>;
template struct IirSampleBlockKernelSet<column3::Column>;
