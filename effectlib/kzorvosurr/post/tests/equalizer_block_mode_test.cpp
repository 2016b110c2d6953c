#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effectlib/kzorvosurr/post/equalizer_channel.h"
#include "effectlib/kzorvosurr/post/tests/equalizer_test_support.h"

namespace {

using namespace eqtest;

constexpr int32_t kBlockMode = 1, kSeries = 2, kLowShelf = 4, kHighShelf = 8;

// y[n] == x[n - delay] bit for bit (x with its block offsets), zeros before.
void ExpectExactDelay(const std::vector<float>& y, const std::vector<float>& x, int64_t delay) {
  const std::vector<float> in = WithBlockOffsets(x);
  for (size_t n = 0; n < y.size(); ++n) {
    const float expect = int64_t(n) < delay ? 0.0f : in[n - size_t(delay)];
    ASSERT_EQ(y[n], expect) << "sample " << n << ", delay " << delay;
  }
}

struct DelayCase {
  int32_t bands, flags;
  int64_t delay;
};

// At 0 dB every section's gains are 0: the parallel form is its dry path,
// 1280 samples late; in the series form each active section passes the
// signal through both passes and adds 1280 samples.
TEST(EqualizerBlockMode, ZeroDecibelsIsAnExactDelay) {
  const DelayCase cases[] = {
      {5, 0, 1280},
      {5, kLowShelf | kHighShelf, 1280},
      {15, kLowShelf, 1280},
      {5, kSeries, 5 * 1280},
      {5, kSeries | kLowShelf | kHighShelf, 7 * 1280},
      {1, kSeries | kHighShelf, 2 * 1280},
  };
  const std::vector<float> x = Noise(48 * kBlock, 11);
  for (const DelayCase& c : cases) {
    EqualizerChannel ch(kRate, c.bands * 16 + kBlockMode + c.flags);
    ExpectExactDelay(RunThrough(ch, x), x, c.delay);
  }
}

// A switched-off band costs nothing in either form.
TEST(EqualizerBlockMode, BandsSwitchedOffAreSkipped) {
  const std::vector<float> x = Noise(40 * kBlock);
  EqualizerChannel ch(kRate, 5 * 16 + kBlockMode + kSeries);
  ch.bandOn[1] = ch.bandOn[3] = 0;
  ExpectExactDelay(RunThrough(ch, x), x, 3 * 1280);
}

// The sections' designs must not drop what their accumulators carry: in the
// series form those hold the whole signal in flight.
TEST(EqualizerBlockMode, RedesignInTheSeriesFormKeepsTheSignal) {
  const std::vector<float> x = Noise(64 * kBlock);
  EqualizerChannel ch(kRate, 5 * 16 + kBlockMode + kSeries + kLowShelf + kHighShelf);
  std::vector<float> in = x, y(x.size());
  for (size_t p = 0; p < x.size(); p += kBlock) {
    if (p == 40 * kBlock) ch.pending = EqualizerChannel::PendingAll;
    ch.RunChannel(&in[p], &y[p]);
  }
  ExpectExactDelay(y, x, 7 * 1280);
}

// One band, 1 kHz, Q 5, +6 dB, parallel: at its centre the zero-phase
// response is the set gain with no phase at all, so a steady sine leaves as
// the gain times the input 1280 samples earlier.
TEST(EqualizerBlockMode, BandAtItsCentreIsGainTimesTheDelayedInput) {
  for (int32_t form : {0, kSeries}) {
    EqualizerChannel ch(kRate, 16 + kBlockMode + form);
    SetBand(ch, 0, 1000, 6.0f, 5.0f);
    const std::vector<float> x = Sine(1000, 64 * kBlock);
    const std::vector<float> y = RunThrough(ch, x);
    const double G = std::pow(10.0, 6.0 / 20.0);
    EXPECT_NEAR(Decibels(SineAmplitude(y, 1000, 8192, 16384)), 6.0, 0.005) << form;
    double worst = 0;
    for (size_t n = 8192; n < y.size(); ++n) worst = std::max(worst, std::fabs(y[n] - G * x[n - kLatency]));
    EXPECT_LT(worst, 2e-5) << form;
  }
}

// Off the centre the response is still real: an impulse leaves as a ringing
// symmetric about the delayed impulse.
TEST(EqualizerBlockMode, ImpulseResponseIsSymmetric) {
  EqualizerChannel ch(kRate, 16 + kBlockMode);
  SetBand(ch, 0, 1000, 12.0f, 5.0f);
  const int64_t at = 8 * kBlock + 100;
  const std::vector<float> y = RunThrough(ch, Impulse(24 * kBlock, at));
  const size_t peak = size_t(at + kLatency);
  EXPECT_GT(y[peak], 1.0f);  // a boost
  double largest = 0;
  for (size_t m = 1; m < 1000; ++m) {
    largest = std::max(largest, double(std::fabs(y[peak + m])));
    ASSERT_NEAR(y[peak + m], y[peak - m], 1e-6) << "offset " << m;
  }
  EXPECT_GT(largest, 1e-3);  // it does ring
}

// The ringing before an impulse reaches back to 1024 samples before the
// start of the block the impulse arrived in, and no further.
TEST(EqualizerBlockMode, RingingBeforeTheImpulseStopsAtTheTail) {
  EqualizerChannel ch(kRate, 16 + kBlockMode);
  SetBand(ch, 0, 200, 12.0f, 10.0f);
  const int64_t blockStart = 8 * kBlock, at = blockStart + 100;
  const std::vector<float> y = RunThrough(ch, Impulse(24 * kBlock, at));
  const size_t first = size_t(blockStart - 1024 + kLatency);  // earliest sample the ringing reaches
  for (size_t n = 0; n < first; ++n) ASSERT_LT(std::fabs(y[n]), 1e-9) << "sample " << n;
  EXPECT_GT(std::fabs(y[first]) + std::fabs(y[first + 1]), 1e-6);
}

TEST(EqualizerBlockMode, RefusesAnotherBlockLength) {
  EqualizerChannel ch(kRate, 5 * 16 + kBlockMode);
  ch.blockLength = 128;
  std::vector<float> x(kBlock, 0.5f), y(kBlock, -2.0f);
  EXPECT_EQ(ch.RunChannel(x.data(), y.data()), -1);
  EXPECT_EQ(y, std::vector<float>(kBlock, -2.0f));
}

// Switching a shelf off keeps its accumulator: switched on again, the old
// contents are read first.
TEST(EqualizerBlockMode, ShelfSwitchedOffKeepsItsAccumulator) {
  EqualizerChannel ch(kRate, 16 + kBlockMode + kSeries + kLowShelf);
  std::vector<float> x = Noise(4 * kBlock), y(kBlock);
  ch.RunChannel(&x[0], &y[0]);
  std::vector<float> held(ch.lowAccumulator.Data(), ch.lowAccumulator.Data() + 1280);
  ch.lowShelfOn = 0;
  ch.pending = EqualizerChannel::PendingAll;
  ch.RunChannel(&x[kBlock], &y[0]);
  EXPECT_EQ(std::vector<float>(ch.lowAccumulator.Data(), ch.lowAccumulator.Data() + 1280), held);
}

}  // namespace
