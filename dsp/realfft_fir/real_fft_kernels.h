// The straight-line real transforms of 1, 2, 4 and 8 points (plan orders 0 to
// 3), in HalfSpectrumNyquistSecond: forward kernels write R0, R(N/2), R1, I1,
// ...; inverse kernels read it and return the unscaled x[n] = sum X[k]
// exp(+2 pi i n k / N) over the full Hermitian spectrum, N times the true
// inverse. A scaled kernel multiplies its first-stage sums and differences by
// the factor, so its rounding is fixed. Every kernel reads all its inputs
// before it writes, so src and dst may be the same array, and every build
// evaluates the same expressions in the same order: all columns agree bit for
// bit.
//
// The public transforms of column c reach them through dispatch rows 17 + 2c,
// 18 + 2c (forward, scaled) and 25 + 2c, 26 + 2c (inverse, scaled); the
// transforms in HalfSpectrumNyquistSecond through the two tables below.
//
// Builds by column:
//   RealFft1, RealFft1Scaled      one function for every column and table
//   RealFft2, RealFft4*           column 0, column 1, one for columns 2 and 3
//   RealFft8*                     per column for the public rows, and one copy
//                                 in each of the two tables
// Each column's file instantiates the kernels its rows hold.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

using RealFftKernel = void (*)(const float* src, float* dst);
using RealFftKernelScaled = void (*)(const float* src, float* dst, float factor);

// The kernels of one column by order (entry k for N = 2^k), in the order of
// the dispatch rows: forward, forward scaled, inverse, inverse scaled.
struct RealFftKernelTable {
  RealFftKernel forward[4];
  RealFftKernelScaled forwardScaled[4];
  RealFftKernel inverse[4];
  RealFftKernelScaled inverseScaled[4];
};

// One template over the column (columnN::RealFftKernels).
template <typename Column>
struct RealFftKernelSet {
  static void RealFft1(const float* src, float* dst);
  static void RealFft1Scaled(const float* src, float* dst, float factor);
  static void RealFft2(const float* src, float* dst);
  static void RealFft2Scaled(const float* src, float* dst, float factor);
  static void RealFft4Forward(const float* src, float* dst);
  static void RealFft4ForwardScaled(const float* src, float* dst, float factor);
  static void RealFft4Inverse(const float* src, float* dst);
  static void RealFft4InverseScaled(const float* src, float* dst, float factor);
  static void RealFft8Forward(const float* src, float* dst);
  static void RealFft8ForwardScaled(const float* src, float* dst, float factor);
  static void RealFft8Inverse(const float* src, float* dst);
  static void RealFft8InverseScaled(const float* src, float* dst, float factor);
};

// Column 0's build (real_fft_kernels.cpp), which also holds every column's
// 1-point kernels.
extern template struct RealFftKernelSet<column0::Column>;

namespace column0 {
using RealFftKernels = RealFftKernelSet<Column>;
// The kernels of the HalfSpectrumNyquistSecond transforms of columns 0 and 1:
// the baseline builds, with 8-point kernels of their own.
extern const RealFftKernelTable NyquistSecondKernels;
}  // namespace column0

namespace column1 {
using RealFftKernels = RealFftKernelSet<Column>;
}  // namespace column1

namespace column2 {
using RealFftKernels = RealFftKernelSet<Column>;
// The kernels of the HalfSpectrumNyquistSecond transforms of columns 2 and 3.
extern const RealFftKernelTable NyquistSecondKernels;
}  // namespace column2

namespace column3 {
using RealFftKernels = RealFftKernelSet<Column>;
}  // namespace column3
