// The thirty one-sample kernels of columns 1 to 3 against double and
// complex-double references, with their conversions, saturation, Dual
// outputs and the arrays each must not read.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "dsp/iir/tests/iir_kernel_states.h"
#include "dsp/iir/tests/iir_kernel_test_support.h"
#include "dsp/iir/tests/iir_reference.h"
#include "dsp/iir/tests/iir_sample_kernel_cases.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

template <typename Column>
class IirSampleKernelTest : public testing::Test {
 protected:
  std::vector<SampleKernelCase> cases = SampleKernelCases<Column>();
};

TYPED_TEST_SUITE(IirSampleKernelTest, KernelColumns);

double Lower(const SampleKernelCase& k) { return k.wide ? -2147483648.0 : -32768.0; }
double Upper(const SampleKernelCase& k) { return k.wide ? 2147483647.0 : 32767.0; }

// The integer a kernel should produce from the exact result y.
double ExpectedInteger(const SampleKernelCase& k, double y, int32_t scaleExponent) {
  if (std::isnan(y)) return k.state == Precision::Float ? Lower(k) : Upper(k);
  const double v = std::nearbyint(std::ldexp(y, -scaleExponent));
  return std::min(std::max(v, Lower(k)), Upper(k));
}

// A filter of the case's structure and kind, its state and its exact
// response to x (parts interleaved for complex cases).
struct Filter {
  KernelState state;
  std::vector<double> response;
};

// Coefficients exactly representable in float, so that both precisions of
// state hold the reference's values.
ComplexD RandomComplex(std::mt19937& rng, double magnitude) {
  std::uniform_real_distribution<double> phase(0.0, 6.283185307179586);
  const std::complex<float> z =
      std::polar(static_cast<float>(magnitude), static_cast<float>(phase(rng)));
  return {z.real(), z.imag()};
}

std::vector<ComplexD> ToComplex(const std::vector<double>& parts) {
  std::vector<ComplexD> z;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) z.emplace_back(parts[i], parts[i + 1]);
  return z;
}

std::vector<double> ToParts(const std::vector<ComplexD>& z) {
  std::vector<double> parts;
  for (ComplexD v : z) parts.insert(parts.end(), {v.real(), v.imag()});
  return parts;
}

Filter MakeFilter(const SampleKernelCase& k, int32_t size, const std::vector<double>& x,
                  uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.1, 1.0);
  if (!k.complex && k.structure == Structure::OrderN) {
    const IirTaps taps = StableRandomTaps(size, seed);
    const std::vector<double> b = ToDouble(taps.b), a = ToDouble(taps.a);
    return {KernelState::OrderN(b, {a.begin() + 1, a.end()}, k.state), FilterReference(b, a, x)};
  }
  if (!k.complex) {
    std::vector<RealSection> sections;
    std::vector<double> signal = x;
    for (const BiquadSection& q : StableRandomSections(size, seed)) {
      sections.push_back({q.b0, q.b1, q.b2, q.a1, q.a2});
      signal = FilterReference({q.b0, q.b1, q.b2}, {1.0, q.a1, q.a2}, signal);
    }
    return {KernelState::Biquads(sections, k.state), signal};
  }
  if (k.structure == Structure::OrderN) {
    ComplexTaps taps;
    for (int32_t i = 0; i <= size; ++i)
      taps.b.push_back(RandomComplex(rng, unit(rng) / (size + 1)));
    for (int32_t i = 0; i < size; ++i) taps.a.push_back(RandomComplex(rng, 0.9 * unit(rng) / size));
    std::vector<ComplexD> a = {1.0};
    a.insert(a.end(), taps.a.begin(), taps.a.end());
    return {KernelState::OrderN(taps, k.state), ToParts(FilterReference(taps.b, a, ToComplex(x)))};
  }
  std::vector<ComplexSection> sections;
  std::vector<ComplexD> signal = ToComplex(x);
  for (int32_t s = 0; s < size; ++s) {
    const ComplexD p = RandomComplex(rng, 0.9 * unit(rng)), q = RandomComplex(rng, 0.9 * unit(rng));
    // -(p + q) and p q rounded to float values.
    const std::complex<float> a1(-(p + q)), a2(p * q);
    const ComplexSection section{RandomComplex(rng, unit(rng)), RandomComplex(rng, unit(rng)),
                                 RandomComplex(rng, unit(rng)), a1, a2};
    sections.push_back(section);
    signal = FilterReference(std::vector<ComplexD>{section.b0, section.b1, section.b2},
                             std::vector<ComplexD>{1.0, section.a1, section.a2}, signal);
  }
  return {KernelState::Biquads(sections, k.state), ToParts(signal)};
}

