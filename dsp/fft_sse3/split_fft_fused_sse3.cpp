// Column 1's split fused FFT kernels.
#include "dsp/fft_sse3/split_fft_fused_body.h"

template struct SplitFusedFft<column1::Column>;
