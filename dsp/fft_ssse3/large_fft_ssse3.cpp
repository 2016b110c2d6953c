// Column 2's large-order split transform: bit-reversal kernels, strip
// kernels and the driver. Column 3's copy is its own object
// (large_fft_column3_ssse3.cpp), helpers included.
#include "dsp/fft_sse3/bit_reverse_kernels_body.h"
#include "dsp/fft_sse3/soa_pass_kernels_body.h"
#include "dsp/fft_sse3/split_large_fft_body.h"

template struct BitReverseKernels<column2::Column>;
template struct SoaPassKernels<column2::Column>;
template struct SplitLargeFftDriver<column2::Column>;
