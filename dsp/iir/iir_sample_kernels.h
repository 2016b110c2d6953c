// One-sample IIR kernels for other sample types, columns 1 to 3, one copy
// per column (Column: column1::Column to column3::Column). Nothing in the library calls them. Each takes
// one sample, advances the record's delay line by one sample and writes one
// output; none reads the tag or the block tables, and none checks anything.
//
// Name suffixes give the sample type: S16 int16, S32 int32, F32 float, F64
// double; CS16, CS32, CF32, CF64 complex values stored as two such numbers,
// real part first. Kernels without Via keep float or complex-float state;
// ViaF64 / ViaCF64 and the F64 / CF64 kernels keep double or complex-double
// state. Dual kernels also store the result in the state's precision, before
// scaling and conversion, to stateOut.
//
// Integer outputs: the result times 2^-scaleExponent (the factor built from
// exponent bits: -127..126 with float state, any exponent whose power is a
// normal double with double state), saturated and rounded in the current
// rounding mode. A NaN gives the lower limit with float state and the upper
// limit with double state. Float outputs of double-state kernels are rounded
// to float in the current rounding mode.
//
// The record's arrays have the state's element type; stepTable and
// delayLine start on 16-byte boundaries. Order-N kernels: coefficients b0..bN,
// a1..aN; N+1 delay cells, cell N zero; order 0 gives y = b0 x with the delay
// line untouched. Biquad kernels run at least one section, two cells each.
//
// stepTable holds the coefficients expanded for vector arithmetic, in the
// rows of the filter that reads them (a row is four floats or two doubles;
// "-" marks a lane that is not read):
//   float biquad rows: the II02 record's step table (iir_state.h).
//   complex-float order-N rows: a head row (b0.re, b0.re, -b0.im, b0.im),
//     then per tap pair k, k+1 (k odd) (bk.re, bk.re, bk+1.re, bk+1.re),
//     (-bk.im, bk.im, -bk+1.im, bk+1.im), (-ak.re, -ak.im, -ak+1.re, -ak+1.im),
//     (ak.im, -ak.re, ak+1.im, -ak+1.re); of an odd order's last group only
//     lanes 0 and 1 are read.
//   complex-float biquad rows: per section (b0.re, b0.im, -b0.im, b0.re),
//     (b1.re, b1.im, b2.re, b2.im), (-b1.im, b1.re, -b2.im, b2.re),
//     (-a1.re, -a1.im, -a2.re, -a2.im), (a1.im, -a1.re, a2.im, -a2.re).
//   double biquad rows: per section (b0, b0), (b1, b2), (-a1, -a2).
//   complex-double order-N rows: each coefficient c as the two rows
//     (c.re, c.im), (c.im, c.re): b0, then per tap k = 1..N bk and -ak.
//   complex-double biquad rows: per section b0, b1, b2, -a1, -a2, each as two
//     rows as in the complex-double order-N rows.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"
#include "dsp/iir/iir_state.h"

template <typename Column>
struct IirSampleKernelSet {
  // Float and complex-float state.
  // order N, coefficients
  static void IirStepS16(const int16_t* src, int16_t* dst, IirState* state, int32_t scaleExponent);
  static void IirStepS16Dual(const int16_t* src, int16_t* dst, float* stateOut, IirState* state,
                             int32_t scaleExponent);
  // order N: coefficients below order 4, complex-float order-N rows from
  // order 4
  static void IirStepCF32(const float* src, float* dst, IirState* state);
  static void IirStepCS16(const int16_t* src, int16_t* dst, IirState* state, int32_t scaleExponent);
  static void IirStepCS16Dual(const int16_t* src, int16_t* dst, float* stateOut, IirState* state,
                              int32_t scaleExponent);
  // sectionCount sections, float biquad rows
  static void BiquadStepS16(const int16_t* src, int16_t* dst, IirState* state,
                            int32_t scaleExponent);
  // below 5 sections: coefficients (five complex per section) over `order`
  // cells; from 5 sections: complex-float biquad rows
  static void BiquadStepCF32(const float* src, float* dst, IirState* state);
  static void BiquadStepCS16(const int16_t* src, int16_t* dst, IirState* state,
                             int32_t scaleExponent);

  // Double state: order N from coefficients; biquads over `order` cells,
  // double biquad rows.
  static void IirStepF64(const double* src, double* dst, IirState* state);
  static void IirStepS32ViaF64(const int32_t* src, int32_t* dst, IirState* state,
                               int32_t scaleExponent);
  static void IirStepS32ViaF64Dual(const int32_t* src, int32_t* dst, double* stateOut,
                                   IirState* state, int32_t scaleExponent);
  static void IirStepS16ViaF64(const int16_t* src, int16_t* dst, IirState* state,
                               int32_t scaleExponent);
  static void IirStepS16ViaF64Dual(const int16_t* src, int16_t* dst, double* stateOut,
                                   IirState* state, int32_t scaleExponent);
  static void IirStepF32ViaF64(const float* src, float* dst, IirState* state);
  static void IirStepF32ViaF64Dual(const float* src, float* dst, double* stateOut, IirState* state);
  static void BiquadStepF64(const double* src, double* dst, IirState* state);
  static void BiquadStepS16ViaF64(const int16_t* src, int16_t* dst, IirState* state,
                                  int32_t scaleExponent);
  static void BiquadStepS32ViaF64(const int32_t* src, int32_t* dst, IirState* state,
                                  int32_t scaleExponent);
  static void BiquadStepF32ViaF64(const float* src, float* dst, IirState* state);

  // Complex-double state: order N from the complex-double order-N rows;
  // biquads over sectionCount sections, complex-double biquad rows.
  static void IirStepCF64(const double* src, double* dst, IirState* state);
  static void IirStepCS32ViaCF64(const int32_t* src, int32_t* dst, IirState* state,
                                 int32_t scaleExponent);
  static void IirStepCS32ViaCF64Dual(const int32_t* src, int32_t* dst, double* stateOut,
                                     IirState* state, int32_t scaleExponent);
  static void IirStepCS16ViaCF64(const int16_t* src, int16_t* dst, IirState* state,
                                 int32_t scaleExponent);
  static void IirStepCS16ViaCF64Dual(const int16_t* src, int16_t* dst, double* stateOut,
                                     IirState* state, int32_t scaleExponent);
  static void IirStepCF32ViaCF64(const float* src, float* dst, IirState* state);
  static void IirStepCF32ViaCF64Dual(const float* src, float* dst, double* stateOut,
                                     IirState* state);
  static void BiquadStepCF64(const double* src, double* dst, IirState* state);
  static void BiquadStepCS32ViaCF64(const int32_t* src, int32_t* dst, IirState* state,
                                    int32_t scaleExponent);
  static void BiquadStepCS16ViaCF64(const int16_t* src, int16_t* dst, IirState* state,
                                    int32_t scaleExponent);
  static void BiquadStepCF32ViaCF64(const float* src, float* dst, IirState* state);
};

namespace column1 {
using IirSampleKernels = IirSampleKernelSet<column1::Column>;
}
namespace column2 {
using IirSampleKernels = IirSampleKernelSet<column2::Column>;
}
namespace column3 {
using IirSampleKernels = IirSampleKernelSet<column3::Column>;
}
