#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

#include "effectlib/kzorvosurr/modules/fft_handle.h"
#include "effectlib/kzorvosurr/render/real_split_merge.h"

namespace {

constexpr int32_t kN = 512;

struct Split {
  Split() : w1(kN), w2(kN), packed(kN + 1), spectrum(kN + 1) { FillSplitTwiddles(w1, w2, kN); }
  FftHandle fft;
  SplitComplexBuffer w1, w2, packed, spectrum;
};

std::vector<float> RandomWindow(uint32_t seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  std::vector<float> s(2 * kN);
  for (float& x : s) x = value(generator);
  return s;
}

// Bin k of the 2N-point DFT of s, in double.
std::complex<double> RealDftBin(const std::vector<float>& s, int32_t k) {
  std::complex<double> sum = 0.0;
  for (int32_t t = 0; t < 2 * kN; ++t) {
    const int64_t turn = (int64_t{t} * k) % (2 * kN);
    sum += double(s[size_t(t)]) * std::polar(1.0, -std::numbers::pi * double(turn) / kN);
  }
  return sum;
}

double Norm(const std::vector<float>& s) {
  double e = 0.0;
  for (float x : s) e += double(x) * x;
  return std::sqrt(e);
}

TEST(RealSpectrum, TwiddlesAreTheHalfTurnRotations) {
  SplitComplexBuffer w1(kN), w2(kN);
  FillSplitTwiddles(w1, w2, kN);
  bool differsFromNearestTwoPi = false;
  for (int32_t i = 0; i < kN; ++i) {
    // W1 = (1 - j e^(-j pi i / N)) / 2, W2 = (1 + j e^(-j pi i / N)) / 2.
    const std::complex<double> e = std::polar(1.0, -std::numbers::pi * i / kN);
    const std::complex<double> j(0.0, 1.0);
    const std::complex<double> a = (1.0 - j * e) / 2.0, b = (1.0 + j * e) / 2.0;
    ASSERT_NEAR(w1.re[i], a.real(), 1e-6);
    ASSERT_NEAR(w1.im[i], a.imag(), 1e-6);
    ASSERT_NEAR(w2.re[i], b.real(), 1e-6);
    ASSERT_NEAR(w2.im[i], b.imag(), 1e-6);
    // The angle uses the constant 6.283185, which is not the float nearest
    // 2 pi; some entries show the difference.
    const float near = (float(i) * -(2.0f * std::numbers::pi_v<float>) * 0.5f) / float(kN);
    const float made = (float(i) * -6.283185f * 0.5f) / float(kN);
    ASSERT_EQ(w1.im[i], -std::cos(made) / 2.0f);
    ASSERT_EQ(w2.re[i], (1.0f - std::sin(made)) / 2.0f);
    if (std::sin(near) != std::sin(made)) differsFromNearestTwoPi = true;
  }
  EXPECT_TRUE(differsFromNearestTwoPi);
  EXPECT_EQ(w1.re[0], 0.5f);
  EXPECT_EQ(w1.im[0], -0.5f);
  EXPECT_EQ(w2.re[0], 0.5f);
  EXPECT_EQ(w2.im[0], 0.5f);
}

TEST(RealSpectrum, SplitGivesTheBinsOfTheRealWindow) {
  Split s;
  const std::vector<float> window = RandomWindow(1);
  PackRealPairs(s.packed, 0, window.data(), kN);
  SplitRealSpectrum(s.fft, s.packed, s.w1, s.w2, s.spectrum, kN);
  const double tolerance = 4e-7 * std::log2(2.0 * kN) * Norm(window);
  for (int32_t k = 0; k <= kN; ++k) {
    const std::complex<double> bin = RealDftBin(window, k);
    ASSERT_NEAR(s.spectrum.re[k], bin.real(), tolerance) << "bin " << k;
    ASSERT_NEAR(s.spectrum.im[k], bin.imag(), tolerance) << "bin " << k;
  }
  EXPECT_EQ(s.spectrum.im[kN], 0.0f);
  EXPECT_EQ(s.packed.re[kN], s.packed.re[0]) << "Z[N] = Z[0]";
  EXPECT_EQ(s.packed.im[kN], s.packed.im[0]);
}

// Packing in two halves (previous and current block) is one window.
TEST(RealSpectrum, PackPlacesPairsFromTheOffset) {
  SplitComplexBuffer packed(8);
  const float first[] = {1, 2, 3, 4}, second[] = {5, 6, 7, 8};
  PackRealPairs(packed, 0, first, 2);
  PackRealPairs(packed, 2, second, 2);
  EXPECT_EQ(std::vector<float>(packed.re, packed.re + 4), (std::vector<float>{1, 3, 5, 7}));
  EXPECT_EQ(std::vector<float>(packed.im, packed.im + 4), (std::vector<float>{2, 4, 6, 8}));
}

// Merge, inverse transform and unpacking give the window back, and a
// product of spectra gives the circular convolution.
TEST(RealSpectrum, MergeAndInverseReturnToTheTimeDomain) {
  Split s;
  const std::vector<float> window = RandomWindow(2);
  PackRealPairs(s.packed, 0, window.data(), kN);
  SplitRealSpectrum(s.fft, s.packed, s.w1, s.w2, s.spectrum, kN);
  MergeRealSpectrum(s.spectrum, s.w1, s.w2, s.packed, kN);
  InverseTransform(s.fft, s.packed, kN);
  std::vector<float> back(2 * kN);
  UnpackScaled(s.packed, 0, kN, kN, back.data());
  for (int32_t t = 0; t < 2 * kN; ++t) ASSERT_NEAR(back[size_t(t)], window[size_t(t)], 2e-6) << t;

  // A delay by 3 samples: the spectrum of a unit impulse at 3.
  std::vector<float> impulse(2 * kN, 0.0f);
  impulse[3] = 1.0f;
  SplitComplexBuffer delay(kN + 1), product(kN + 1);
  PackRealPairs(s.packed, 0, impulse.data(), kN);
  SplitRealSpectrum(s.fft, s.packed, s.w1, s.w2, delay, kN);
  PackRealPairs(s.packed, 0, window.data(), kN);
  SplitRealSpectrum(s.fft, s.packed, s.w1, s.w2, s.spectrum, kN);
  for (int32_t k = 0; k <= kN; ++k) {
    const std::complex<float> p = std::complex<float>(delay.re[k], delay.im[k]) *
                                  std::complex<float>(s.spectrum.re[k], s.spectrum.im[k]);
    product.re[k] = p.real();
    product.im[k] = p.imag();
  }
  MergeRealSpectrum(product, s.w1, s.w2, s.packed, kN);
  InverseTransform(s.fft, s.packed, kN);
  UnpackScaled(s.packed, 0, kN, kN, back.data());
  for (int32_t t = 0; t < 2 * kN; ++t) {
    ASSERT_NEAR(back[size_t(t)], window[size_t((t + 2 * kN - 3) % (2 * kN))], 5e-6) << t;
  }
}

TEST(RealSpectrum, UnpackScalesFromTheOffset) {
  SplitComplexBuffer packed(4);
  for (int32_t i = 0; i < 4; ++i) {
    packed.re[i] = 4.0f * float(i);
    packed.im[i] = -4.0f * float(i);
  }
  std::vector<float> out(4, 9.0f);
  UnpackScaled(packed, 2, 2, 4, out.data());
  EXPECT_EQ(out, (std::vector<float>{2, -2, 3, -3}));
}

}  // namespace
