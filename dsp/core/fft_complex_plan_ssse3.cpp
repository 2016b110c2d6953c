// The complex plans of columns 2 and 3, one copy per column.
#include "dsp/core/fft_complex_plan.h"
#include "dsp/core/fft_plan_steps.h"
#include "dsp/core/pending_operations.h"
#include "dsp/core/vector_ops.h"

namespace column2 {
#include "dsp/core/fft_complex_plan_column.h"
}  // namespace column2

namespace column3 {
#include "dsp/core/fft_complex_plan_column.h"
}  // namespace column3
