// The thirty one-sample kernels of one column behind one calling form, so
// that a test can run them all: samples travel as doubles (parts in order)
// and are converted to and from the kernel's sample type.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "dsp/iir/iir_sample_kernels.h"
#include "dsp/iir/iir_state.h"
#include "dsp/iir/tests/iir_kernel_states.h"

enum class Structure { OrderN, Biquad };

// One kernel with the traits a test needs to choose a state, inputs and expectations. A kernel
// with double samples has both integer and floatSamples false.
struct SampleKernelCase {
  std::string name;
  Structure structure;
  Precision state;
  bool complex;
  bool integer;       // integer samples (S16, S32, CS16, CS32)
  bool wide;          // 32-bit integers
  bool floatSamples;  // F32 or CF32 samples
  // Whether the kernel also returns its output in a second sample type through a third pointer.
  bool dual;
  // in and out: one or two parts; stateOut receives the Dual value.
  void (*run)(const double* in, double* out, double* stateOut, IirState* state,
              int32_t scaleExponent);
};

namespace sample_kernel_cases {

// Left undefined, so a kernel whose signature matches none of the specializations below fails to
// compile instead of being run wrongly.
template <typename F>
struct Shape;
template <typename P>
struct Shape<void (*)(const P*, P*, IirState*)> {
  using Part = P;
  using StatePart = double;
  static constexpr bool kDual = false;
};
template <typename P>
struct Shape<void (*)(const P*, P*, IirState*, int32_t)>
    : Shape<void (*)(const P*, P*, IirState*)> {};
template <typename P, typename S>
struct Shape<void (*)(const P*, P*, S*, IirState*)> {
  using Part = P;
  using StatePart = S;
  static constexpr bool kDual = true;
};
template <typename P, typename S>
struct Shape<void (*)(const P*, P*, S*, IirState*, int32_t)>
    : Shape<void (*)(const P*, P*, S*, IirState*)> {};

// The kernel is a template argument, so each instantiation is a separate function whose address
// fits the plain run pointer. All three arrays need Parts elements. stateOut is written even for
// kernels that are not Dual, which leave zeros there, and scaleExponent is ignored by kernels that
// take none.
template <auto Kernel, int32_t Parts>
void Run(const double* in, double* out, double* stateOut, IirState* state, int32_t scaleExponent) {
  using Fn = decltype(Kernel);
  using P = typename Shape<Fn>::Part;
  using S = typename Shape<Fn>::StatePart;
  P x[2] = {}, y[2] = {};
  S value[2] = {};
  // For integer samples the cast drops the fraction, so 1.9 becomes 1, and the value must fit the
  // type, as an out-of-range conversion is undefined.
  for (int32_t i = 0; i < Parts; ++i) x[i] = static_cast<P>(in[i]);
  // The four forms differ in their parameter lists, so exactly one call matches, and if constexpr
  // keeps the others from being compiled.
  if constexpr (std::is_invocable_v<Fn, const P*, P*, IirState*>) {
    Kernel(x, y, state);
  } else if constexpr (std::is_invocable_v<Fn, const P*, P*, IirState*, int32_t>) {
    Kernel(x, y, state, scaleExponent);
  } else if constexpr (std::is_invocable_v<Fn, const P*, P*, S*, IirState*>) {
    Kernel(x, y, value, state);
  } else {
    Kernel(x, y, value, state, scaleExponent);
  }
  for (int32_t i = 0; i < Parts; ++i) {
    // 16-bit and 32-bit integers and floats all convert to double exactly, so tests can compare
    // the results without loss.
    out[i] = static_cast<double>(y[i]);
    stateOut[i] = static_cast<double>(value[i]);
  }
}

// Sample type and Dual form are read from the signature. Complex must be stated, because a pointer
// to float looks the same for real and interleaved samples, and it sets whether Run moves one part
// or two.
template <auto Kernel, bool Complex>
SampleKernelCase Case(const char* name, Structure structure, Precision state) {
  using P = typename Shape<decltype(Kernel)>::Part;
  return {name,
          structure,
          state,
          Complex,
          std::is_integral_v<P>,
          std::is_same_v<P, int32_t>,
          std::is_same_v<P, float>,
          Shape<decltype(Kernel)>::kDual,
          Run < Kernel,
          Complex ? 2 : 1 > };
}

}  // namespace sample_kernel_cases

