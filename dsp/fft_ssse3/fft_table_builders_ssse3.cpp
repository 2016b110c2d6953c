// The plan-table builders that serve columns 2 and 3.
#include "dsp/fft_sse3/fft_table_builders_body.h"

template struct FftTableBuilders<column2::Column>;
