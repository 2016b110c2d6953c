// Column 1's ComplexFftForward.
#include "dsp/core/fft_complex_forward.h"
#include "dsp/core/fft_forward_front.h"
#include "dsp/core/pending_operations.h"

namespace column1 {
// Must precede the include, whose body passes it to ForwardFront as the column.
constexpr int32_t kThisColumn = CpuVariantSse3;
#include "dsp/core/fft_complex_forward_column.h"
}  // namespace column1
