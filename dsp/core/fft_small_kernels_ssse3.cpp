// The kernels of columns 2 and 3: one build of the 2- and 4-point kernels and
// of the scaled 1-point kernel for both columns, and one copy of the 8-point
// kernels per column.
#include "dsp/core/fft_small_kernels.h"

#include "dsp/core/fft_small_kernels_body.h"

namespace column2 {

void ComplexFft2(const float* sr, const float* si, float* dr, float* di) {
  SmallFft2<false>(sr, si, dr, di, 1.0f);
}
void ComplexFft4(const float* sr, const float* si, float* dr, float* di) {
  SmallFft4<false>(sr, si, dr, di, 1.0f);
}
void ComplexFft1Scaled(const float* sr, const float* si, float* dr, float* di, float factor) {
  SmallFft1<true>(sr, si, dr, di, factor);
}
void ComplexFft2Scaled(const float* sr, const float* si, float* dr, float* di, float factor) {
  SmallFft2<true>(sr, si, dr, di, factor);
}
void ComplexFft4Scaled(const float* sr, const float* si, float* dr, float* di, float factor) {
  SmallFft4<true>(sr, si, dr, di, factor);
}
void ComplexFft8(const float* sr, const float* si, float* dr, float* di) {
  SmallFft8<false>(sr, si, dr, di, 1.0f);
}
void ComplexFft8Scaled(const float* sr, const float* si, float* dr, float* di, float factor) {
  SmallFft8<true>(sr, si, dr, di, factor);
}

}  // namespace column2

namespace column3 {

void ComplexFft8(const float* sr, const float* si, float* dr, float* di) {
  SmallFft8<false>(sr, si, dr, di, 1.0f);
}
void ComplexFft8Scaled(const float* sr, const float* si, float* dr, float* di, float factor) {
  SmallFft8<true>(sr, si, dr, di, factor);
}

}  // namespace column3