template <typename Column>
std::vector<SampleKernelCase> SampleKernelCases() {
  using K = IirSampleKernelSet<Column>;
  using sample_kernel_cases::Case;
  // Every kernel takes the same IirState pointer, so the compiler cannot check the structure and
  // precision given below. A wrong entry would describe a state the kernel does not expect. The
  // kernels with F have single-precision state, and those with D, the ViaF64 and ViaCF64 ones
  // among them, have double.
  constexpr Structure N = Structure::OrderN, B = Structure::Biquad;
  constexpr Precision F = Precision::Float, D = Precision::Double;
  return {
      Case<K::IirStepS16, false>("IirStepS16", N, F),
      Case<K::IirStepS16Dual, false>("IirStepS16Dual", N, F),
      Case<K::IirStepCF32, true>("IirStepCF32", N, F),
      Case<K::IirStepCS16, true>("IirStepCS16", N, F),
      Case<K::IirStepCS16Dual, true>("IirStepCS16Dual", N, F),
      Case<K::BiquadStepS16, false>("BiquadStepS16", B, F),
      Case<K::BiquadStepCF32, true>("BiquadStepCF32", B, F),
      Case<K::BiquadStepCS16, true>("BiquadStepCS16", B, F),
      Case<K::IirStepF64, false>("IirStepF64", N, D),
      Case<K::IirStepS32ViaF64, false>("IirStepS32ViaF64", N, D),
      Case<K::IirStepS32ViaF64Dual, false>("IirStepS32ViaF64Dual", N, D),
      Case<K::IirStepS16ViaF64, false>("IirStepS16ViaF64", N, D),
      Case<K::IirStepS16ViaF64Dual, false>("IirStepS16ViaF64Dual", N, D),
      Case<K::IirStepF32ViaF64, false>("IirStepF32ViaF64", N, D),
      Case<K::IirStepF32ViaF64Dual, false>("IirStepF32ViaF64Dual", N, D),
      Case<K::BiquadStepF64, false>("BiquadStepF64", B, D),
      Case<K::BiquadStepS16ViaF64, false>("BiquadStepS16ViaF64", B, D),
      Case<K::BiquadStepS32ViaF64, false>("BiquadStepS32ViaF64", B, D),
      Case<K::BiquadStepF32ViaF64, false>("BiquadStepF32ViaF64", B, D),
      Case<K::IirStepCF64, true>("IirStepCF64", N, D),
      Case<K::IirStepCS32ViaCF64, true>("IirStepCS32ViaCF64", N, D),
      Case<K::IirStepCS32ViaCF64Dual, true>("IirStepCS32ViaCF64Dual", N, D),
      Case<K::IirStepCS16ViaCF64, true>("IirStepCS16ViaCF64", N, D),
      Case<K::IirStepCS16ViaCF64Dual, true>("IirStepCS16ViaCF64Dual", N, D),
      Case<K::IirStepCF32ViaCF64, true>("IirStepCF32ViaCF64", N, D),
      Case<K::IirStepCF32ViaCF64Dual, true>("IirStepCF32ViaCF64Dual", N, D),
      Case<K::BiquadStepCF64, true>("BiquadStepCF64", B, D),
      Case<K::BiquadStepCS32ViaCF64, true>("BiquadStepCS32ViaCF64", B, D),
      Case<K::BiquadStepCS16ViaCF64, true>("BiquadStepCS16ViaCF64", B, D),
      Case<K::BiquadStepCF32ViaCF64, true>("BiquadStepCF32ViaCF64", B, D),
  };
}
