// Column 1's complex FFT front.
#include "dsp/core/fft_complex_column_body.h"

template struct ColumnComplexFft<column1::Column>;
