// The ComplexFftForward of columns 2 and 3, one copy per column.
#include "dsp/core/fft_complex_forward.h"
#include "dsp/core/fft_forward_front.h"
#include "dsp/core/pending_operations.h"

namespace column2 {
constexpr int32_t kThisColumn = CpuVariantSsse3;
#include "dsp/core/fft_complex_forward_column.h"
}  // namespace column2

namespace column3 {
constexpr int32_t kThisColumn = CpuVariantSse4;
#include "dsp/core/fft_complex_forward_column.h"
}  // namespace column3
