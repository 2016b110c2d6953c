#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "effectlib/kzorvosurr/modules/fft_handle.h"
#include "effectlib/kzorvosurr/modules/split_complex_kernels.h"
#include "effectlib/kzorvosurr/render/real_split_merge.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"
#include "effectlib/kzorvosurr/tests/support/float_bits.h"

namespace {

constexpr int32_t kN = 512;

struct Split {
  Split() : spectrum(kN + 1) { made = split.Create(kN); }
  FftHandle fft;
  RealSplitMerge split;
  SplitComplexBuffer spectrum;
  int32_t made;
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
  RealSplitMerge split;
  ASSERT_EQ(split.Create(kN), 0);
  const SplitComplexBuffer& w1 = split.TwiddleW1();
  const SplitComplexBuffer& w2 = split.TwiddleW2();
  ASSERT_EQ(w1.n, kN);
  ASSERT_EQ(w2.n, kN);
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
    // Sine and cosine of the float angle, rounded once from double.
    const float sinMade = float(std::sin(double(made))), cosMade = float(std::cos(double(made)));
    ASSERT_EQ(w1.im[i], -cosMade / 2.0f);
    ASSERT_EQ(w2.re[i], (1.0f - sinMade) / 2.0f);
    if (float(std::sin(double(near))) != sinMade) differsFromNearestTwoPi = true;
  }
  EXPECT_TRUE(differsFromNearestTwoPi);
  EXPECT_EQ(w1.re[0], 0.5f);
  EXPECT_EQ(w1.im[0], -0.5f);
  EXPECT_EQ(w2.re[0], 0.5f);
  EXPECT_EQ(w2.im[0], 0.5f);
}

TEST(RealSpectrum, SplitGivesTheBinsOfTheRealWindow) {
  Split s;
  ASSERT_EQ(s.made, 0);
  const std::vector<float> window = RandomWindow(1);
  // Whole, and in two parts as the convolvers give it (previous block, then
  // the current one): the same window.
  for (int32_t firstCount : {2 * kN, kN, 6}) {
    ASSERT_EQ(s.split.Split(s.fft, window.data(), firstCount, window.data() + firstCount, 2 * kN - firstCount,
                            s.spectrum),
              0);
    const double tolerance = 4e-7 * std::log2(2.0 * kN) * Norm(window);
    for (int32_t k = 0; k <= kN; ++k) {
      const std::complex<double> bin = RealDftBin(window, k);
      ASSERT_NEAR(s.spectrum.re[k], bin.real(), tolerance) << "bin " << k << ", " << firstCount;
      ASSERT_NEAR(s.spectrum.im[k], bin.imag(), tolerance) << "bin " << k << ", " << firstCount;
    }
    EXPECT_EQ(s.spectrum.im[kN], 0.0f);
  }
}

// What the window does not fill is zeros: a short first part alone is the
// zero-padded window.
TEST(RealSpectrum, SplitPadsTheWindowWithZeros) {
  Split s;
  std::vector<float> window = RandomWindow(3);
  std::fill(window.begin() + kN, window.end(), 0.0f);
  SplitComplexBuffer padded(kN + 1);
  ASSERT_EQ(s.split.Split(s.fft, window.data(), 2 * kN, nullptr, 0, s.spectrum), 0);
  ASSERT_EQ(s.split.Split(s.fft, RandomWindow(4).data(), 2 * kN, nullptr, 0, padded), 0);  // fills the packed buffer
  ASSERT_EQ(s.split.Split(s.fft, window.data(), kN, nullptr, 0, padded), 0);
  EXPECT_EQ(std::vector<float>(padded.re, padded.re + kN + 1), std::vector<float>(s.spectrum.re, s.spectrum.re + kN + 1));
  EXPECT_EQ(std::vector<float>(padded.im, padded.im + kN + 1), std::vector<float>(s.spectrum.im, s.spectrum.im + kN + 1));
}

