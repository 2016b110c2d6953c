// The complex FFT fronts of columns 2 and 3, one copy per column.
#include "dsp/core/fft_complex_column_body.h"

template struct ColumnComplexFft<column2::Column>;
template struct ColumnComplexFft<column3::Column>;
