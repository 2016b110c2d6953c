// Column 0's kernels; ComplexFft1 serves every column, and column 1 also uses
// the 2-point kernels and the scaled 1-point kernel of this file.
#include "dsp/core/fft_small_kernels.h"

#include "dsp/core/fft_small_kernels_body.h"

namespace column0 {

void ComplexFft1(const float* sr, const float* si, float* dr, float* di) {
  SmallFft1<false>(sr, si, dr, di, 1.0f);
}
void ComplexFft2(const float* sr, const float* si, float* dr, float* di) {
  SmallFft2<false>(sr, si, dr, di, 1.0f);
}
void ComplexFft4(const float* sr, const float* si, float* dr, float* di) {
  SmallFft4<false>(sr, si, dr, di, 1.0f);
}
void ComplexFft8(const float* sr, const float* si, float* dr, float* di) {
  SmallFft8<false>(sr, si, dr, di, 1.0f);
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
void ComplexFft8Scaled(const float* sr, const float* si, float* dr, float* di, float factor) {
  SmallFft8<true>(sr, si, dr, di, factor);
}

}  // namespace column0
