#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "effectlib/kzorvosurr/post/iir_filter.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace {

using Taps = std::vector<float>;

// y[n] = sum_j b[j] x[n-j] - sum_{j>=1} a[j] y[n-j] in single precision, in
// the order the filter sums; no numerator passes x, a[0] is ignored.
std::vector<float> Reference(const Taps& b, const Taps& a, const std::vector<float>& x) {
  std::vector<float> y(x.size());
  for (size_t n = 0; n < x.size(); ++n) {
    float acc = x[n];
    if (!b.empty()) {
      acc = b[0] * x[n];
      for (size_t j = 1; j < b.size(); ++j) acc = acc + b[j] * (n >= j ? x[n - j] : 0.0f);
    }
    for (size_t j = 1; j < a.size(); ++j) acc = acc - a[j] * (n >= j ? y[n - j] : 0.0f);
    y[n] = acc;
  }
  return y;
}

std::vector<float> Noise(size_t n, uint32_t seed) { return module_test::Noise(int64_t(n), 1.0f, seed); }

void Set(IirFilter& filter, const Taps& b, const Taps& a) {
  filter.SetCoefficients(b.empty() ? nullptr : b.data(), static_cast<int32_t>(b.size()),
                         a.empty() ? nullptr : a.data(), static_cast<int32_t>(a.size()));
}

std::vector<float> Filtered(IirFilter& filter, std::vector<float> x) {
  EXPECT_EQ(filter.ProcessMonoInPlace(x.data(), nullptr, static_cast<int32_t>(x.size())),
            static_cast<int32_t>(x.size()));
  return x;
}

TEST(IirFilter, MatchesDirectFormOne) {
  struct Case {
    const char* name;
    Taps b;
    Taps a;
  };
  const Case cases[] = {
      {"identity", {1.0f}, {}},
      {"two-point mean", {0.5f, 0.5f}, {}},
      {"one pole", {0.25f}, {1.0f, -0.75f}},
      {"a0 ignored", {1.0f}, {2.0f, 0.5f}},
      {"denominator of one tap", {0.5f, -0.5f}, {1.0f}},
      {"recursion only", {}, {1.0f, -0.5f, 0.25f}},
      {"order 4", {0.1f, 0.2f, 0.3f, -0.2f, 0.05f}, {1.0f, -0.9f, 0.4f, -0.1f}},
      {"long numerator", {0.3f, -0.1f, 0.2f, 0.05f, -0.3f, 0.1f, 0.02f}, {1.0f, 0.3f}},
  };
  const std::vector<float> x = Noise(700, 1);
  for (const Case& c : cases) {
    IirFilter filter;
    Set(filter, c.b, c.a);
    std::vector<float> y(x.size(), 9.0f);
    std::vector<float> source = x;
    ASSERT_EQ(filter.ProcessMono(source.data(), y.data(), 700), 700) << c.name;
    EXPECT_EQ(y, Reference(c.b, c.a, x)) << c.name;
    EXPECT_EQ(source, x) << c.name;
  }
}

TEST(IirFilter, ImpulseOfAOnePoleSection) {
  const float b0 = 0.0391381793f;
  const float p = 0.960861802f;
  IirFilter filter;
  Set(filter, {b0}, {1.0f, -p});
  std::vector<float> impulse(400, 0.0f);
  impulse[0] = 1.0f;
  const std::vector<float> y = Filtered(filter, impulse);
  for (size_t n = 0; n < y.size(); ++n) {
    const double expected = b0 * std::pow(double(p), double(n));
    EXPECT_NEAR(y[n], expected, 1e-5 * expected) << n;
  }
}

TEST(IirFilter, SplitCallsEqualOneCall) {
  const Taps b = {0.2f, -0.1f, 0.3f};
  const Taps a = {1.0f, -1.2f, 0.5f, -0.05f};
  const std::vector<float> x = Noise(3000, 2);
  IirFilter whole;
  Set(whole, b, a);
  const std::vector<float> expected = Filtered(whole, x);

  IirFilter split;
  Set(split, b, a);
  std::vector<float> y(x.size());
  std::vector<float> source = x;
  std::mt19937 rng(4);
  std::uniform_int_distribution<int32_t> length(0, 257);
  for (size_t at = 0; at < x.size();) {
    const int32_t n = std::min<int32_t>(length(rng), static_cast<int32_t>(x.size() - at));
    ASSERT_EQ(split.ProcessMono(source.data() + at, y.data() + at, n), n);
    at += static_cast<size_t>(n);
  }
  EXPECT_EQ(y, expected);
}

TEST(IirFilter, TapsAreCopied) {
  Taps b = {0.5f, 0.5f};
  Taps a = {1.0f, -0.5f};
  IirFilter filter;
  Set(filter, b, a);
  b[0] = 100.0f;
  a[1] = 100.0f;
  const std::vector<float> x = Noise(64, 3);
  EXPECT_EQ(Filtered(filter, x), Reference({0.5f, 0.5f}, {1.0f, -0.5f}, x));
}

