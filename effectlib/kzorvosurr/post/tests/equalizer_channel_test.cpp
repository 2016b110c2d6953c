#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <vector>

#include "effectlib/kzorvosurr/post/equalizer_channel.h"
#include "effectlib/kzorvosurr/post/tests/equalizer_test_support.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace {

using namespace eqtest;

constexpr int32_t kBlockMode = 1, kSeries = 2, kLowShelf = 4, kHighShelf = 8;

constexpr int32_t kDesigns =
    EqualizerChannel::PendingLowShelf | EqualizerChannel::PendingHighShelf | EqualizerChannel::PendingBands;

int32_t Word(int32_t bands, int32_t flags) { return bands * 16 + flags; }

TEST(EqualizerChannel, ConstructionFollowsTheConfigurationWord) {
  EqualizerChannel ch(kRate, Word(10, kHighShelf | kSeries));
  EXPECT_EQ(ch.constructionError, 0);
  EXPECT_EQ(ch.pending & kDesigns, 0);  // designed at once
  EXPECT_EQ(ch.blockMode, 0);
  EXPECT_EQ(ch.cascade, 2);
  EXPECT_EQ(ch.lowShelfOn, 0);
  EXPECT_EQ(ch.highShelfOn, 1);
  EXPECT_EQ(ch.bandCount, 10);
  EXPECT_EQ(ch.sampleRate, kRate);
  EXPECT_EQ(ch.lowShelfFrequency, 80);
  EXPECT_EQ(ch.highShelfFrequency, 5300);
  const int32_t expect[10] = {650, 1800, 256, 512, 1024, 2048, 4096, 8192, 16384, kRate / 2 - 1000};
  for (int32_t j = 0; j < 10; ++j) {
    EXPECT_EQ(ch.bands[j].frequency, expect[j]) << j;
    EXPECT_EQ(ch.bands[j].gain, 0.0f);
    EXPECT_EQ(ch.bands[j].q, 1.0f);
  }
  for (int32_t j = 0; j < EqualizerChannel::MaxBands; ++j) EXPECT_EQ(ch.bandOn[j], 1);
  EXPECT_EQ(ch.blockLength, 256);
  EXPECT_EQ(ch.tailLength, 1024);
  EXPECT_EQ(ch.workLength, 1280);

  EqualizerChannel other(kRate, Word(5, kBlockMode | kLowShelf));
  EXPECT_EQ(other.blockMode, 1);
  EXPECT_EQ(other.cascade, 0);
  EXPECT_EQ(other.lowShelfOn, 1);
  EXPECT_EQ(other.highShelfOn, 0);
  EXPECT_EQ(other.bandCount, 5);
}

TEST(EqualizerChannel, AddsTheOffsetInTheCallersBuffer) {
  EqualizerChannel ch(kRate, Word(5, 0));
  std::vector<float> x(kBlock, 0.0f), y(kBlock);
  ch.RunChannel(x.data(), y.data());
  EXPECT_EQ(x[0], 1e-12f);
  EXPECT_EQ(x[1], 0.0f);
  EXPECT_EQ(y[0], 1e-12f);
}

// Every forward gain is 0 at 0 dB, so the sample-by-sample forms return the
// input exactly.
TEST(EqualizerChannel, SampleModeAtZeroDecibelsIsTransparent) {
  for (int32_t flags : {0, kSeries, kLowShelf | kHighShelf, kSeries | kLowShelf | kHighShelf}) {
    EqualizerChannel ch(kRate, Word(15, flags));
    const std::vector<float> x = Noise(8 * kBlock, 3);
    const std::vector<float> y = RunThrough(ch, x);
    EXPECT_EQ(y, WithBlockOffsets(x)) << "flags " << flags;
  }
}

