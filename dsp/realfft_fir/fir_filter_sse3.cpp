// Column 1's FIR filter.
#include "dsp/realfft_fir/fir_filter_body.h"
#include "dsp/realfft_fir/fir_simd_column.h"

// Must precede the instantiation below, whose member bodies use these traits.
template <>
struct FirColumnTraits<column1::Column> : SimdFirColumn<column1::Column> {};

template struct ColumnFir<column1::Column>;
