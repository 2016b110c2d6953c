// Column 3's large-order split transform: bit-reversal kernels, strip
// kernels and the driver.
#include "dsp/fft_sse3/bit_reverse_kernels_body.h"
#include "dsp/fft_sse3/soa_pass_kernels_body.h"
#include "dsp/fft_sse3/split_large_fft_body.h"

template struct BitReverseKernels<column3::Column>;
template struct SoaPassKernels<column3::Column>;
template struct SplitLargeFftDriver<column3::Column>;