TEST(IirFilter, NothingGivenChangesNothing) {
  IirFilter filter;
  Set(filter, {0.5f}, {1.0f, -0.9f});
  const std::vector<float> x = Noise(200, 5);
  const std::vector<float> expected = Reference({0.5f}, {1.0f, -0.9f}, x);
  const std::vector<float> head(x.begin(), x.begin() + 100), tail(x.begin() + 100, x.end());
  std::vector<float> y = Filtered(filter, head);

  const float b = 1.0f;
  filter.SetCoefficients(nullptr, 1, nullptr, 2);
  filter.SetCoefficients(&b, 0, &b, 0);
  EXPECT_EQ(filter.dirtyFlags, 0);
  const std::vector<float> rest = Filtered(filter, tail);
  y.insert(y.end(), rest.begin(), rest.end());
  EXPECT_EQ(y, expected);
}

// New coefficients take effect at the next call, from cleared histories.
TEST(IirFilter, RestagingMidStream) {
  struct Case {
    const char* name;
    Taps b;  // given to the second SetCoefficients
    Taps a;
    Taps effectiveB;  // what the filter then runs
    Taps effectiveA;
  };
  const Taps firstB = {0.3f, 0.3f, 0.3f};
  const Taps firstA = {1.0f, -0.6f};
  const Case cases[] = {
      {"full set", {0.5f}, {1.0f, 0.25f}, {0.5f}, {1.0f, 0.25f}},
      {"numerator only drops the recursion", {0.5f, -0.5f}, {}, {0.5f, -0.5f}, {}},
      {"denominator only keeps the numerator", {}, {1.0f, -0.1f, 0.2f}, firstB, {1.0f, -0.1f, 0.2f}},
  };
  const std::vector<float> x = Noise(300, 6);
  for (const Case& c : cases) {
    IirFilter filter;
    Set(filter, firstB, firstA);
    Filtered(filter, x);
    Set(filter, c.b, c.a);
    EXPECT_EQ(filter.dirtyFlags, IirFilter::CoefficientsChanged) << c.name;
    EXPECT_EQ(Filtered(filter, x), Reference(c.effectiveB, c.effectiveA, x)) << c.name;
    EXPECT_EQ(filter.denominatorLength, static_cast<int32_t>(c.effectiveA.size())) << c.name;
    EXPECT_EQ(filter.denominatorHistory == nullptr, c.effectiveA.empty()) << c.name;
  }
}

// Coefficients no longer than those the filter held before reuse its
// arrays, so a change in the audio path allocates nothing.
TEST(IirFilter, RestagingWithinTheLengthsHeldAllocatesNothing) {
  struct Case {
    Taps b, a;  // given; an empty numerator keeps the one before
  };
  const Case cases[] = {
      {{0.5f, -0.2f, 0.1f}, {1.0f, 0.25f, -0.1f}},
      {{0.5f}, {1.0f, -0.5f}},
      {{0.2f, 0.2f}, {}},
      {{}, {1.0f, 0.1f, 0.2f}},
      {{0.1f, 0.7f, 0.1f}, {1.0f, -0.3f, 0.02f}},
  };
  IirFilter filter;
  Taps b = {0.3f, 0.3f, 0.3f};
  Set(filter, b, {1.0f, -0.6f, 0.1f});
  const std::vector<float> x = Noise(300, 7);
  Filtered(filter, x);
  for (const Case& c : cases) {
    if (!c.b.empty()) b = c.b;
    std::vector<float> y = x;
    EXPECT_EQ(allocation_seam::AllocationsDuring([&] {
                Set(filter, c.b, c.a);
                filter.ProcessMonoInPlace(y.data(), nullptr, 300);
              }),
              0)
        << c.b.size() << " and " << c.a.size() << " taps";
    EXPECT_EQ(y, Reference(b, c.a, x));
  }
}

