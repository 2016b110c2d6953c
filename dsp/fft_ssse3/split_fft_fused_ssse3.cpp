// Column 2's split fused FFT kernels and butterfly passes. Column 3's copy
// is its own object (split_fft_fused_column3_ssse3.cpp), so that each
// column runs its own copy of every helper too.
#include "dsp/fft_sse3/split_fft_fused_body.h"

template struct SplitFusedFft<column2::Column>;
template struct SplitFftPasses<column2::Column>;
