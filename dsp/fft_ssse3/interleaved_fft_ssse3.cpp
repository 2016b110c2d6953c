// Column 2's interleaved FFT kernels. Column 3's copy is its own object
// (interleaved_fft_column3_ssse3.cpp), helpers included.
#include "dsp/fft_sse3/interleaved_fft_body.h"

template struct InterleavedFft<column2::Column>;
