// The split fused FFT kernels and butterfly passes of columns 2 and 3, one
// copy per column.
#include "dsp/fft_sse3/split_fft_fused_body.h"

template struct SplitFusedFft<column2::Column>;
template struct SplitFftPasses<column2::Column>;
template struct SplitFusedFft<column3::Column>;
template struct SplitFftPasses<column3::Column>;
