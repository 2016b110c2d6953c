/*
 * Produces the expected outputs by the plain difference equation, and the seeded taps, sections
 * and signals that feed it. Each FilterReference overload ends in the one Filter template, and
 * CascadeReference runs it once per section, passing each output on as the next input. Float data
 * is widened to double first, so the references carry no single-precision rounding of their own.
 * Each generator seeds its own engine, so equal arguments repeat equal values.
 */
#include "dsp/iir/tests/iir_reference.h"

#include <cmath>
#include <numeric>
#include <random>

namespace {

// The scaling is done in double and each value is then rounded to float, so the absolute sum meets
// absSum only up to float rounding. Draws 0.5 and -0.3 with absSum 0.9 become 0.5625 and -0.3375.
// A count of zero returns an empty vector without dividing.
std::vector<float> RandomWithAbsSum(int32_t count, double absSum, std::mt19937& rng) {
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> v(static_cast<size_t>(count));
  for (double& x : v) x = uniform(rng);
  double sum = 0.0;
  for (double x : v) sum += std::fabs(x);
  std::vector<float> out;
  for (double x : v) out.push_back(static_cast<float>(x * absSum / sum));
  return out;
}

template <typename T>
std::vector<T> Filter(const std::vector<T>& b, const std::vector<T>& a, const std::vector<T>& x) {
  std::vector<T> y(x.size());
  for (size_t n = 0; n < x.size(); ++n) {
    T acc{};
    for (size_t k = 0; k < b.size() && k <= n; ++k) acc += b[k] * x[n - k];
    // y[n - k] is already divided by a[0], so outputs must be computed in ascending n. With b =
    // {1}, a = {2, 1} and x = {4, 0}, y is {2, -1}.
    for (size_t k = 1; k < a.size() && k <= n; ++k) acc -= a[k] * y[n - k];
    y[n] = acc / a[0];
  }
  return y;
}

}  // namespace

std::vector<float> IirTaps::Packed() const {
  std::vector<float> packed = b;
  packed.insert(packed.end(), a.begin(), a.end());
  return packed;
}

IirTaps StableRandomTaps(int32_t order, uint32_t seed) {
  std::mt19937 rng(seed);
  IirTaps taps;
  taps.b = RandomWithAbsSum(order + 1, 1.0, rng);
  taps.a = {1.0f};
  const std::vector<float> feedback = RandomWithAbsSum(order, 0.9, rng);
  taps.a.insert(taps.a.end(), feedback.begin(), feedback.end());
  return taps;
}

std::vector<float> RandomSignal(int64_t length, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
  std::vector<float> x(static_cast<size_t>(length));
  for (float& v : x) v = uniform(rng);
  return x;
}

std::vector<double> FilterReference(const std::vector<double>& b, const std::vector<double>& a,
                                    const std::vector<double>& x) {
  return Filter(b, a, x);
}

std::vector<ComplexD> FilterReference(const std::vector<ComplexD>& b,
                                      const std::vector<ComplexD>& a,
                                      const std::vector<ComplexD>& x) {
  return Filter(b, a, x);
}

std::vector<double> FilterReference(const IirTaps& taps, const std::vector<float>& x) {
  return Filter(ToDouble(taps.b), ToDouble(taps.a), ToDouble(x));
}

std::vector<double> CascadeReference(const std::vector<BiquadSection>& sections,
                                     const std::vector<float>& x) {
  std::vector<double> signal = ToDouble(x);
  for (const BiquadSection& s : sections) {
    signal = Filter<double>({s.b0, s.b1, s.b2}, {1.0, s.a1, s.a2}, signal);
  }
  return signal;
}

std::vector<BiquadSection> StableRandomSections(int32_t count, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> radius(0.2, 0.9), angle(0.0, 3.14159), tap(-1.0, 1.0);
  std::vector<BiquadSection> sections;
  for (int32_t k = 0; k < count; ++k) {
    const double r = radius(rng), theta = angle(rng);
    // A conjugate pole pair of radius r and angle theta gives a1 = -2r cos(theta) and a2 = r^2.
    sections.push_back({static_cast<float>(tap(rng)), static_cast<float>(tap(rng)),
                        static_cast<float>(tap(rng)),
                        static_cast<float>(-2.0 * r * std::cos(theta)), static_cast<float>(r * r)});
  }
  return sections;
}

std::vector<double> ToDouble(const std::vector<float>& v) { return {v.begin(), v.end()}; }

// An empty vector gives 0.
double MaxAbs(const std::vector<double>& v) {
  double m = 0.0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}
