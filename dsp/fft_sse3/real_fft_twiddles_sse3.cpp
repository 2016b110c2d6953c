// Column 1's real-FFT split and merge twiddles.
#include "dsp/fft_sse3/real_fft_twiddles_body.h"

template struct RealFftTwiddles<column1::Column>;