// Subnormal values left in a channel after a signal: its output block, the
// sections' states, the accumulators, the dry delay and, in block mode, the
// reverse-pass scratch (which sample mode leaves as it was allocated).
int64_t SubnormalsOf(const EqualizerChannel& ch, const std::vector<float>& y) {
  int64_t found = module_test::SubnormalCount(y.data(), int64_t(y.size()));
  const float states[] = {ch.lowY1, ch.lowX1, ch.highY1, ch.highX1};
  found += module_test::SubnormalCount(states, 4);
  for (int32_t j = 0; j < ch.bandCount; ++j) {
    const EqualizerBand& b = ch.bands[j];
    const float band[] = {b.y1, b.y2, b.x1, b.x2};
    found += module_test::SubnormalCount(band, 4);
  }
  for (const SampleArray* a : {&ch.dryDelay, &ch.lowAccumulator, &ch.highAccumulator, &ch.bandAccumulators}) {
    found += module_test::SubnormalCount(a->Data(), a->Size());
  }
  if (ch.blockMode != 0) found += module_test::SubnormalCount(ch.work.Data(), ch.work.Size());
  return found;
}

// The 1e-12 added to each block keeps the silence after a signal from
// reaching zero, by design; but no output sample and no state may be left
// subnormal at any block end, in any mode or form. (A band at 8500 Hz with
// Q 2 used to sit at 1.4e-45 at every block end in sample mode.)
TEST(EqualizerChannel, SilenceAfterASignalLeavesNothingSubnormal) {
  const int32_t frequencies[] = {8500, 60, 1000, 3500, 16000};
  for (int32_t form : {0, kSeries, kBlockMode, kBlockMode | kSeries}) {
    EqualizerChannel ch(kRate, Word(5, form | kLowShelf | kHighShelf));
    for (int32_t j = 0; j < 5; ++j) SetBand(ch, j, frequencies[j], j == 0 ? 6.0f : -4.0f + 3.0f * float(j), j == 0 ? 2.0f : 1.5f);
    ch.lowShelfFrequency = 200;
    ch.highShelfFrequency = 9000;
    ch.lowShelfGain = 5.0f;
    ch.highShelfGain = -7.0f;
    ch.pending = EqualizerChannel::PendingAll;
    const std::vector<float> loud = Noise(40 * kBlock, 13);
    std::vector<float> x(kBlock), y(kBlock);
    int64_t blocks = 0, worst = 0;
    for (int32_t b = 0; b < 40 + 30 * kRate / kBlock; ++b) {
      if (b < 40) {
        std::copy(loud.begin() + b * kBlock, loud.begin() + (b + 1) * kBlock, x.begin());
      } else {
        std::fill(x.begin(), x.end(), 0.0f);
      }
      ch.RunChannel(x.data(), y.data());
      const int64_t found = SubnormalsOf(ch, y);
      if (found > 0) ++blocks;
      worst = std::max(worst, found);
    }
    EXPECT_EQ(blocks, 0) << "form " << form << ": blocks with subnormal values (at most " << worst << " in one)";
  }
}

// An infinite or NaN input sample passes, but no section keeps it: in every
// mode and form the one output sample it lands on, after the channel's
// latency (1280 samples in block mode, 1280 per section in its series form),
// is the only one that is not finite, and every state is finite.
TEST(EqualizerChannel, NonFiniteInputNeverPoisonsTheSections) {
  for (int32_t form : {0, kSeries, kBlockMode, kBlockMode | kSeries}) {
    for (float bad : {INFINITY, -INFINITY, NAN}) {
      EqualizerChannel ch(kRate, Word(3, form | kLowShelf | kHighShelf));
      for (int32_t j = 0; j < 3; ++j) SetBand(ch, j, 500 * (j + 1), 6.0f, 2.0f);
      ch.lowShelfGain = 4.0f;
      ch.highShelfGain = -5.0f;
      ch.pending = EqualizerChannel::PendingAll;
      const int64_t at = 10 * kBlock + 7;
      std::vector<float> x = Noise(80 * kBlock, 17);
      x[size_t(at)] = bad;
      const std::vector<float> y = RunThrough(ch, x);
      const int64_t delay = (form & kBlockMode) == 0 ? 0 : (form & kSeries) == 0 ? kLatency : 5 * kLatency;
      std::vector<int64_t> nonFinite;
      for (size_t n = 0; n < y.size(); ++n) {
        if (!std::isfinite(y[n])) nonFinite.push_back(int64_t(n));
      }
      EXPECT_EQ(nonFinite, std::vector<int64_t>{at + delay}) << "form " << form << ", " << bad;
      const float states[] = {ch.lowY1, ch.lowX1, ch.highY1, ch.highX1};
      for (float v : states) EXPECT_TRUE(std::isfinite(v)) << "form " << form << ", " << bad;
      for (int32_t j = 0; j < 3; ++j) {
        EXPECT_TRUE(std::isfinite(ch.bands[j].y1) && std::isfinite(ch.bands[j].y2)) << "form " << form << ", " << bad;
      }
    }
  }
}

