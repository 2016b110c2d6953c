// Column 3's interleaved FFT kernels.
#include "dsp/fft_sse3/interleaved_fft_body.h"

template struct InterleavedFft<column3::Column>;
