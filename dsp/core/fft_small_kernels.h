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

#include "dsp/core/column_traits.h"

using SmallFftKernel = void (*)(const float* srcRe, const float* srcIm, float* dstRe,
                                float* dstIm);
using SmallFftKernelScaled = void (*)(const float* srcRe, const float* srcIm, float* dstRe,
                                      float* dstIm, float factor);

// One template over the column; each column's file instantiates the kernels
// that its rows hold.
template <typename Column>
struct SmallFftKernels {
  static void ComplexFft1(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm);
  static void ComplexFft2(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm);
  static void ComplexFft4(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm);
  static void ComplexFft8(const float* srcRe, const float* srcIm, float* dstRe, float* dstIm);
  static void ComplexFft1Scaled(const float* srcRe, const float* srcIm, float* dstRe,
                                float* dstIm, float factor);
  static void ComplexFft2Scaled(const float* srcRe, const float* srcIm, float* dstRe,
                                float* dstIm, float factor);
  static void ComplexFft4Scaled(const float* srcRe, const float* srcIm, float* dstRe,
                                float* dstIm, float factor);
  static void ComplexFft8Scaled(const float* srcRe, const float* srcIm, float* dstRe,
                                float* dstIm, float factor);
};
