// The FIR filter of columns 2 and 3, the same code in one copy per column.
#include "dsp/realfft_fir/fir_filter_body.h"
#include "dsp/realfft_fir/fir_simd_column.h"

template <>
struct FirColumnTraits<column2::Column> : SimdFirColumn<column2::Column> {};
template <>
struct FirColumnTraits<column3::Column> : SimdFirColumn<column3::Column> {};

template struct ColumnFir<column2::Column>;
template struct ColumnFir<column3::Column>;
