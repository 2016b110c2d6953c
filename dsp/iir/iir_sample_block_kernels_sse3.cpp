// Column 1's block IIR kernels for other sample types.
#include "dsp/iir/iir_sample_block_kernels_body.h"

template struct IirSampleBlockKernelSet<column1::Column>;
