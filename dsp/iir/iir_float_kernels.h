// The float kernels behind IirProcess and IirProcessInPlace in columns 1 to
// 3, one copy per column (Column: column1::Column to column3::Column). They check nothing: the process
// operations hand them valid pointers, counts of 0 or more (0 writes
// nothing) and tables built by the same column. w and the tables start on
// 16-byte boundaries; sample arrays may have any alignment.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"
#include "dsp/iir/iir_state.h"

template <typename Column>
struct IirFloatKernelSet {
  // One sample through an II01 record, bit for bit column 0's one-sample
  // step: y = b0 x + d0, then d_k = (b(k+1) x - a(k+1) y) + d(k+1) in rising
  // k. Order 0: y = x b0, delay line untouched. x is read before y is written.
  static void IirStep(const float* x, float* y, IirState* state);
  // One sample through sectionCount sections from the float biquad rows of
  // stepTable.
  static void BiquadStep(const float* x, float* y, IirState* state);

  // w[i] = sum_j b(N-j) src[i+j], i < count, from the tapsX4 groups; reads
  // src[0 .. count+N-1].
  static void IirBlockNumerator(const float* src, float* w, int32_t count, const float* tapsX4,
                                int32_t order);
  // y[N .. N+count-1] from w[0 .. count-1] and the N outputs already in
  // y[0 .. N-1], four per step through the look-ahead rows. order >= 1.
  static void IirBlockRecursion(const float* w, float* y, int32_t count, const float* lookAheadRows,
                                int32_t order);
  // w[i] = (b2 src[i] + b1 src[i+1]) + b0 src[i+2] from a section's three
  // tapsX4 groups.
  static void BiquadBlockNumerator(const float* src, float* w, int32_t count, const float* taps);
  // y[2 .. count+1] from w and y[0], y[1], with a section's five rows.
  static void BiquadBlockRecursion(const float* w, float* y, int32_t count, const float* rows);
};

namespace column1 {
using IirFloatKernels = IirFloatKernelSet<column1::Column>;
}
namespace column2 {
using IirFloatKernels = IirFloatKernelSet<column2::Column>;
}
namespace column3 {
using IirFloatKernels = IirFloatKernelSet<column3::Column>;
}
