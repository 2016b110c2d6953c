// Column 2's real-FFT split twiddles, and the merge twiddles that columns 2
// and 3 share. Column 3's split twiddles are its own object
// (real_fft_twiddles_column3_ssse3.cpp).
#include "dsp/fft_sse3/real_fft_twiddles_body.h"

template struct RealFftTwiddles<column2::Column>;
