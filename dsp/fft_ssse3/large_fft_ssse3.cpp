// The large-order split transform of columns 2 and 3 (bit-reversal kernels,
// strip kernels and the driver), one copy per column.
#include "dsp/fft_sse3/bit_reverse_kernels_body.h"
#include "dsp/fft_sse3/soa_pass_kernels_body.h"
#include "dsp/fft_sse3/split_large_fft_body.h"

template struct BitReverseKernels<column2::Column>;
template struct SoaPassKernels<column2::Column>;
template struct SplitLargeFftDriver<column2::Column>;
template struct BitReverseKernels<column3::Column>;
template struct SoaPassKernels<column3::Column>;
template struct SplitLargeFftDriver<column3::Column>;
