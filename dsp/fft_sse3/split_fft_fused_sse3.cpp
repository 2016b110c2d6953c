// Column 1's split fused FFT kernels and butterfly passes.
#include "dsp/fft_sse3/split_fft_fused_body.h"

template struct SplitFusedFft<column1::Column>;
template struct SplitFftPasses<column1::Column>;