TEST(EqualizerChannel, FailedAllocationsLeaveTheBlockUnwritten) {
  for (int64_t successes = 0; successes < 6; ++successes) {
    std::unique_ptr<EqualizerChannel> ch;
    {
      allocation_seam::Scope scope(successes);
      ch = std::make_unique<EqualizerChannel>(kRate, Word(5, kBlockMode | kLowShelf | kHighShelf));
    }
    EXPECT_EQ(ch->constructionError, -1) << successes;
    std::vector<float> x(kBlock, 0.25f), y(kBlock, -3.0f);
    EXPECT_EQ(ch->RunChannel(x.data(), y.data()), 0);
    EXPECT_EQ(x, std::vector<float>(kBlock, 0.25f));
    EXPECT_EQ(y, std::vector<float>(kBlock, -3.0f));
  }
}

// Poles strictly inside the unit circle, from the coefficients themselves.
bool StableBand(const EqualizerBand& b) {
  return std::isfinite(b.a) && std::isfinite(b.c1) && std::isfinite(b.k) && std::isfinite(b.b) &&
         std::fabs(double(b.a)) < 1.0 && std::fabs(double(b.c1)) < 1.0 + double(b.a);
}

// A first-order section y = k (x +- x1) - a y1 has its pole at -a. At 0 Hz
// the design puts it on the circle, where the low shelf's branch is 0 and the
// high shelf's a constant gain; everywhere else it must lie inside.
bool StableShelf(float a, float k, float b, int32_t frequency) {
  return std::isfinite(a) && std::isfinite(k) && std::isfinite(b) &&
         (std::fabs(double(a)) < 1.0 || (frequency == 0 && std::fabs(double(a)) == 1.0));
}

// The block-mode mid-gain constant of a section of `decibels`, in double.
double Kappa(double decibels, bool series) {
  if (decibels == 0.0) return 0.5;
  const double G = std::pow(10.0, decibels / (series ? 40.0 : 20.0));
  return series ? (1.0 - std::sqrt((G * G * G * G + 1.0) / 2.0)) / (1.0 - G * G)
                : (1.0 - std::sqrt((G * G + 1.0) / 2.0)) / (1.0 - G);
}

// The block-mode shelf's all-pass coefficient in double:
// (sqrt(1 - c^2) sin(omega) - (c cos(omega) + 1)) / (cos(omega) + c) with
// c = 1 - 2 kappa, evaluated as -cos((omega + phi) / 2) / cos((omega - phi) / 2),
// phi = acos(c), which is the same value without the 0/0 point.
double BlockShelfReference(int32_t frequency, double decibels, bool series) {
  const double omega = 2.0 * kPi * frequency / kRate, phi = std::acos(1.0 - 2.0 * Kappa(decibels, series));
  return -std::cos((omega + phi) / 2.0) / std::cos((omega - phi) / 2.0);
}

