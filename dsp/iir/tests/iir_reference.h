// Independent references for the IIR tests: difference equations in double
// (or complex double) precision, stable random filters and test signals.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "dsp/iir/tests/support/iir_cascade_record.h"

using ComplexD = std::complex<double>;

// Taps b0..bN and a0..aN as the create call takes them.
struct IirTaps {
  std::vector<float> b;
  std::vector<float> a;

  int32_t Order() const { return static_cast<int32_t>(b.size()) - 1; }
  // b0..bN then a0..aN.
  std::vector<float> Packed() const;
};

// A filter of order N with a0 = 1 and sum |ak| = 0.9 (k >= 1), so stable
// with a gain of at most 10 from any input to the output, and a random
// numerator with sum |bk| = 1.
IirTaps StableRandomTaps(int32_t order, uint32_t seed);

// Samples uniform in [-1, 1).
std::vector<float> RandomSignal(int64_t length, uint32_t seed);

// y[n] = (sum_k b_k x[n-k] - sum_{k>=1} a_k y[n-k]) / a0 from rest.
std::vector<double> FilterReference(const std::vector<double>& b, const std::vector<double>& a,
                                    const std::vector<double>& x);
std::vector<ComplexD> FilterReference(const std::vector<ComplexD>& b,
                                      const std::vector<ComplexD>& a,
                                      const std::vector<ComplexD>& x);
std::vector<double> FilterReference(const IirTaps& taps, const std::vector<float>& x);

// The sections one after another, each from rest.
std::vector<double> CascadeReference(const std::vector<BiquadSection>& sections,
                                     const std::vector<float>& x);

// Stable sections with random poles of radius below 0.9 and random zeros.
std::vector<BiquadSection> StableRandomSections(int32_t count, uint32_t seed);

std::vector<double> ToDouble(const std::vector<float>& v);
double MaxAbs(const std::vector<double>& v);
