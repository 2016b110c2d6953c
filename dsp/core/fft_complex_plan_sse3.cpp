// Column 1's complex plans.
#include "dsp/core/fft_complex_plan.h"
#include "dsp/core/fft_plan_steps.h"
#include "dsp/core/pending_operations.h"
#include "dsp/core/vector_ops.h"

namespace column1 {
#include "dsp/core/fft_complex_plan_column.h"
}  // namespace column1