std::vector<int32_t> SizesOf(const SampleKernelCase& k) {
  if (k.structure == Structure::OrderN) {
    // Complex float state: coefficients below order 4, complex-float order-N
    // rows from 4.
    return k.complex ? std::vector<int32_t>{1, 2, 3, 4, 5, 8} : std::vector<int32_t>{1, 2, 3, 5, 8};
  }
  // Complex float biquads: coefficients below 5 sections, complex-float
  // biquad rows from 5.
  return k.complex ? std::vector<int32_t>{1, 4, 5, 7} : std::vector<int32_t>{1, 3};
}

// Rounding relative to the signal's peak: single precision state, a float
// sample rounded from double, or double throughout.
double Tolerance(const SampleKernelCase& k, double peak) {
  if (k.state == Precision::Float) return 1e-6 * peak;
  return (k.floatSamples ? 1e-7 : 1e-13) * peak;
}

TYPED_TEST(IirSampleKernelTest, EveryKernelFollowsItsReference) {
  for (const SampleKernelCase& k : this->cases) {
    const int32_t parts = k.complex ? 2 : 1;
    for (int32_t size : SizesOf(k)) {
      const int32_t scaleExponent = k.integer ? (size % 3) - 1 : 0;
      const double amplitude = !k.integer ? 1.0 : k.wide ? 200000.0 : 2000.0;
      std::vector<double> x;
      for (float v : RandomSignal(64 * parts, uint32_t(size)))
        x.push_back(k.integer ? std::round(amplitude * v) : v);
      Filter filter = MakeFilter(k, size, x, uint32_t(17 * size + parts));
      const double peak = std::max(1.0, MaxAbs(filter.response));
      for (size_t i = 0; i < x.size(); i += size_t(parts)) {
        double out[2], value[2];
        k.run(x.data() + i, out, value, filter.state.Get(), scaleExponent);
        for (int32_t p = 0; p < parts; ++p) {
          const double y = filter.response[i + size_t(p)];
          if (k.integer) {
            ASSERT_NEAR(out[p], ExpectedInteger(k, y, scaleExponent), 1.0)
                << k.name << " size " << size << " sample " << i;
          } else {
            ASSERT_NEAR(out[p], y, Tolerance(k, peak))
                << k.name << " size " << size << " sample " << i;
          }
          if (k.dual) {
            const double tolerance = (k.state == Precision::Float ? 1e-6 : 1e-13) * peak;
            ASSERT_NEAR(value[p], y, tolerance) << k.name << " size " << size;
          }
        }
      }
    }
  }
}

// Order 0 in every order-N kernel: y = b0 x, and the delay line is not
// touched.
TYPED_TEST(IirSampleKernelTest, OrderZeroIsAGainAndKeepsTheDelayLine) {
  for (const SampleKernelCase& k : this->cases) {
    if (k.structure != Structure::OrderN) continue;
    KernelState state = k.complex
                            ? KernelState::OrderN(ComplexTaps{{ComplexD(1.5, -0.5)}, {}}, k.state)
                            : KernelState::OrderN({1.5}, {}, k.state);
    state.SetCell(0, 5.0);
    if (k.complex) state.SetCell(0, -5.0, 1);
    const double x[2] = {3.0, 2.0};
    double out[2], value[2];
    k.run(x, out, value, state.Get(), 0);
    // (1.5 - 0.5i)(3 + 2i) = 5.5 + 1.5i, or 1.5 x 3 = 4.5; halves round to
    // even for integer samples.
    const double expected[2] = {k.complex ? 5.5 : 4.5, 1.5};
    const double rounded[2] = {k.complex ? 6.0 : 4.0, 2.0};
    for (int32_t p = 0; p < (k.complex ? 2 : 1); ++p) {
      EXPECT_EQ(out[p], k.integer ? rounded[p] : expected[p]) << k.name << " part " << p;
      if (k.dual) {
        EXPECT_EQ(value[p], expected[p]) << k.name;
      }
    }
    EXPECT_EQ(state.Cell(0), 5.0) << k.name;
    if (k.complex) {
      EXPECT_EQ(state.Cell(0, 1), -5.0) << k.name;
    }
  }
}

// A state whose first output is exactly v: order 0 with b0 = v, or one
// section with b0 = v, for the input 1.
KernelState UnitGainState(const SampleKernelCase& k, double v) {
  if (k.structure == Structure::OrderN) {
    return k.complex ? KernelState::OrderN(ComplexTaps{{ComplexD(v, 0.0)}, {}}, k.state)
                     : KernelState::OrderN({v}, {}, k.state);
  }
  return k.complex
             ? KernelState::Biquads(
                   std::vector<ComplexSection>{{ComplexD(v, 0.0), 0.0, 0.0, 0.0, 0.0}}, k.state)
             : KernelState::Biquads(std::vector<RealSection>{{v, 0.0, 0.0, 0.0, 0.0}}, k.state);
}

