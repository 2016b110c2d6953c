// Column 1's plan-table builders.
#include "dsp/fft_sse3/fft_table_builders_body.h"

template struct FftTableBuilders<column1::Column>;
