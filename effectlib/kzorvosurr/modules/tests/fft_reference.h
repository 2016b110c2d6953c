// Test signals and an independent reference for the transform front: the
// unscaled forward DFT X[k] = sum over j of x[j] exp(-2 pi i j k / N),
// computed directly in double precision.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace {

struct SplitSignal {
  std::vector<float> re, im;
  int32_t Size() const { return static_cast<int32_t>(re.size()); }
};

inline SplitSignal RandomSignal(int32_t n, uint32_t seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  SplitSignal s{std::vector<float>(n), std::vector<float>(n)};
  for (int32_t j = 0; j < n; ++j) {
    s.re[j] = value(generator);
    s.im[j] = value(generator);
  }
  return s;
}

inline std::complex<double> DftBin(const SplitSignal& x, int32_t k) {
  const int32_t n = x.Size();
  std::complex<double> sum = 0.0;
  for (int32_t j = 0; j < n; ++j) {
    // j k reduced modulo N keeps the angle exact for every size.
    const int64_t turn = (int64_t{j} * k) % n;
    const double angle = -2.0 * std::numbers::pi * double(turn) / double(n);
    sum += std::complex<double>(x.re[j], x.im[j]) * std::polar(1.0, angle);
  }
  return sum;
}

inline double Norm(const SplitSignal& x) {
  double energy = 0.0;
  for (int32_t j = 0; j < x.Size(); ++j) energy += double(x.re[j]) * x.re[j] + double(x.im[j]) * x.im[j];
  return std::sqrt(energy);
}

// Float rounding of an N-point FFT grows with log2 N and the signal's norm;
// this bound leaves a wide margin over it while any wrong twiddle, sign or
// index error lands orders of magnitude above.
inline double BinTolerance(const SplitSignal& x) {
  return 5e-7 * std::log2(double(x.Size())) * Norm(x);
}

}  // namespace
