// What the convolver renders: equality with a direct convolution, the
// responses of single channels, and the restart at a filter load.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effectlib/kzorvosurr/render/surround_convolver.h"
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"

namespace {

using namespace convolver_harness;

constexpr int32_t kBlock = 512;

// Calibrated: over several seeds the worst sample lands at 1.2e-6 to 1.5e-6
// of the RMS (float spectra, 512-point transforms, 4096-tap responses); a
// shift by one frame, a misplaced partition or a ring off by one block lands
// above 1e-2.
constexpr double kRelativeBound = 4e-6;

class DirectConvolution : public testing::TestWithParam<int32_t> {};

// Every buffer length that is a multiple of the block runs without delay;
// any other one moves the stream onto the queues, 511 frames late.
TEST_P(DirectConvolution, MatchesForEveryBufferLength) {
  const int32_t channels = GetParam();
  const FilterSet filters = RandomFilters(10 + uint32_t(channels));
  const int32_t compared = 12 * kBlock;  // beyond the 8 blocks of the full response
  const Planar input = RandomStream(channels, compared + 2 * kBlock, 20 + uint32_t(channels));
  const auto expect = Reference(input, filters, compared);

  for (int32_t chunk : {512, 1024, 480, 1000}) {
    SCOPED_TRACE(testing::Message() << channels << " channels, buffers of " << chunk);
    SurroundConvolver convolver;
    Prepare(convolver, channels, filters);
    const Planar got = Render(convolver, input, chunk);
    ASSERT_EQ(got.size(), 2u);
    const int32_t delay = chunk % kBlock == 0 ? 0 : kBlock - 1;
    for (size_t c = 0; c < 2; ++c) {
      for (int32_t k = 0; k < delay; ++k) ASSERT_EQ(got[c][size_t(k)], 0.0f) << "frame " << k;
    }
    const double error = RelativeError(got, expect, delay);
    EXPECT_LE(error, kRelativeBound);
    // A shift of one frame either way fails by orders of magnitude.
    if (delay > 0) {
      EXPECT_GT(RelativeError(got, expect, delay - 1), 1e-2);
    }
    EXPECT_GT(RelativeError(got, expect, delay + 1), 1e-2);
    RecordProperty("relative_error_" + std::to_string(channels) + "_" + std::to_string(chunk),
                   std::to_string(error));
  }
}

INSTANTIATE_TEST_SUITE_P(Channels, DirectConvolution, testing::Values(2, 6, 8));

// One input channel carrying a unit impulse in the block after the first one
// following a load; the outputs are the head responses named below over the
// first 1024 frames and the tails scaled by tailGain over the next 3072.
struct ImpulseCase {
  const char* name;
  int32_t channels;
  int32_t channel;
  float gain;
  // Head response on each side as weights of h0 .. h4.
  float left[5];
  float right[5];
  float tailGain;
};

void PrintTo(const ImpulseCase& c, std::ostream* os) { *os << c.name; }

class SingleChannel : public testing::TestWithParam<ImpulseCase> {};

TEST_P(SingleChannel, RendersItsHeadAndTailResponses) {
  const ImpulseCase& c = GetParam();
  const FilterSet filters = RandomFilters(3);
  const int32_t at = kBlock + 37;
  const Planar input = Impulse(c.channels, c.channel, 10 * kBlock, at);

  SurroundConvolver convolver;
  Prepare(convolver, c.channels, filters);
  const Planar got = Render(convolver, input, kBlock);
  ASSERT_EQ(got.size(), 2u);

  for (size_t side = 0; side < 2; ++side) {
    const float* weights = side == 0 ? c.left : c.right;
    // Calibrated: the worst sample lands near 6e-7 of the peak.
    double worst = 0.0, peak = 0.0;
    for (int32_t k = 0; k < 10 * kBlock; ++k) {
      const int32_t t = k - at;
      double expect = 0.0;
      if (t >= 0 && t < 1024) {
        for (size_t h = 0; h < 5; ++h) expect += double(weights[h]) * filters.head[h][size_t(t)];
      } else if (t >= 1024 && t < 4096) {
        expect = double(c.tailGain) * filters.tail[side][size_t(t - 1024)];
      }
      expect *= c.gain;
      peak = std::max(peak, std::abs(expect));
      worst = std::max(worst, std::abs(got[side][size_t(k)] - expect));
    }
    EXPECT_LE(worst, 2e-6 * peak) << c.name << (side == 0 ? " left" : " right");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SingleChannel,
    testing::Values(
        ImpulseCase{"stereo left", 2, 0, 2.2f, {1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, 1.0f},
        ImpulseCase{"stereo right", 2, 1, 2.2f, {0, 1, 0, 0, 0}, {1, 0, 0, 0, 0}, 1.0f},
        ImpulseCase{"5.1 centre", 6, 2, 1.5554f, {0, 0, 1, 0, 0}, {0, 0, 1, 0, 0}, 1.0f},
        ImpulseCase{"5.1 back right", 6, 5, 1.5554f, {0, 0, 0, 0, 1}, {0, 0, 0, 1, 0}, 1.0f},
        ImpulseCase{"7.1 back left", 8, 4, 1.5554f, {0, 0, 0, 0.92f, 0.392f},
                    {0, 0, 0, 0.392f, 0.92f}, 0.92f + 0.392f},
        ImpulseCase{"7.1 back right", 8, 5, 1.5554f, {0, 0, 0, 0.49f, 0.871f},
                    {0, 0, 0, 0.871f, 0.49f}, 0.49f + 0.871f},
        ImpulseCase{"7.1 side left", 8, 6, 1.5554f, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, 1.0f},
        ImpulseCase{"7.1 front right", 8, 1, 1.5554f, {0, 1, 0, 0, 0}, {1, 0, 0, 0, 0}, 1.0f}),
    [](const testing::TestParamInfo<ImpulseCase>& info) {
      std::string name = info.param.name;
      std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
      return name;
    });

// The low-frequency channel joins the front sum: the same signal on both
// front channels at half level renders to the same bits.
TEST(SurroundConvolver, LowFrequencyChannelEqualsFrontPairAtHalfLevel) {
  const FilterSet filters = RandomFilters(4);
  for (int32_t channels : {6, 8}) {
    const Planar lfe = RandomStream(1, 6 * kBlock, 5);
    Planar alone = Silence(channels, 6 * kBlock), pair = Silence(channels, 6 * kBlock);
    alone[3] = lfe[0];
    for (size_t t = 0; t < lfe[0].size(); ++t) pair[0][t] = pair[1][t] = lfe[0][t] * 0.5f;
    SurroundConvolver a, b;
    Prepare(a, channels, filters);
    Prepare(b, channels, filters);
    const Planar fromLfe = Render(a, alone, kBlock);
    EXPECT_EQ(fromLfe, Render(b, pair, kBlock)) << channels << " channels";
    EXPECT_NE(fromLfe, Silence(2, 6 * kBlock));
  }
}

// A load restarts every delay line: after the de-click window the output is
// that of a convolver that has heard nothing before; within it the output
// moves from the old stream's linear prediction to the new block.
TEST(SurroundConvolver, ReloadRestartsFromSilenceBehindTheDeclick) {
  for (int32_t channels : {2, 8}) {
    SCOPED_TRACE(testing::Message() << channels << " channels");
    const FilterSet first = RandomFilters(6), second = RandomFilters(7);
    const Planar before = RandomStream(channels, 5 * kBlock, 8);
    const Planar after = RandomStream(channels, 4 * kBlock, 9);

    SurroundConvolver running;
    Prepare(running, channels, first);
    const Planar old = Render(running, before, kBlock);
    running.LoadFilters(second.Heads(), 1024, second.Tails(), 3072);
    EXPECT_EQ(running.declickPending, 1);
    const Planar got = Render(running, after, kBlock);
    EXPECT_EQ(running.declickPending, 0);

    SurroundConvolver fresh;
    Prepare(fresh, channels, second);
    EXPECT_EQ(fresh.declickPending, 0) << "the first load has no stream to continue";
    const Planar expect = Render(fresh, after, kBlock);

    for (size_t c = 0; c < 2; ++c) {
      for (size_t k = 128; k < expect[c].size(); ++k) ASSERT_EQ(got[c][k], expect[c][k]) << "frame " << k;
      const size_t end = old[c].size();
      const float predicted = 2.0f * old[c][end - 1] - old[c][end - 2];
      const float jump = predicted - expect[c][0];
      ASSERT_GT(std::abs(jump), 1e-2f);
      EXPECT_EQ(got[c][0], predicted);
      for (size_t k = 0; k < 128; ++k) {
        const float weight = 1.0f - float(k) / 128.0f;
        EXPECT_EQ(got[c][k], expect[c][k] + weight * jump) << "frame " << k;
      }
    }
  }
}

// A prediction that is not finite (the old stream's last block was) is no
// jump at all: behind the reload the output is the new filters' own from
// its first sample.
TEST(SurroundConvolver, ReloadAfterANonFiniteBlockDeclicksNothing) {
  const FilterSet first = RandomFilters(6), second = RandomFilters(7);
  const Planar after = RandomStream(2, 4 * kBlock, 9);
  SurroundConvolver fresh;
  Prepare(fresh, 2, second);
  const Planar expect = Render(fresh, after, kBlock);
  for (float bad : {NAN, INFINITY, -INFINITY}) {
    SCOPED_TRACE(bad);
    Planar before = RandomStream(2, 3 * kBlock, 8);
    before[0][3 * kBlock - 5] = bad;
    SurroundConvolver running;
    Prepare(running, 2, first);
    const Planar old = Render(running, before, kBlock);
    ASSERT_FALSE(std::isfinite(old[0][3 * kBlock - 1]));
    running.LoadFilters(second.Heads(), 1024, second.Tails(), 3072);
    EXPECT_EQ(Render(running, after, kBlock), expect);
  }
}

// A new format starts a new stream: the load that follows it de-clicks
// from silence, whatever the stream before it ended on, exactly as after a
// silent stream (the first sample is then 0).
TEST(SurroundConvolver, ReloadAfterANewFormatDeclicksFromSilence) {
  const FilterSet first = RandomFilters(6), second = RandomFilters(7);
  for (auto [from, to] : {std::pair{2, 2}, std::pair{6, 8}}) {
    SCOPED_TRACE(testing::Message() << from << " channels, then " << to);
    const Planar after = RandomStream(to, 4 * kBlock, 9);
    SurroundConvolver silent;
    Prepare(silent, to, first);
    Render(silent, Silence(to, 2 * kBlock), kBlock);
    silent.LoadFilters(second.Heads(), 1024, second.Tails(), 3072);
    const Planar expect = Render(silent, after, kBlock);
    EXPECT_EQ(expect[0][0], 0.0f);
    EXPECT_EQ(expect[1][0], 0.0f);

    for (float scale : {1.0f, 1e6f}) {
      SCOPED_TRACE(scale);
      Planar before = RandomStream(from, 3 * kBlock, 8);
      for (auto& c : before) {
        for (float& x : c) x *= scale;
      }
      SurroundConvolver running;
      Prepare(running, from, first);
      Render(running, before, kBlock);
      const WAVEFORMATEXTENSIBLE f = FloatFormat(uint16_t(to));
      ASSERT_EQ(running.SetFormat(&f), 0);
      running.LoadFilters(second.Heads(), 1024, second.Tails(), 3072);
      EXPECT_EQ(Render(running, after, kBlock), expect);
    }
  }
}

// The length arguments change nothing: heads are 1024 taps, tails 3072.
TEST(SurroundConvolver, LoadIgnoresTheLengthArguments) {
  const FilterSet filters = RandomFilters(11);
  const Planar input = RandomStream(6, 10 * kBlock, 12);
  SurroundConvolver reference;
  Prepare(reference, 6, filters);
  const Planar expect = Render(reference, input, kBlock);
  for (auto [head, tail] : {std::pair{0, 0}, std::pair{-5, 99999}, std::pair{512, 7168}}) {
    SurroundConvolver convolver;
    const WAVEFORMATEXTENSIBLE f = FloatFormat(6);
    convolver.SetFormat(&f);
    convolver.LoadFilters(filters.Heads(), head, filters.Tails(), tail);
    EXPECT_EQ(convolver.loadedHeadLength, 1024);
    EXPECT_EQ(convolver.loadedTailLength, 3072);
    EXPECT_EQ(Render(convolver, input, kBlock), expect) << head << ", " << tail;
  }
}

}  // namespace
