// The fixed 1-, 2-, 4- and 8-point forward kernels on split arrays (natural
// order, in place allowed), rows 33 to 40 of the dispatch table. Every column
// computes the same operations in the same association, so all columns give
// bit-identical results. The scaled forms multiply every first-stage sum and
// difference by the factor.
//
// Builds by column, as the dispatch rows pair them:
//   ComplexFft1                                 one function for all columns
//   ComplexFft2, ComplexFft1Scaled, ...2Scaled  column 0 (also column 1), column 2 (also 3)
//   ComplexFft4, ComplexFft4Scaled              columns 0 and 1, column 2 (also 3)
//   ComplexFft8, ComplexFft8Scaled              columns 0, 1, 2 and 3 each
#pragma once

#include <cstdint>

using SmallFftKernel = void (*)(const float* srcRe, const float* srcIm, float* dstRe,
                                float* dstIm);
using SmallFftKernelScaled = void (*)(const float* srcRe, const float* srcIm, float* dstRe,
                                      float* dstIm, float factor);

#define DSP_SMALL_FFT_KERNEL(name) \
  void name(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm);
#define DSP_SMALL_FFT_KERNEL_SCALED(name)                                         \
  void name(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm, \
            float factor);

namespace column0 {
DSP_SMALL_FFT_KERNEL(ComplexFft1)
DSP_SMALL_FFT_KERNEL(ComplexFft2)
DSP_SMALL_FFT_KERNEL(ComplexFft4)
DSP_SMALL_FFT_KERNEL(ComplexFft8)
DSP_SMALL_FFT_KERNEL_SCALED(ComplexFft1Scaled)
DSP_SMALL_FFT_KERNEL_SCALED(ComplexFft2Scaled)
DSP_SMALL_FFT_KERNEL_SCALED(ComplexFft4Scaled)
DSP_SMALL_FFT_KERNEL_SCALED(ComplexFft8Scaled)
}  // namespace column0

namespace column1 {
DSP_SMALL_FFT_KERNEL(ComplexFft4)
DSP_SMALL_FFT_KERNEL(ComplexFft8)
DSP_SMALL_FFT_KERNEL_SCALED(ComplexFft4Scaled)
DSP_SMALL_FFT_KERNEL_SCALED(ComplexFft8Scaled)
}  // namespace column1

namespace column2 {
DSP_SMALL_FFT_KERNEL(ComplexFft2)
DSP_SMALL_FFT_KERNEL(ComplexFft4)
DSP_SMALL_FFT_KERNEL(ComplexFft8)
DSP_SMALL_FFT_KERNEL_SCALED(ComplexFft1Scaled)
DSP_SMALL_FFT_KERNEL_SCALED(ComplexFft2Scaled)
DSP_SMALL_FFT_KERNEL_SCALED(ComplexFft4Scaled)
DSP_SMALL_FFT_KERNEL_SCALED(ComplexFft8Scaled)
}  // namespace column2

namespace column3 {
DSP_SMALL_FFT_KERNEL(ComplexFft8)
DSP_SMALL_FFT_KERNEL_SCALED(ComplexFft8Scaled)
}  // namespace column3

#undef DSP_SMALL_FFT_KERNEL
#undef DSP_SMALL_FFT_KERNEL_SCALED
