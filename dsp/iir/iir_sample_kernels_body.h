// The one body of the one-sample kernels for other sample types,
// instantiated by each of columns 1 to 3. Every kernel is the same template
// over its filter step, its sample type and the Dual form.
#pragma once

#include "dsp/iir/iir_kernel_constants.h"
#include "dsp/iir/iir_sample_kernels.h"
#include "dsp/iir/iir_step_engines.h"

// Turns one input sample into one output sample by pairing a filter step with a sample type and
// handing both to RunOneSample. The filter step fixes the state's precision and which record
// arrays are read; the sample type fixes how src is widened and how the result is converted into
// dst. The delay line behind state links successive calls, so the samples of one stream must
// arrive in order and through kernels that agree on the state's element type.
template <typename Column>
void IirSampleKernelSet<Column>::IirStepS16(const int16_t* src, int16_t* dst, IirState* state,
                                            int32_t scaleExponent) {
  // Take order 1 with b = (0.5, 0.5), a1 = -0.5 and a cleared delay line: input 4 gives y = 2 and
  // leaves 0 + 0.5 * 4 + 0.5 * 2 = 3 in cell 0, so a following input 0 gives y = 3. The zero in
  // cell N lets the last state cell follow the same formula as the others.
  RunOneSample<Column, RealOrderN<Column, float>, S16, false>(src, dst, nullptr, state,
                                                              scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepS16Dual(const int16_t* src, int16_t* dst, float* stateOut,
                                                IirState* state, int32_t scaleExponent) {
  // With scaleExponent 3 a result of 1000 is stored as 1000 in stateOut and as 125 in dst.
  RunOneSample<Column, RealOrderN<Column, float>, S16, true>(src, dst, stateOut, state,
                                                             scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepCF32(const float* src, float* dst, IirState* state) {
  // Order 3 reads coefficients, while order 4 reads nine stepTable rows: the head row and four for
  // each of two tap pairs. The array that the order selects must be filled. The exponent 0 is a
  // filler, as float outputs are not scaled.
  RunOneSample<Column, ComplexFloatOrderN<Column>, CF32, false>(src, dst, nullptr, state, 0);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepCS16(const int16_t* src, int16_t* dst, IirState* state,
                                             int32_t scaleExponent) {
  // The two parts are clamped separately: a result of (40000, -5) with exponent 0 becomes (32767,
  // -5), so saturation can change the phase.
  RunOneSample<Column, ComplexFloatOrderN<Column>, CS16, false>(src, dst, nullptr, state,
                                                                scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepCS16Dual(const int16_t* src, int16_t* dst, float* stateOut,
                                                 IirState* state, int32_t scaleExponent) {
  RunOneSample<Column, ComplexFloatOrderN<Column>, CS16, true>(src, dst, stateOut, state,
                                                               scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::BiquadStepS16(const int16_t* src, int16_t* dst, IirState* state,
                                               int32_t scaleExponent) {
  // The step works from stepTable, where a1 and a2 are already negated; a change made to
  // coefficients alone does not alter the output.
  RunOneSample<Column, RealFloatBiquad<Column>, S16, false>(src, dst, nullptr, state,
                                                            scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::BiquadStepCF32(const float* src, float* dst, IirState* state) {
  // Four sections read 40 floats of coefficients and run over order cells; five sections read 25
  // rows of stepTable. Keep order at twice sectionCount, so that both paths cover the same
  // cascade.
  RunOneSample<Column, ComplexFloatBiquad<Column>, CF32, false>(src, dst, nullptr, state, 0);
}

template <typename Column>
void IirSampleKernelSet<Column>::BiquadStepCS16(const int16_t* src, int16_t* dst, IirState* state,
                                                int32_t scaleExponent) {
  RunOneSample<Column, ComplexFloatBiquad<Column>, CS16, false>(src, dst, nullptr, state,
                                                                scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepF64(const double* src, double* dst, IirState* state) {
  // From here on the arrays hold doubles, although IirState declares them as float pointers. The
  // compiler cannot catch a record filled for float state, and its arrays would be half the size
  // this step reads.
  RunOneSample<Column, RealOrderN<Column, double>, F64, false>(src, dst, nullptr, state, 0);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepS32ViaF64(const int32_t* src, int32_t* dst, IirState* state,
                                                  int32_t scaleExponent) {
  // int32 samples need double state: a float cannot hold 16777217, and OutputConversion refuses
  // any integer output but int16 from float state.
  RunOneSample<Column, RealOrderN<Column, double>, S32, false>(src, dst, nullptr, state,
                                                               scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepS32ViaF64Dual(const int32_t* src, int32_t* dst,
                                                      double* stateOut, IirState* state,
                                                      int32_t scaleExponent) {
  RunOneSample<Column, RealOrderN<Column, double>, S32, true>(src, dst, stateOut, state,
                                                              scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepS16ViaF64(const int16_t* src, int16_t* dst, IirState* state,
                                                  int32_t scaleExponent) {
  // Compared with the float-state kernel, this one accepts a wider range of exponents, and a NaN
  // ends at the upper limit instead of the lower.
  RunOneSample<Column, RealOrderN<Column, double>, S16, false>(src, dst, nullptr, state,
                                                               scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepS16ViaF64Dual(const int16_t* src, int16_t* dst,
                                                      double* stateOut, IirState* state,
                                                      int32_t scaleExponent) {
  // A result of 2.5 with exponent 0 stays 2.5 in stateOut, while dst gets 2 under
  // round-to-nearest-even.
  RunOneSample<Column, RealOrderN<Column, double>, S16, true>(src, dst, stateOut, state,
                                                              scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepF32ViaF64(const float* src, float* dst, IirState* state) {
  // Only the value stored in dst is rounded to float; the delay line stays in double, so that
  // rounding is not fed back.
  RunOneSample<Column, RealOrderN<Column, double>, F32, false>(src, dst, nullptr, state, 0);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepF32ViaF64Dual(const float* src, float* dst,
                                                      double* stateOut, IirState* state) {
  RunOneSample<Column, RealOrderN<Column, double>, F32, true>(src, dst, stateOut, state, 0);
}

template <typename Column>
void IirSampleKernelSet<Column>::BiquadStepF64(const double* src, double* dst, IirState* state) {
  // The cascade's length comes from order here, not sectionCount: order 4 means two sections, four
  // delay cells and six table rows of two doubles.
  RunOneSample<Column, RealDoubleBiquad<Column>, F64, false>(src, dst, nullptr, state, 0);
}

template <typename Column>
void IirSampleKernelSet<Column>::BiquadStepS16ViaF64(const int16_t* src, int16_t* dst,
                                                     IirState* state, int32_t scaleExponent) {
  RunOneSample<Column, RealDoubleBiquad<Column>, S16, false>(src, dst, nullptr, state,
                                                             scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::BiquadStepS32ViaF64(const int32_t* src, int32_t* dst,
                                                     IirState* state, int32_t scaleExponent) {
  // A negative exponent scales up: with -4 a result of 2^27 becomes 2^31, one above the int32
  // range. It is clamped to 2147483647 first, because the SSE2 conversion would return the most
  // negative int32 for it.
  RunOneSample<Column, RealDoubleBiquad<Column>, S32, false>(src, dst, nullptr, state,
                                                             scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::BiquadStepF32ViaF64(const float* src, float* dst,
                                                     IirState* state) {
  RunOneSample<Column, RealDoubleBiquad<Column>, F32, false>(src, dst, nullptr, state, 0);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepCF64(const double* src, double* dst, IirState* state) {
  // Every order reads stepTable here, with no switch to coefficients for low orders. Order 3 takes
  // 14 rows of two doubles: two for b0, then four per tap. Each coefficient is also stored with
  // its parts swapped, ready for the cross terms of a complex product.
  RunOneSample<Column, ComplexDoubleOrderN<Column>, CF64, false>(src, dst, nullptr, state, 0);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepCS32ViaCF64(const int32_t* src, int32_t* dst,
                                                    IirState* state, int32_t scaleExponent) {
  RunOneSample<Column, ComplexDoubleOrderN<Column>, CS32, false>(src, dst, nullptr, state,
                                                                 scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepCS32ViaCF64Dual(const int32_t* src, int32_t* dst,
                                                        double* stateOut, IirState* state,
                                                        int32_t scaleExponent) {
  // stateOut needs room for two doubles, the real part first.
  RunOneSample<Column, ComplexDoubleOrderN<Column>, CS32, true>(src, dst, stateOut, state,
                                                                scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepCS16ViaCF64(const int16_t* src, int16_t* dst,
                                                    IirState* state, int32_t scaleExponent) {
  RunOneSample<Column, ComplexDoubleOrderN<Column>, CS16, false>(src, dst, nullptr, state,
                                                                 scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepCS16ViaCF64Dual(const int16_t* src, int16_t* dst,
                                                        double* stateOut, IirState* state,
                                                        int32_t scaleExponent) {
  RunOneSample<Column, ComplexDoubleOrderN<Column>, CS16, true>(src, dst, stateOut, state,
                                                                scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepCF32ViaCF64(const float* src, float* dst, IirState* state) {
  // The float parts widen to double exactly, so the input adds no rounding error.
  RunOneSample<Column, ComplexDoubleOrderN<Column>, CF32, false>(src, dst, nullptr, state, 0);
}

template <typename Column>
void IirSampleKernelSet<Column>::IirStepCF32ViaCF64Dual(const float* src, float* dst,
                                                        double* stateOut, IirState* state) {
  RunOneSample<Column, ComplexDoubleOrderN<Column>, CF32, true>(src, dst, stateOut, state, 0);
}

template <typename Column>
void IirSampleKernelSet<Column>::BiquadStepCF64(const double* src, double* dst, IirState* state) {
  // sectionCount sets the length here, unlike in the real double biquads, and each section takes
  // ten rows, or 20 doubles.
  RunOneSample<Column, ComplexDoubleBiquad<Column>, CF64, false>(src, dst, nullptr, state, 0);
}

template <typename Column>
void IirSampleKernelSet<Column>::BiquadStepCS32ViaCF64(const int32_t* src, int32_t* dst,
                                                       IirState* state, int32_t scaleExponent) {
  RunOneSample<Column, ComplexDoubleBiquad<Column>, CS32, false>(src, dst, nullptr, state,
                                                                 scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::BiquadStepCS16ViaCF64(const int16_t* src, int16_t* dst,
                                                       IirState* state, int32_t scaleExponent) {
  // One exponent scales both parts: with 1, a result of (300, -80) is stored as (150, -40).
  RunOneSample<Column, ComplexDoubleBiquad<Column>, CS16, false>(src, dst, nullptr, state,
                                                                 scaleExponent);
}

template <typename Column>
void IirSampleKernelSet<Column>::BiquadStepCF32ViaCF64(const float* src, float* dst,
                                                       IirState* state) {
  // The rounding to float applies to the cascade's final result, not to the double values kept in
  // the sections' cells.
  RunOneSample<Column, ComplexDoubleBiquad<Column>, CF32, false>(src, dst, nullptr, state, 0);
}