// After a loud signal the recursion settles to exact zero within four seconds
// of silence (the narrow resonance needs about three to fall by 600 dB) and
// stays there, with no history left subnormal, where the plain
// recursion rings down into subnormal values and sits near 1e-44 for as long
// as the silence lasts. Every output above -300 dB is the plain recursion's.
TEST(IirFilter, SilenceAfterASignalSettlesToZero) {
  struct Case {
    const char* name;
    Taps b, a;
  };
  // Poles at 0.99, at radius 0.9995 (a 15 Hz wide resonance at 44100 Hz),
  // and the bass enhancer's second band-pass.
  const double r = 0.9995, theta = 2.0 * 3.14159265358979 * 100.0 / 44100.0;
  const Case cases[] = {
      {"one pole", {0.01f}, {1.0f, -0.99f}},
      {"narrow resonance", {0.0005f, 0.0f, -0.0005f}, {1.0f, float(-2.0 * r * std::cos(theta)), float(r * r)}},
      {"band-pass", {0.00379780191f, 0.0f, -0.00379780191f}, {1.0f, -1.99344516f, 0.993609071f}},
  };
  const int64_t loud = 22050, silence = 20 * 44100;
  std::vector<float> x = Noise(size_t(loud), 8);
  x.resize(size_t(loud + silence), 0.0f);
  for (const Case& c : cases) {
    IirFilter filter;
    Set(filter, c.b, c.a);
    const std::vector<float> y = Filtered(filter, x);
    EXPECT_LE(module_test::FramesUntilSilent(y, loud), 4 * 44100) << c.name << ": last sample " << y.back();
    EXPECT_EQ(module_test::SubnormalCount(filter.denominatorHistory, filter.denominatorLength), 0) << c.name;
    EXPECT_EQ(module_test::SubnormalCount(filter.numeratorHistory, filter.numeratorLength), 0) << c.name;
    const std::vector<float> plain = Reference(c.b, c.a, x);
    int64_t compared = 0;
    for (size_t n = 0; n < y.size(); ++n) {
      if (std::fabs(plain[n]) < 1e-15f) continue;
      ++compared;
      ASSERT_EQ(y[n], plain[n]) << c.name << ", sample " << n;
    }
    EXPECT_GT(compared, loud) << c.name;
  }
}

// An infinite or NaN input sample passes as the recursion makes it, for as
// many samples as the numerator holds it, but leaves no trace in the
// recursion: the output is finite again after them and then follows the
// same filter started from silence on what comes after.
TEST(IirFilter, NonFiniteInputNeverPoisonsTheRecursion) {
  const Taps b = {0.0005f, 0.0f, -0.0005f};
  const Taps a = {1.0f, -1.99f, 0.9905f};
  for (float bad : {INFINITY, -INFINITY, NAN}) {
    IirFilter filter;
    Set(filter, b, a);
    std::vector<float> x = Noise(20000, 9);
    x[5000] = bad;
    const std::vector<float> y = Filtered(filter, x);
    EXPECT_EQ(module_test::FramesUntilFinite(y, 5000), 3) << bad << ": the sample and the numerator's two after it";
    EXPECT_EQ(module_test::FramesUntilFinite(y, 0), 5003) << bad;
    for (const float* h : {filter.denominatorHistory, filter.numeratorHistory}) {
      for (int32_t i = 0; i < 3; ++i) EXPECT_TRUE(std::isfinite(h[i])) << bad;
    }
    float largest = 0.0f;
    for (size_t n = 5003; n < y.size(); ++n) largest = std::max(largest, std::fabs(y[n]));
    EXPECT_LT(largest, 1.0f) << bad;
  }
}

TEST(IirFilter, UpdateTakesOverOnce) {
  IirFilter filter;
  EXPECT_EQ(filter.UpdateTree(), 0);
  Set(filter, {1.0f, 1.0f}, {1.0f, 0.5f});
  EXPECT_EQ(filter.Update(), 1);
  EXPECT_EQ(filter.numeratorLength, 2);
  EXPECT_EQ(filter.numeratorHistory, filter.numeratorTaps.Data() + 2);
  EXPECT_EQ(filter.denominatorHistory, filter.denominatorTaps.Data() + 2);
  EXPECT_EQ(filter.Update(), 0);
}

TEST(IirFilter, PlanarCallsAreNotSupported) {
  IirFilter filter;
  Set(filter, {2.0f}, {});
  float samples[4] = {1, 2, 3, 4};
  float* channels[1] = {samples};
  EXPECT_EQ(filter.Process(channels, channels, 4), 0);
  EXPECT_EQ(filter.ProcessInPlace(channels, 4), 0);
  EXPECT_EQ(samples[3], 4.0f);
}

TEST(IirFilter, AllocationFailuresStopProcessing) {
  // Staging the numerator and the denominator, then preparing them, in turn.
  for (int64_t allowed : {0, 1, 2, 3}) {
    allocation_seam::Scope failing(allowed);
    IirFilter filter;
    Set(filter, {0.5f, 0.5f}, {1.0f, -0.5f});
    std::vector<float> y(16, 7.0f);
    std::vector<float> x(16, 1.0f);
    EXPECT_EQ(filter.ProcessMono(x.data(), y.data(), 16), 0) << allowed;
    EXPECT_EQ(filter.ProcessMonoInPlace(x.data(), nullptr, 16), 0) << allowed;
    EXPECT_EQ(filter.constructionError, -1) << allowed;
    EXPECT_EQ(y, std::vector<float>(16, 7.0f)) << allowed;
    EXPECT_EQ(x, std::vector<float>(16, 1.0f)) << allowed;
  }
  allocation_seam::Scope enough(4);
  IirFilter filter;
  Set(filter, {0.5f, 0.5f}, {1.0f, -0.5f});
  std::vector<float> x(16, 1.0f);
  EXPECT_EQ(filter.ProcessMonoInPlace(x.data(), nullptr, 16), 16);
  EXPECT_EQ(filter.constructionError, 0);
}

}  // namespace
