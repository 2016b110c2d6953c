// Column 1's own 4- and 8-point kernels; its 1- and 2-point kernels are
// column 0's.
#include "dsp/core/fft_small_kernels.h"

#include "dsp/core/fft_small_kernels_body.h"

namespace column1 {

void ComplexFft4(const float* sr, const float* si, float* dr, float* di) {
  SmallFft4<false>(sr, si, dr, di, 1.0f);
}
void ComplexFft8(const float* sr, const float* si, float* dr, float* di) {
  SmallFft8<false>(sr, si, dr, di, 1.0f);
}
void ComplexFft4Scaled(const float* sr, const float* si, float* dr, float* di, float factor) {
  SmallFft4<true>(sr, si, dr, di, factor);
}
void ComplexFft8Scaled(const float* sr, const float* si, float* dr, float* di, float factor) {
  SmallFft8<true>(sr, si, dr, di, factor);
}

}  // namespace column1
