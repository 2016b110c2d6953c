// Column 0's kernels; ComplexFft1 serves every column, and column 1 also uses
// the 2-point kernels and the scaled 1-point kernel of this file.
#include "dsp/core/fft_small_kernels_body.h"

template struct SmallFftKernels<column0::Column>;
