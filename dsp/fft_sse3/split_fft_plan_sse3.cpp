// Column 1's complex plans.
#include "dsp/fft_sse3/large_fft_tables_body.h"
#include "dsp/fft_sse3/split_fft_plan_body.h"

template struct SplitFftPlans<column1::Column>;
template struct LargeFftTables<column1::Column>;
