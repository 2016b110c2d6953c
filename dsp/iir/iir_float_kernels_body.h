// The one body of the float kernels, instantiated by each of columns 1 to 3.
#pragma once

#include "dsp/iir/iir_block_bodies.h"
#include "dsp/iir/iir_float_kernels.h"
#include "dsp/iir/iir_kernel_constants.h"
#include "dsp/iir/iir_step_engines.h"

template <typename Column>
void IirFloatKernelSet<Column>::IirStep(const float* x, float* y, IirState* state) {
  // Each call moves the delay line on by one sample, so samples must come in signal order.
  RunOneSample<Column, RealOrderN<Column, float>, F32>(x, y, nullptr, state, 0);
}

template <typename Column>
void IirFloatKernelSet<Column>::BiquadStep(const float* x, float* y, IirState* state) {
  RunOneSample<Column, RealFloatBiquad<Column>, F32>(x, y, nullptr, state, 0);
}

template <typename Column>
void IirFloatKernelSet<Column>::IirBlockNumerator(const float* src, float* w, int32_t count,
                                                  const float* tapsX4, int32_t order) {
  // With order 8 and a 1024-sample chunk, count is 1016 and the last read is src[1023].
  RealNumerator<Column>(src, w, count, tapsX4, order);
}

template <typename Column>
void IirFloatKernelSet<Column>::IirBlockRecursion(const float* w, float* y, int32_t count,
                                                  const float* lookAheadRows, int32_t order) {
  // IirStep must have written y[0 .. order-1] first: the earliest feedback terms come from there,
  // not from the delay line.
  RealRecursion<Column, false>(w, y, count, lookAheadRows, order, S16Output{});
}

template <typename Column>
void IirFloatKernelSet<Column>::BiquadBlockNumerator(const float* src, float* w, int32_t count,
                                                     const float* taps) {
  // A section is an order-2 filter: three groups of four floats, hence CascadeChunk's stride of
  // 12.
  RealNumerator<Column>(src, w, count, taps, 2);
}

template <typename Column>
void IirFloatKernelSet<Column>::BiquadBlockRecursion(const float* w, float* y, int32_t count,
                                                     const float* rows) {
  // Five rows are order + 3 for order 2: two weigh earlier outputs, three weigh values of w.
  BiquadRecursion<Column, false>(w, y, count, rows, false, S16Output{});
}