// The gain in dB at which the block-mode shelf of this frequency meets
// cos(omega) = -c: the point where the textbook form of its all-pass
// coefficient divides 0 by 0. NaN when no gain within 12 dB either way does.
// By bisection of the mid-gain constant, which grows with the gain.
double ZeroOverZeroGain(int32_t frequency, bool series) {
  const double target = (1.0 + std::cos(2.0 * kPi * frequency / kRate)) / 2.0;
  auto kappa = [series](double decibels) { return Kappa(decibels, series); };
  double lo = -12.0, hi = 12.0;
  if (kappa(lo) > target || kappa(hi) < target) return std::nan("");
  for (int32_t i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2.0;
    (kappa(mid) < target ? lo : hi) = mid;
  }
  return lo;
}

// Every shelf the module's limits let through, in both modes and both forms:
// low shelves from 0 to 44100 / 4 Hz, high shelves from 0 to 44100 / 2 - 1000
// Hz, on a grid of gains within 12 dB either way and, in block mode, on every
// float within 256 steps of the gain where the design's 0/0 point lies (at
// most integer frequencies a few of those floats used to give a coefficient
// of -2, 1.33, infinity or NaN). The block-mode coefficients of the grid
// also match the double-precision value of the design.
TEST(EqualizerChannel, EveryShelfSettingDesignsAStableSection) {
  const int32_t lowTop = kRate / 4, highTop = kRate / 2 - 1000;
  for (int32_t form : {0, kSeries, kBlockMode, kBlockMode | kSeries}) {
    EqualizerChannel ch(kRate, Word(1, form | kLowShelf | kHighShelf));
    const bool blockMode = (form & kBlockMode) != 0, series = (form & kSeries) != 0;
    int64_t designs = 0, unstable = 0;
    double worstDeviation = 0.0;
    std::ostringstream examples;
    auto check = [&](bool high, int32_t f, float g) {
      ++designs;
      bool stable;
      if (high) {
        ch.highShelfFrequency = f;
        ch.highShelfGain = g;
        ch.DesignHighShelf();
        stable = StableShelf(ch.highA, ch.highK, ch.highB, f);
      } else {
        ch.lowShelfFrequency = f;
        ch.lowShelfGain = g;
        ch.DesignLowShelf();
        stable = StableShelf(ch.lowA, ch.lowK, ch.lowB, f);
      }
      if (!stable && unstable++ < 4) {
        examples << (high ? " high " : " low ") << f << " Hz " << std::setprecision(9) << g << " dB a "
                 << (high ? ch.highA : ch.lowA) << ";";
      }
    };
    for (bool high : {false, true}) {
      const int32_t top = high ? highTop : lowTop;
      for (int32_t f = 0; f <= top; f = f + 3 > top && f < top ? top : f + 3) {
        for (int32_t step = -48; step <= 48; ++step) {
          const float g = 0.25f * float(step);
          check(high, f, g);
          if (blockMode) {
            const double a = high ? ch.highA : ch.lowA;
            worstDeviation = std::max(worstDeviation, std::fabs(a - BlockShelfReference(f, g, series)));
          }
        }
      }
      if (!blockMode) continue;
      for (int32_t f = 1; f <= top; ++f) {
        const double centre = ZeroOverZeroGain(f, series);
        if (std::isnan(centre)) continue;
        float g = float(centre);
        for (int32_t i = 0; i < 256; ++i) g = std::nextafter(g, -100.0f);
        for (int32_t i = 0; i < 512; ++i, g = std::nextafter(g, 100.0f)) check(high, f, g);
      }
    }
    EXPECT_EQ(unstable, 0) << "form " << form << ": " << unstable << " of " << designs << " designs;"
                           << examples.str();
    EXPECT_LT(worstDeviation, 4e-6) << "form " << form;
  }
}

