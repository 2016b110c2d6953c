// Column 3's interleaved large-order drivers.
#include "dsp/fft_sse3/interleaved_large_fft_body.h"

template struct InterleavedLargeFft<column3::Column>;