struct Saturation {
  double y;
  double expected;
};

void CheckSaturation(const SampleKernelCase& k, const std::vector<Saturation>& table) {
  for (const Saturation& s : table) {
    KernelState state = UnitGainState(k, s.y);
    const double x[2] = {1.0, 0.0};
    double out[2], value[2];
    k.run(x, out, value, state.Get(), 0);
    EXPECT_EQ(out[0], s.expected) << k.name << " y = " << s.y;
    if (k.complex) {
      // The imaginary part is v x 0 + 0 x 1: 0, or NaN for an infinite v.
      const double im =
          std::isfinite(s.y) ? 0.0 : (k.state == Precision::Float ? Lower(k) : Upper(k));
      EXPECT_EQ(out[1], im) << k.name << " y = " << s.y;
    }
  }
}

// Float state: rounded to nearest even, saturated by comparison, NaN to the
// lower limit. (A conversion of the 32-bit rounded value before clamping gave
// -32768 for 3e9, 1e20 and infinity.)
TYPED_TEST(IirSampleKernelTest, FloatStateSaturatesToInt16) {
  const std::vector<Saturation> table = {
      {2.5, 2},        {3.5, 4},         {-2.5, -2},      {32766.5, 32766}, {32767.4, 32767},
      {40000, 32767},  {-40000, -32768}, {3e9, 32767},    {-3e9, -32768},   {1e20, 32767},
      {-1e20, -32768}, {kInf, 32767},    {-kInf, -32768}, {kNan, -32768},   {-32768.4, -32768}};
  for (const SampleKernelCase& k : this->cases) {
    if (k.integer && k.state == Precision::Float) CheckSaturation(k, table);
  }
}

// Double state: clamped in double precision then rounded, NaN to the upper
// limit.
TYPED_TEST(IirSampleKernelTest, DoubleStateSaturatesToTheSampleType) {
  const std::vector<Saturation> narrow = {{2.5, 2},         {-2.5, -2},     {40000, 32767},
                                          {-40000, -32768}, {1e300, 32767}, {kInf, 32767},
                                          {-kInf, -32768},  {kNan, 32767},  {32767.5, 32767}};
  const std::vector<Saturation> wide = {
      {3e9, 2147483647.0},          {-3e9, -2147483648.0},
      {2147483646.5, 2147483646.0}, {-2147483648.5, -2147483648.0},
      {1e20, 2147483647.0},         {kNan, 2147483647.0},
      {kInf, 2147483647.0},         {-kInf, -2147483648.0}};
  for (const SampleKernelCase& k : this->cases) {
    if (k.integer && k.state == Precision::Double) CheckSaturation(k, k.wide ? wide : narrow);
  }
}

// scaleExponent e multiplies by 2^-e before the conversion; the Dual value
// is the unscaled result.
TYPED_TEST(IirSampleKernelTest, ScaleExponentAndDualValue) {
  for (const SampleKernelCase& k : this->cases) {
    if (!k.integer) continue;
    const std::vector<std::pair<int32_t, double>> exponents =
        k.state == Precision::Float
            ? std::vector<std::pair<int32_t, double>>{{1, 2}, {-1, 6}, {0, 3}, {126, 3}, {-127, 3}}
            : std::vector<std::pair<int32_t, double>>{
                  {1, 2}, {-1, 6}, {0, 3}, {1000, 3}, {-1000, 3}};
    for (const auto& [e, expected] : exponents) {
      // 3 times 2^e, so that the scaled value is 3 where |e| is large.
      const double y = std::abs(e) > 1 ? std::ldexp(3.0, e) : 3.0;
      KernelState state = UnitGainState(k, y);
      const double x[2] = {1.0, 0.0};
      double out[2], value[2];
      k.run(x, out, value, state.Get(), e);
      EXPECT_EQ(out[0], expected) << k.name << " e " << e;
      if (k.dual) {
        EXPECT_EQ(value[0], y) << k.name << " e " << e;
      }
    }
  }
}

TYPED_TEST(IirSampleKernelTest, NanResultsStayNanInFloatingSamples) {
  for (const SampleKernelCase& k : this->cases) {
    if (k.integer) continue;
    KernelState state = UnitGainState(k, kNan);
    const double x[2] = {1.0, 0.0};
    double out[2], value[2];
    k.run(x, out, value, state.Get(), 0);
    for (int32_t p = 0; p < (k.complex ? 2 : 1); ++p) EXPECT_TRUE(std::isnan(out[p])) << k.name;
  }
}

}  // namespace
