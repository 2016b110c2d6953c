// Column 1's complex plans.
#include "dsp/fft_sse3/split_fft_plan_body.h"

template struct SplitFftPlans<column1::Column>;