// The two shelves the reviewer met, at floats where the old form of the
// coefficient gave -2 (low shelf, non-finite output from sample 256) and NaN
// (high shelf, NaN from sample 0), run in block mode: finite, and within the
// 12 dB of the gain.
TEST(EqualizerChannel, ShelvesAtTheFormerZeroOverZeroPointsRun) {
  struct Case {
    bool high;
    int32_t frequency;
    float gain;
  };
  const Case cases[] = {{false, 10012, 0x1.507a98p+2f}, {true, 9658, 0x1.d9d614p+2f}};
  for (const Case& c : cases) {
    EqualizerChannel ch(kRate, Word(1, kBlockMode | (c.high ? kHighShelf : kLowShelf)));
    ch.lowShelfFrequency = ch.highShelfFrequency = c.frequency;
    ch.lowShelfGain = ch.highShelfGain = c.gain;
    ch.pending = EqualizerChannel::PendingAll;
    const std::vector<float> y = RunThrough(ch, Noise(40 * kBlock));
    float largest = 0.0f;
    for (float v : y) {
      ASSERT_TRUE(std::isfinite(v)) << c.frequency << " Hz";
      largest = std::max(largest, std::fabs(v));
    }
    EXPECT_LT(largest, 4.0f * 0.5f * 2.0f) << c.frequency << " Hz";
    EXPECT_GT(largest, 0.4f) << c.frequency << " Hz";
  }
}

// Every band the module's limits let through, in every form: bands from
// 1 Hz to 44100 / 2 - 1000 with Q 0.5 to 10 (Q below 1 near the top used to
// put the poles outside, and so did a rounded cos at 1 Hz), gains up to 12 dB
// either way and a hair off 0 dB (where the block-mode bandwidth constant
// used to collapse to NaN). At 0 Hz a pole sits on the circle, cancelled or
// with a forward gain of 0; the impulse test below runs those.
TEST(EqualizerChannel, EveryBandSettingDesignsAStableSection) {
  std::vector<int32_t> bandFrequencies = {1, 2, 3, 5, 10, 20, 21050, 21049, 20000, 11025};
  for (double f = 30; f < 21050; f *= 1.12) bandFrequencies.push_back(int32_t(f));
  const float gains[] = {-12.0f, -6.0f, -1e-5f, -1e-6f, 1e-6f, 1e-5f, 0.01f, 6.0f, 12.0f};
  const float qs[] = {0.5f, 0.6f, 0.8f, 1.0f, 2.0f, 5.0f, 10.0f};
  for (int32_t form : {0, kBlockMode, kSeries, kBlockMode | kSeries}) {
    EqualizerChannel ch(kRate, Word(15, form));
    for (float g : gains) {
      for (float q : qs) {
        for (size_t first = 0; first < bandFrequencies.size(); first += 15) {
          for (int32_t j = 0; j < 15; ++j) {
            SetBand(ch, j, bandFrequencies[std::min(first + size_t(j), bandFrequencies.size() - 1)], g, q);
          }
          ch.DesignBands();
          for (int32_t j = 0; j < 15; ++j) {
            ASSERT_TRUE(StableBand(ch.bands[j])) << "form " << form << " f " << ch.bands[j].frequency << " g " << g
                                                 << " q " << q << " a " << ch.bands[j].a << " c1 " << ch.bands[j].c1;
          }
        }
      }
    }
  }
}

