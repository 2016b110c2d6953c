// Column 0's small real kernels, the 1-point kernels of every column, and the
// kernel table of the HalfSpectrumNyquistSecond transforms of columns 0 and 1.
#include "dsp/realfft_fir/real_fft_kernels_body.h"

template struct RealFftKernelSet<column0::Column>;

namespace column0 {

// Baseline builds only, since column 0 runs on any x86-64 processor.
const RealFftKernelTable NyquistSecondKernels = NyquistSecondTable<Column, RealFftKernels>();

}  // namespace column0