// Merge and the inverse give the window back, and a product of spectra
// gives the circular convolution.
TEST(RealSpectrum, MergeReturnsToTheTimeDomain) {
  Split s;
  const std::vector<float> window = RandomWindow(2);
  ASSERT_EQ(s.split.Split(s.fft, window.data(), 2 * kN, nullptr, 0, s.spectrum), 0);
  std::vector<float> back(2 * kN);
  ASSERT_EQ(s.split.Merge(s.fft, s.spectrum, 0, 2 * kN, back.data()), 0);
  for (int32_t t = 0; t < 2 * kN; ++t) ASSERT_NEAR(back[size_t(t)], window[size_t(t)], 2e-6) << t;
  // Part of the window, from an even sample.
  std::vector<float> part(10, 9.0f);
  ASSERT_EQ(s.split.Merge(s.fft, s.spectrum, 1000, 8, part.data()), 0);
  for (int32_t t = 0; t < 8; ++t) ASSERT_NEAR(part[size_t(t)], window[size_t(1000 + t)], 2e-6) << t;
  EXPECT_EQ(part[8], 9.0f);

  // A delay by 3 samples: the spectrum of a unit impulse at 3.
  std::vector<float> impulse(2 * kN, 0.0f);
  impulse[3] = 1.0f;
  SplitComplexBuffer delay(kN + 1), product(kN + 1);
  ASSERT_EQ(s.split.Split(s.fft, impulse.data(), 2 * kN, nullptr, 0, delay), 0);
  for (int32_t k = 0; k <= kN; ++k) {
    const std::complex<float> p = std::complex<float>(delay.re[k], delay.im[k]) *
                                  std::complex<float>(s.spectrum.re[k], s.spectrum.im[k]);
    product.re[k] = p.real();
    product.im[k] = p.imag();
  }
  ASSERT_EQ(s.split.Merge(s.fft, product, 0, 2 * kN, back.data()), 0);
  for (int32_t t = 0; t < 2 * kN; ++t) {
    ASSERT_NEAR(back[size_t(t)], window[size_t((t + 2 * kN - 3) % (2 * kN))], 5e-6) << t;
  }
}

std::vector<uint32_t> Bits(const float* values, int32_t count) {
  std::vector<uint32_t> bits(static_cast<size_t>(count));
  std::memcpy(bits.data(), values, sizeof(float) * size_t(count));
  return bits;
}

// Split and Merge give the bits of their steps done one after the other with
// the transform front and the five kernels: pack, transform, the two split
// kernels and bin N; the two merge kernels, the exchanged transform and the
// division by N.
TEST(RealSpectrum, SplitAndMergeGiveTheBitsOfTheirSteps) {
  Split s;
  std::mt19937 generator(17);
  for (int32_t trial = 0; trial < 6; ++trial) {
    std::vector<float> window(2 * kN);
    // Special values in some windows only: one NaN spreads over a whole
    // spectrum.
    for (float& x : window) {
      x = trial % 2 == 0 ? float_bits::AnyFloat(generator, 8) : std::uniform_real_distribution<float>(-1, 1)(generator);
    }
    for (int32_t firstCount : {2 * kN, kN, 256, 6}) {
      SplitComplexBuffer packed(kN + 1), expected(kN + 1);
      for (int32_t j = 0; j < kN; ++j) packed.re[j] = window[size_t(2 * j)], packed.im[j] = window[size_t(2 * j + 1)];
      ASSERT_EQ(s.fft.ProcessMono(packed.re, packed.im, kN), kN);
      packed.re[kN] = packed.re[0];
      packed.im[kN] = packed.im[0];
      ComplexMul(expected, s.split.TwiddleW1(), packed, kN);
      ComplexMacConjReversed(expected, s.split.TwiddleW2(), packed, kN);
      expected.re[kN] = packed.re[0] - packed.im[0];
      expected.im[kN] = 0.0f;
      ASSERT_EQ(s.split.Split(s.fft, window.data(), firstCount, window.data() + firstCount, 2 * kN - firstCount,
                              s.spectrum),
                0);
      ASSERT_EQ(Bits(s.spectrum.re, kN + 1), Bits(expected.re, kN + 1)) << "trial " << trial << ", " << firstCount;
      ASSERT_EQ(Bits(s.spectrum.im, kN + 1), Bits(expected.im, kN + 1)) << "trial " << trial << ", " << firstCount;
    }

    SplitComplexBuffer spectrum(kN + 1), merged(kN + 1);  // mirrored from N, as the packed buffer
    for (int32_t k = 0; k <= kN; ++k) spectrum.re[k] = window[size_t(k)], spectrum.im[k] = window[size_t(2 * kN - 1 - k)];
    ComplexMulConj(merged, s.split.TwiddleW1(), spectrum, kN);
    ComplexMacConjProductReversed(merged, s.split.TwiddleW2(), spectrum, kN);
    ASSERT_EQ(s.fft.ProcessMono(merged.im, merged.re, kN), kN);
    for (auto [from, count] : {std::pair{kN, kN}, {256, 768}, {0, 2 * kN}, {1000, 6}}) {
      std::vector<float> samples(static_cast<size_t>(count)), expectedSamples(static_cast<size_t>(count));
      for (int32_t i = 0; i < count / 2; ++i) {
        expectedSamples[size_t(2 * i)] = merged.re[from / 2 + i] / float(kN);
        expectedSamples[size_t(2 * i + 1)] = merged.im[from / 2 + i] / float(kN);
      }
      ASSERT_EQ(s.split.Merge(s.fft, spectrum, from, count, samples.data()), 0);
      ASSERT_EQ(Bits(samples.data(), count), Bits(expectedSamples.data(), count))
          << "trial " << trial << ", from " << from << ", count " << count;
    }
  }
}

