// The complex plans of columns 2 and 3, one copy per column.
#include "dsp/fft_sse3/large_fft_tables_body.h"
#include "dsp/fft_sse3/split_fft_plan_body.h"

template struct SplitFftPlans<column2::Column>;
template struct SplitFftPlans<column3::Column>;
template struct LargeFftTables<column2::Column>;
template struct LargeFftTables<column3::Column>;
