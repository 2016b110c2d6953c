// Column 2's interleaved large-order drivers. Column 3's copy is its own
// object (interleaved_large_fft_column3_ssse3.cpp), helpers included.
#include "dsp/fft_sse3/interleaved_large_fft_body.h"

template struct InterleavedLargeFft<column2::Column>;
