// Records for the one-sample kernels of other sample types, which no
// library operation makes: coefficients, delay cells and the step-table rows
// (iir_sample_kernels.h) in float or double, every array on a 16-byte
// boundary. Arrays and fields a kernel must not read are filled with values
// that would show: NaN in unused tables and lanes, wrong counts in unused
// fields.
#pragma once

#include <complex>
#include <cstdint>
#include <memory>
#include <vector>

#include "dsp/iir/iir_state.h"

using ComplexD = std::complex<double>;

enum class Precision { Float, Double };

// Coefficients are given in double and stored in the state's precision.
// a0 = 1 throughout: b holds b0..bN, a holds a1..aN.
struct ComplexTaps {
  std::vector<ComplexD> b;
  std::vector<ComplexD> a;
};

template <typename T>
struct Section {
  T b0, b1, b2, a1, a2;
};
using RealSection = Section<double>;
using ComplexSection = Section<ComplexD>;

class KernelState {
 public:
  // Order N, real: coefficients only.
  static KernelState OrderN(const std::vector<double>& b, const std::vector<double>& a,
                            Precision precision);
  // Order N, complex: float state from coefficients below order 4 and from
  // the complex-float order-N rows from order 4; double state from the
  // complex-double order-N rows.
  static KernelState OrderN(const ComplexTaps& taps, Precision precision);
  // Real biquads: float or double biquad rows.
  static KernelState Biquads(const std::vector<RealSection>& sections, Precision precision);
  // Complex biquads: float state from coefficients below five sections and
  // from the complex-float biquad rows from five on; double state from the
  // complex-double biquad rows.
  static KernelState Biquads(const std::vector<ComplexSection>& sections, Precision precision);

  IirState* Get() { return &state_; }
  // Cell k (part 0 or 1 of a complex cell) as a double.
  double Cell(int32_t k, int32_t part = 0) const;
  void SetCell(int32_t k, double value, int32_t part = 0);

 private:
  KernelState(Precision precision, bool complex) : precision_(precision), complex_(complex) {}
  void* Area(int64_t bytes);
  void FillCoefficients(const std::vector<double>& values);
  void FillTable(const std::vector<double>& values);
  void ClearDelay(int64_t cells);

  Precision precision_;
  bool complex_;
  IirState state_{};
  std::vector<std::unique_ptr<uint8_t[]>> storage_;
};
