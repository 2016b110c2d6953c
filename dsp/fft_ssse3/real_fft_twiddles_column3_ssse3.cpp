// Column 3's real-FFT split twiddles.
#include "dsp/fft_sse3/real_fft_twiddles_body.h"

template float* RealFftTwiddles<column3::Column>::BuildRealSplitTwiddles(int32_t, const float*,
                                                                         int32_t, float*);