// The settings that used to diverge or turn to NaN, run: the impulse response
// stays finite and dies away (to the level of the 1e-12 block offsets).
TEST(EqualizerChannel, ImpulseResponsesDecayAtTheEdgesOfTheLimits) {
  struct Case {
    int32_t form, frequency;
    float gain, q;
  } cases[] = {
      {0, 12000, 6.0f, 0.5f},  {kBlockMode, 12000, 6.0f, 0.5f},   {0, 21050, -12.0f, 0.5f},
      {kBlockMode | kSeries, 21050, 12.0f, 0.5f}, {kBlockMode, 1, -12.0f, 1.0f}, {kBlockMode, 1000, 1e-6f, 5.0f},
      {0, 1, 12.0f, 1.0f},     {kBlockMode | kSeries, 1, 12.0f, 1.0f}, {0, 0, 12.0f, 0.5f},
      {kBlockMode, 0, -12.0f, 0.5f},
  };
  for (const Case& c : cases) {
    EqualizerChannel ch(kRate, Word(1, c.form));
    SetBand(ch, 0, c.frequency, c.gain, c.q);
    ch.lowShelfOn = ch.highShelfOn = c.frequency == 0;  // 0 Hz is a legal corner too
    ch.lowShelfFrequency = ch.highShelfFrequency = c.frequency;
    ch.lowShelfGain = ch.highShelfGain = c.gain;
    ch.pending = EqualizerChannel::PendingAll;
    const std::vector<float> y = RunThrough(ch, Impulse(1200 * kBlock, 0));  // a 1 Hz band rings for seconds
    double late = 0;
    for (size_t n = 0; n < y.size(); ++n) {
      ASSERT_TRUE(std::isfinite(y[n])) << c.frequency << " Hz, sample " << n;
      if (n >= y.size() - 8 * kBlock) late = std::max(late, double(std::fabs(y[n])));
    }
    EXPECT_LT(late, 1e-7) << "form " << c.form << ", " << c.frequency << " Hz, " << c.gain << " dB, Q " << c.q;
  }
}

// The low shelf's gain holds at DC and the high shelf's at Nyquist; each
// leaves the other end of the band alone. Block mode squares the filtered
// branch (full gain in both forms).
TEST(EqualizerChannel, ShelvesReachTheirGainsAtTheEnds) {
  const int64_t frames = 32 * kBlock;
  const std::vector<float> dc(static_cast<size_t>(frames), 0.5f);
  std::vector<float> nyquist(static_cast<size_t>(frames));
  for (int64_t n = 0; n < frames; ++n) nyquist[size_t(n)] = n % 2 ? -0.5f : 0.5f;
  for (int32_t form : {0, kSeries, kBlockMode, kBlockMode | kSeries}) {
    for (bool high : {false, true}) {
      for (float gain : {-12.0f, -3.0f, 6.0f, 12.0f}) {
        // The last sample of the steady response to a constant or to the
        // alternating signal, relative to its input.
        auto settled = [&](const std::vector<float>& x) {
          EqualizerChannel ch(kRate, Word(1, form | (high ? kHighShelf : kLowShelf)));
          ch.lowShelfFrequency = 200;
          ch.highShelfFrequency = 8000;
          ch.lowShelfGain = ch.highShelfGain = gain;
          ch.pending = EqualizerChannel::PendingAll;
          return std::fabs(double(RunThrough(ch, x).back())) / 0.5;
        };
        const double G = std::pow(10.0, gain / 20.0);
        EXPECT_NEAR(settled(dc), high ? 1.0 : G, 1e-4) << "form " << form << " high " << high << " gain " << gain;
        EXPECT_NEAR(settled(nyquist), high ? G : 1.0, 1e-4)
            << "form " << form << " high " << high << " gain " << gain;
      }
    }
  }
}

// Sample mode at the corner: the first-order sections put the low-pass half
// at (1 - j) / 2 there, so the response is |1 + (G - 1)(1 - j) / 2|.
TEST(EqualizerChannel, SampleModeShelfCornerSitsWhereItIsSet) {
  for (bool high : {false, true}) {
    const float gain = 12.0f;
    EqualizerChannel ch(kRate, Word(1, high ? kHighShelf : kLowShelf));
    const int32_t corner = high ? 6000 : 300;
    ch.lowShelfFrequency = ch.highShelfFrequency = corner;
    ch.lowShelfGain = ch.highShelfGain = gain;
    ch.pending = EqualizerChannel::PendingAll;
    const std::vector<float> y = RunThrough(ch, Sine(corner, 64 * kBlock));
    const double G = std::pow(10.0, gain / 20.0), h = (G - 1.0) / 2.0;
    EXPECT_NEAR(SineAmplitude(y, corner, 8192, 16384), std::hypot(1.0 + h, h), 2e-4) << high;
  }
}

}  // namespace
