// Column 3's split fused FFT kernels and butterfly passes.
#include "dsp/fft_sse3/split_fft_fused_body.h"

template struct SplitFusedFft<column3::Column>;
template struct SplitFftPasses<column3::Column>;
