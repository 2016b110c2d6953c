// The one body of the block kernels for other sample types, instantiated by
// each of columns 1 to 3 over the schemes the float block kernels use.
#pragma once

#include "dsp/iir/iir_block_bodies.h"
#include "dsp/iir/iir_kernel_constants.h"
#include "dsp/iir/iir_sample_block_kernels.h"

// Runs a block filter in two passes: a numerator call fills w from x, then the matching recursion
// call turns those n values into outputs. Each method only binds a shared scheme to its sample
// type, order and output target. Nothing is kept here between calls, so the caller carries the N
// latest inputs and outputs to the front of x and y.
template <typename Column>
void IirSampleBlockKernelSet<Column>::BiquadBlockNumeratorS16(const int16_t* x, float* w, int64_t n,
                                                              const float* taps) {
  // The fixed order 2 means n = 4 reads x[0..5] and writes w[0..3].
  RealNumerator<Column>(x, w, n, taps, 2);
}

template <typename Column>
void IirSampleBlockKernelSet<Column>::BiquadBlockRecursionS16(const float* w, float* y, int64_t n,
                                                              const float* rows, int16_t* out,
                                                              int32_t scaleExponent) {
  // The last true keeps y to the history alone. With n = 9 the steps yield outputs 2..5 and 6..9,
  // then 10 singly; y receives 6..10, while 2..5 reach only out.
  BiquadRecursion<Column, true>(w, y, n, rows, true, ColumnS16Output<Column>(out, scaleExponent));
}

template <typename Column>
void IirSampleBlockKernelSet<Column>::IirBlockNumeratorS16(const int16_t* x, float* w, int64_t n,
                                                           const float* tapsX4, int32_t order) {
  RealNumerator<Column>(x, w, n, tapsX4, order);
}

template <typename Column>
void IirSampleBlockKernelSet<Column>::IirBlockRecursionS16(const float* w, float* y, int64_t n,
                                                           const float* lookAheadRows,
                                                           int32_t order, int16_t* out,
                                                           int32_t scaleExponent) {
  // There is no history-only choice here: a higher order looks further back than one step, so y
  // needs room for N + n floats.
  RealRecursion<Column, true>(w, y, n, lookAheadRows, order,
                              ColumnS16Output<Column>(out, scaleExponent));
}

template <typename Column>
void IirSampleBlockKernelSet<Column>::IirBlockNumeratorCF32(const float* x, float* w, int64_t n,
                                                            const float* complexTapRows,
                                                            int32_t order) {
  ComplexNumerator<Column>(x, w, n, complexTapRows, order);
}

template <typename Column>
void IirSampleBlockKernelSet<Column>::IirBlockRecursionCF32(const float* w, float* y, int64_t n,
                                                            const float* complexLookAheadRows,
                                                            int32_t order) {
  // y is the only destination, so the history-only flag must be false or results would be lost;
  // the empty S16Output just fills the parameter.
  ComplexRecursion<Column, false>(w, y, n, complexLookAheadRows, order, false, S16Output{});
}

template <typename Column>
void IirSampleBlockKernelSet<Column>::IirBlockNumeratorCS16(const int16_t* x, float* w, int64_t n,
                                                            const float* complexTapRows,
                                                            int32_t order) {
  ComplexNumerator<Column>(x, w, n, complexTapRows, order);
}

template <typename Column>
void IirSampleBlockKernelSet<Column>::IirBlockRecursionCS16(const float* w, float* y, int64_t n,
                                                            const float* complexLookAheadRows,
                                                            int32_t order, int16_t* out,
                                                            int32_t scaleExponent) {
  // Two saved outputs cover the history of orders 1 and 2 only. For order 2 and n = 8, y receives
  // outputs 8 and 9; order 3 would also need output 8's predecessor.
  ComplexRecursion<Column, true>(w, y, n, complexLookAheadRows, order, order <= 2,
                                 ColumnS16Output<Column>(out, scaleExponent));
}