// Every size that does not fit is refused before anything is written: a
// spectrum of another count (which the mirrored kernels would fill with
// wrong bins), odd or oversized parts, a window range outside 2N.
TEST(RealSpectrum, SizesThatDoNotFitAreRefused) {
  Split s;
  const std::vector<float> window = RandomWindow(5);
  SplitComplexBuffer wrong[] = {SplitComplexBuffer(kN), SplitComplexBuffer(kN + 2), SplitComplexBuffer(2 * kN + 2)};
  for (SplitComplexBuffer& w : wrong) {
    std::fill(w.re, w.re + w.n, 7.0f);
    EXPECT_EQ(s.split.Split(s.fft, window.data(), 2 * kN, nullptr, 0, w), -1) << w.n;
    EXPECT_EQ(s.split.Merge(s.fft, w, 0, 2 * kN, std::vector<float>(2 * kN).data()), -1) << w.n;
    EXPECT_EQ(w.re[0], 7.0f);
  }
  std::fill(s.spectrum.re, s.spectrum.re + kN + 1, 7.0f);
  struct Parts {
    const float* first;
    int32_t firstCount;
    const float* second;
    int32_t secondCount;
  };
  const Parts refused[] = {{window.data(), 2 * kN + 2, nullptr, 0}, {window.data(), kN, window.data(), kN + 2},
                           {window.data(), 3, window.data(), 4},   {window.data(), -2, nullptr, 0},
                           {nullptr, 2, nullptr, 0},               {window.data(), 2, nullptr, 2}};
  for (const Parts& p : refused) {
    EXPECT_EQ(s.split.Split(s.fft, p.first, p.firstCount, p.second, p.secondCount, s.spectrum), -1)
        << p.firstCount << " + " << p.secondCount;
  }
  EXPECT_EQ(s.spectrum.re[0], 7.0f);
  std::vector<float> out(2 * kN + 4, 5.0f);
  for (auto [from, count] : {std::pair{0, 2 * kN + 2}, {1, 4}, {2, 3}, {2 * kN - 2, 4}, {-2, 2}}) {
    EXPECT_EQ(s.split.Merge(s.fft, s.spectrum, from, count, out.data()), -1) << from << ", " << count;
  }
  EXPECT_EQ(out, std::vector<float>(2 * kN + 4, 5.0f));
}

// Before Create, and for sizes it cannot serve, nothing runs.
TEST(RealSpectrum, CreateTakesEvenSizesOnly) {
  FftHandle fft;
  RealSplitMerge split;
  SplitComplexBuffer spectrum(kN + 1);
  const std::vector<float> window = RandomWindow(6);
  EXPECT_EQ(split.Split(fft, window.data(), 2 * kN, nullptr, 0, spectrum), -1);
  for (int32_t n : {0, 1, 7, -4}) {
    EXPECT_EQ(split.Create(n), -1) << n;
    EXPECT_FALSE(split.Created());
  }
  ASSERT_EQ(split.Create(8), 0);
  EXPECT_EQ(split.BinCount(), 9);
  const float* kept = split.TwiddleW1().re;
  EXPECT_EQ(allocation_seam::AllocationsDuring([&] { EXPECT_EQ(split.Create(8), 0); }), 0);
  EXPECT_EQ(split.TwiddleW1().re, kept);
  ASSERT_EQ(split.Create(kN), 0);
  EXPECT_EQ(split.Size(), kN);
  {
    allocation_seam::Scope failing(2);
    EXPECT_EQ(split.Create(256), -1);
  }
  EXPECT_FALSE(split.Created());
  EXPECT_EQ(split.Split(fft, window.data(), 2 * kN, nullptr, 0, spectrum), -1);
}

// A transform that cannot run leaves the destination untouched.
TEST(RealSpectrum, FailedTransformIsReported) {
  RealSplitMerge split;
  ASSERT_EQ(split.Create(kN), 0);
  FftHandle empty = [] {
    allocation_seam::Scope failing(0);
    return FftHandle();
  }();
  SplitComplexBuffer spectrum(kN + 1);
  std::fill(spectrum.re, spectrum.re + kN + 1, 3.0f);
  const std::vector<float> window = RandomWindow(7);
  EXPECT_EQ(split.Split(empty, window.data(), 2 * kN, nullptr, 0, spectrum), -1);
  EXPECT_EQ(spectrum.re[0], 3.0f);
  std::vector<float> out(2 * kN, 4.0f);
  EXPECT_EQ(split.Merge(empty, spectrum, 0, 2 * kN, out.data()), -1);
  EXPECT_EQ(out, std::vector<float>(2 * kN, 4.0f));
}

}  // namespace
