/*
 * Checks a look-ahead limiter through its public fields and its output. Samples wait in one ring
 * per channel while an envelope follows the held peak common to the channels, and they leave
 * GetLookaheadSamples() frames later scaled by threshold / envelope. The tests run Planar buffers
 * through Process or ProcessInPlace and compare the result with the delayed input, or with
 * AttackBound where peaks may pass the ceiling slightly. Envelope and rings carry over between
 * calls until a setter marks a change. Where a test sets both, SetFormat comes before
 * SetLookahead, because a rate change keeps the delay in samples.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "effectlib/kzorvosurr/post/limiter.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace {

using module_test::FloatFormat;
using module_test::Planar;

// The most the output can exceed the ceiling when the envelope starts at the
// ceiling and follows each peak with the attack factor from its arrival to
// its departure, lookahead + 1 steps.
double AttackBound(const Limiter& limiter) {
  const double k = limiter.attack.coefficient;
  // From threshold T, n steps towards a peak P bring the envelope to P + (T - P) * k^n, which is
  // at least P * (1 - k^n), so P * T / envelope cannot pass this value. With the defaults k^45 is
  // about 0.0091 and the bound about 1.0092; with k = 0 it is the threshold itself.
  return limiter.threshold / (1.0 - std::pow(k, limiter.lookaheadSamples + 1));
}

bool AllFinite(const Planar& p) {
  for (const auto& ch : p.data) {
    for (float v : ch) {
      if (!std::isfinite(v)) return false;
    }
  }
  return true;
}

float LargestMagnitude(const Planar& p) {
  float largest = 0.0f;
  for (const auto& ch : p.data) {
    // std::max keeps its first argument when the second is NaN, so a NaN sample goes unseen here;
    // tests that may meet one also call AllFinite.
    for (float v : ch) largest = std::max(largest, std::fabs(v));
  }
  return largest;
}

TEST(Limiter, ConstructionDefaults) {
  Limiter lim;
  EXPECT_EQ(lim.constructionError, 0);
  EXPECT_EQ(lim.GetThreshold(), -1.0f);
  // The tests that never call SetThreshold rely on this linear ceiling of 1.0.
  EXPECT_EQ(lim.threshold, 1.0f);
  EXPECT_EQ(lim.GetLookaheadSamples(), 44);
  EXPECT_EQ(lim.GetLookahead(), 1.0f);
  EXPECT_EQ(lim.GetRelease(), 10.0f);
  EXPECT_EQ(lim.GetSampleRate(), 44100.0f);
  EXPECT_NEAR(lim.attack.coefficient, 0.900842, 1e-6);
  EXPECT_NEAR(lim.release.coefficient, 0.989612, 1e-6);
  // Construction leaves a change pending, so the first Update has work to do although no setter
  // ran.
  EXPECT_EQ(lim.dirtyFlags, Limiter::LookaheadChanged);
  EXPECT_EQ(lim.rings[0].Size(), Limiter::RingSize);
  EXPECT_EQ(lim.rings[1].Size(), Limiter::RingSize);
  EXPECT_TRUE(lim.rings[2].Empty());
}

// Both channels stay below the ceiling (at most 0.9 and 0.299), so the gain must be exactly 1 and
// the samples can be compared without a tolerance. The first 44 frames are the zeros the rings
// start with.
TEST(Limiter, QuietInputLeavesExactlyDelayed) {
  Limiter lim;
  const int32_t n = 300;
  Planar in(2, n);
  for (int32_t i = 0; i < n; ++i) {
    in.data[0][i] = 0.9f * std::sin(0.1f * i);
    in.data[1][i] = 0.001f * i;
  }
  // The fill of 7 would show up in any output frame that Process left unwritten.
  Planar out(2, n, 7.0f);
  // Split calls: the ring carries over.
  std::vector<float*> in2 = in.At(100), out2 = out.At(100);
  ASSERT_EQ(lim.Process(in.channels(), out.channels(), 100), 100);
  ASSERT_EQ(lim.Process(in2.data(), out2.data(), n - 100), n - 100);
  for (int32_t ch = 0; ch < 2; ++ch) {
    for (int32_t i = 0; i < 44; ++i) EXPECT_EQ(out.data[ch][i], 0.0f);
    for (int32_t i = 44; i < n; ++i) EXPECT_EQ(out.data[ch][i], in.data[ch][i - 44]) << i;
  }
}

TEST(Limiter, SustainedOverloadSettlesAtTheCeiling) {
  Limiter lim;
  const int32_t n = 3000;
  Planar buf(2, n, 2.0f);
  // A single frame first, so that one envelope step can be checked by itself: from 1 towards 2
  // with factor 0.900842 gives about 1.0992.
  lim.ProcessInPlace(buf.channels(), 1);
  EXPECT_FLOAT_EQ(lim.envelope, 2.0f + (1.0f - 2.0f) * lim.attack.coefficient);
  lim.ProcessInPlace(buf.At(1).data(), n - 1);
  EXPECT_EQ(buf.data[0][43], 0.0f);
  // Frame 0 leaves here after 45 envelope steps. The envelope is then about 2 - 0.0091 = 1.9909,
  // so 2.0 leaves at about 1.0046, a little above the ceiling but within the bound.
  EXPECT_GT(buf.data[0][44], 1.0f);
  EXPECT_LE(buf.data[0][44], AttackBound(lim));
  EXPECT_NEAR(buf.data[0][n - 1], 1.0f, 1e-6);
  EXPECT_NEAR(buf.data[1][n - 1], 1.0f, 1e-6);
}

// Isolated and close peaks: each leaves no higher than the attack allows.
// Taking only the current frame's peak when a hold expires would forget the
// second peak of the pair while it is still in the delay line and let it out
// at about 1.49.
TEST(Limiter, PeaksStayWithinTheAttackBound) {
  struct Fixture {
    const char* name;
    std::vector<std::pair<int32_t, float>> peaks;
  };
  // The first peak enters at frame 100 and leaves at 144. A second one at 143 therefore arrives
  // while the first is still delayed, and one at 144 arrives in the very frame the first leaves,
  // which are the two sides of the hold's end.
  const Fixture fixtures[] = {
      {"single", {{100, 10.0f}}},
      {"pair 43 apart", {{100, 10.0f}, {143, 9.9f}}},
      {"pair 44 apart", {{100, 10.0f}, {144, 9.9f}}},
      {"rising pair", {{100, 5.0f}, {120, 10.0f}}},
      {"train", {{100, 10.0f}, {130, 9.0f}, {160, 8.0f}, {190, 7.0f}, {220, 6.0f}}},
  };
  for (const Fixture& f : fixtures) {
    Limiter lim;
    Planar buf(2, 600);
    for (auto [at, value] : f.peaks) buf.data[0][at] = value;
    lim.ProcessInPlace(buf.channels(), 600);
    const double bound = AttackBound(lim);
    // Pins the bound itself, so that a slower attack factor cannot loosen the check that follows.
    EXPECT_LT(bound, 1.0092);
    EXPECT_LE(LargestMagnitude(buf), bound) << f.name;
    // Limited to the ceiling, not far below it.
    EXPECT_GT(LargestMagnitude(buf), 1.0f) << f.name;
  }
}

TEST(Limiter, RandomBurstsStayWithinTheAttackBound) {
  std::mt19937 rng(7);
  std::normal_distribution<float> noise(0.0f, 1.0f);
  std::uniform_real_distribution<float> level(0.1f, 30.0f);
  // The delays run from 0 samples through 1 (0.03 ms) up to the longest, 1023, so the bursts of
  // 256 frames are longer than some look-aheads and shorter than others.
  for (float ms : {0.0f, 0.03f, 1.0f, 4.5f, 23.2f}) {
    for (uint32_t rate : {44100u, 48000u}) {
      Limiter lim;
      const WAVEFORMATEXTENSIBLE f = FloatFormat(2, rate);
      ASSERT_EQ(lim.SetFormat(&f), 0);
      // Must follow SetFormat: the delay is computed from the rate in force at this call, and a
      // later rate change would not rescale it.
      lim.SetLookahead(ms);
      const int32_t n = 8192;
      Planar buf(2, n);
      for (int32_t i = 0; i < n; i += 256) {
        const float gain = level(rng);
        for (int32_t j = i; j < i + 256; ++j) {
          buf.data[0][j] = gain * noise(rng);
          buf.data[1][j] = gain * noise(rng);
        }
      }
      lim.ProcessInPlace(buf.channels(), n);
      EXPECT_LE(LargestMagnitude(buf), AttackBound(lim) * (1.0 + 1e-6))
          << ms << " ms at " << rate << " Hz";
    }
  }
}

TEST(Limiter, InPlaceEqualsOutOfPlace) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> sample(-4.0f, 4.0f);
  Planar in(2, 2000);
  for (auto& ch : in.data) {
    for (float& v : ch) v = sample(rng);
  }
  Planar copy = in;
  Planar out(2, 2000);
  // Two fresh limiters, because the envelope and rings left by one run would alter the next.
  Limiter a, b;
  a.Process(in.channels(), out.channels(), 2000);
  b.ProcessInPlace(copy.channels(), 2000);
  EXPECT_EQ(out.data, copy.data);
}

TEST(Limiter, LookaheadIsClampedToWhatTheRingDelays) {
  struct Case {
    float ms;
    int32_t samples;
  };
  // The product of ms and 44.1 is truncated: 23.19 ms is 1022.7 samples and gives 1022, while 23.2
  // ms is 1023.1 and gives 1023. The 1e9 ms case comes to 4.41e10 samples, more than an int32_t
  // holds, so the limit has to apply before the conversion to an integer.
  const Case cases[] = {{0.0f, 0},     {1.0f, 44},     {-5.0f, 0},     {23.19f, 1022},
                        {23.2f, 1023}, {30.0f, 1023}, {1e9f, 1023}, {NAN, 0}};
  for (const Case& c : cases) {
    Limiter lim;
    lim.SetLookahead(c.ms);
    EXPECT_EQ(lim.GetLookaheadSamples(), c.samples) << c.ms;
  }
}

// A look-ahead below 0 or NaN is 0 in both its parts: no delay and an
// attack time of 0, whose factor is 0, so loud noise leaves at the ceiling.
// A look-ahead beyond the ring takes the time of the longest delay with it.
// (-1 ms used to keep -1 ms as the attack time: a factor of 1.11 that took
// loud noise to 162; NaN made every output NaN.)
TEST(Limiter, LookaheadTimeIsClampedWithTheDelay) {
  struct Case {
    float ms;
    float time;
  };
  // Within the range the time is kept as given and not rounded to whole samples: 0.5 ms stays 0.5
  // although its delay is 22 samples, or 0.4989 ms. Only beyond the ring does it become 1023 /
  // 44.1, about 23.197 ms.
  const Case cases[] = {{-1.0f, 0.0f},   {-1000.0f, 0.0f}, {-INFINITY, 0.0f}, {NAN, 0.0f},
                        {0.5f, 0.5f},    {23.0f, 23.0f},   {30.0f, 1023.0f / 44.1f}, {INFINITY, 1023.0f / 44.1f}};
  for (const Case& c : cases) {
    Limiter lim;
    const WAVEFORMATEXTENSIBLE f = FloatFormat(2, 44100);
    ASSERT_EQ(lim.SetFormat(&f), 0);
    lim.SetLookahead(c.ms);
    EXPECT_NEAR(lim.GetLookahead(), c.time, 1e-4f) << c.ms;
    EXPECT_TRUE(std::isfinite(lim.attack.coefficient)) << c.ms;
    EXPECT_LT(lim.attack.coefficient, 1.0f) << c.ms;
    Planar buf = module_test::NoisePlanar(2, 44100, 20.0f, 16);
    lim.ProcessInPlace(buf.channels(), 44100);
    const float largest = LargestMagnitude(buf);
    EXPECT_TRUE(AllFinite(buf)) << c.ms;
    EXPECT_LE(largest, AttackBound(lim) * 1.0001) << c.ms;
    // With a factor of 0 the envelope equals the peak in the frame it arrives, so no tolerance is
    // needed.
    if (c.time == 0.0f) {
      EXPECT_LE(largest, lim.threshold) << c.ms;
    }
  }
}

// Release times below 0 or NaN give the factor of 0 ms, so the envelope
// stays between the held peak and what it was: no release factor above 1
// makes it run away.
TEST(Limiter, ReleaseBelowZeroOrNanIsStable) {
  for (float ms : {-1.0f, -0.01f, -INFINITY, NAN}) {
    Limiter lim;
    const WAVEFORMATEXTENSIBLE f = FloatFormat(2, 44100);
    ASSERT_EQ(lim.SetFormat(&f), 0);
    lim.SetRelease(ms);
    EXPECT_EQ(lim.release.coefficient, 0.0f) << ms;
    Planar buf = module_test::NoisePlanar(2, 44100, 20.0f, 17);
    for (int32_t i = 0; i < 44100; i += 3000) buf.data[0][size_t(i)] = 200.0f;  // bursts to fall from
    lim.ProcessInPlace(buf.channels(), 44100);
    const float largest = LargestMagnitude(buf);
    EXPECT_TRUE(AllFinite(buf)) << ms;
    EXPECT_LE(largest, AttackBound(lim) * 1.0001) << ms;
  }
}

TEST(Limiter, DelayEqualsTheLookahead) {
  for (float ms : {0.0f, 0.5f, 23.2f, 40.0f}) {
    Limiter lim;
    lim.SetLookahead(ms);
    const int32_t delay = lim.GetLookaheadSamples();
    // Long enough for the later impulse to leave even at the longest delay: 1500 + 1023 = 2523.
    const int32_t n = 2600;
    Planar in(2, n);
    in.data[0][10] = 0.5f;
    in.data[1][1500] = -0.25f;
    Planar out(2, n);
    lim.Process(in.channels(), out.channels(), n);
    for (int32_t i = 0; i < n; ++i) {
      EXPECT_EQ(out.data[0][i], i == 10 + delay ? 0.5f : 0.0f) << ms << " ms, frame " << i;
      EXPECT_EQ(out.data[1][i], i == 1500 + delay ? -0.25f : 0.0f) << ms << " ms, frame " << i;
    }
  }
}

TEST(Limiter, EveryChangeRestartsWithEmptyRings) {
  using Change = void (*)(Limiter&);
  // Each setter gets a value that leaves the processing as it was (0 dB is the linear 1.0 already
  // in use), so the restart must come from the call itself and not from a difference in value.
  const Change changes[] = {
      [](Limiter& l) { l.SetSampleRate(44100.0f); },
      [](Limiter& l) { l.SetThreshold(0.0f); },
      [](Limiter& l) { l.SetLookahead(1.0f); },
      [](Limiter& l) { l.SetRelease(10.0f); },
  };
  for (Change change : changes) {
    Limiter lim;
    Planar loud(2, 200, 3.0f);
    lim.ProcessInPlace(loud.channels(), 200);
    EXPECT_GT(lim.envelope, 2.0f);
    change(lim);
    EXPECT_EQ(lim.UpdateTree(), 1);
    EXPECT_EQ(lim.envelope, lim.threshold);
    EXPECT_EQ(lim.heldPeak, lim.threshold);
    EXPECT_EQ(lim.writeIndex, 0);
    EXPECT_EQ(lim.holdCount, 0);
    Planar quiet(2, 60, 0.5f);
    lim.ProcessInPlace(quiet.channels(), 60);
    // Zeros here show that nothing of the loud signal is left in the ring, and the exact 0.5 after
    // them that the envelope no longer holds the gain down.
    for (int32_t i = 0; i < 44; ++i) EXPECT_EQ(quiet.data[0][i], 0.0f);
    EXPECT_EQ(quiet.data[0][44], 0.5f);
  }
  Limiter idle;
  // Takes over the change pending since construction, so that the second call finds none.
  idle.Update();
  EXPECT_EQ(idle.Update(), 0);
}

TEST(Limiter, ThresholdSetsTheLinearCeiling) {
  Limiter lim;
  lim.SetThreshold(-6.0f);
  EXPECT_EQ(lim.GetThreshold(), -6.0f);
  EXPECT_NEAR(lim.threshold, std::pow(10.0, -6.0 / 20.0), 1e-7);
  Planar buf(1, 4000, 0.9f);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(1, 44100);
  // The buffer has one channel and a new limiter expects two, so the format must be set before
  // processing. The ceiling set above has to survive it.
  ASSERT_EQ(lim.SetFormat(&f), 0);
  lim.ProcessInPlace(buf.channels(), 4000);
  EXPECT_NEAR(buf.data[0].back(), lim.threshold, 1e-6);
}

TEST(Limiter, RateChangeKeepsTheLookaheadInSamples) {
  Limiter lim;
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2, 48000);
  EXPECT_EQ(lim.SetFormat(&f), 0);
  EXPECT_EQ(lim.GetSampleRate(), 48000.0f);
  // The delay stays at 44 samples while the attack factor is recomputed for 1 ms at 48000 Hz; only
  // the next SetLookahead turns 1 ms into 48 samples.
  EXPECT_EQ(lim.GetLookaheadSamples(), 44);
  EXPECT_NEAR(lim.attack.coefficient, 0.908518, 1e-6);
  EXPECT_NE(lim.dirtyFlags & Limiter::RateChanged, 0);
  lim.SetLookahead(1.0f);
  EXPECT_EQ(lim.GetLookaheadSamples(), 48);
}

// The gain is common to all channels, and every channel has its own ring.
TEST(Limiter, MoreThanTwoChannels) {
  for (uint16_t channels : {3, 6, 8}) {
    Limiter lim;
    const WAVEFORMATEXTENSIBLE f = FloatFormat(channels, 44100);
    ASSERT_EQ(lim.SetFormat(&f), 0) << channels;
    const int32_t n = 3000;
    Planar in(channels, n);
    // Every channel gets its own frame and level, so swapped or shared rings would show. The
    // highest level is 0.8, below the ceiling, and the impulses come out unchanged at 5 + 44 + ch.
    for (int32_t ch = 0; ch < channels; ++ch) in.data[ch][5 + ch] = 0.1f * (ch + 1);
    for (int32_t i = 1000; i < n; ++i) {
      in.data[0][i] = 0.5f;
      in.data[channels - 1][i] = 4.0f;
    }
    Planar out(channels, n);
    ASSERT_EQ(lim.Process(in.channels(), out.channels(), n), n);
    for (int32_t ch = 0; ch < channels; ++ch) {
      EXPECT_EQ(out.data[ch][49 + ch], 0.1f * (ch + 1)) << channels << " channels, channel " << ch;
    }
    // The 4.0 in the last channel sets a gain of 0.25 for all, which takes the 0.5 in channel 0 to
    // 0.125.
    EXPECT_NEAR(out.data[channels - 1][n - 1], 1.0f, 1e-6);
    EXPECT_NEAR(out.data[0][n - 1], 0.125f, 1e-6);
  }
  Limiter lim;
  const WAVEFORMATEXTENSIBLE nine = FloatFormat(9, 44100);
  // A refused format leaves the previous one in place, so the output format still has two
  // channels.
  EXPECT_EQ(lim.SetFormat(&nine), -1);
  EXPECT_EQ(lim.status, -1);
  EXPECT_EQ(lim.GetOutputFormat()->Format.nChannels, 2);
}

TEST(Limiter, FailedRingsLeaveTheBuffersAlone) {
  allocation_seam::Scope none(0);
  Limiter unbuilt;
  EXPECT_EQ(unbuilt.constructionError, -1);
  const WAVEFORMATEXTENSIBLE stereo = FloatFormat(2, 44100);
  EXPECT_EQ(unbuilt.SetFormat(&stereo), -1);

  // Rings for the two channels of the construction, none for six.
  allocation_seam::FailAfter(2);
  const int64_t refusedBefore = allocation_seam::Refusals();
  Limiter lim;
  ASSERT_EQ(lim.constructionError, 0);
  const WAVEFORMATEXTENSIBLE six = FloatFormat(6, 44100);
  EXPECT_EQ(lim.SetFormat(&six), -1);
  EXPECT_EQ(lim.constructionError, -1);
  EXPECT_EQ(lim.status, -1);
  // One refusal, not four or six: the ring setup stops at the first allocation that fails.
  EXPECT_EQ(allocation_seam::Refusals() - refusedBefore, 1);

  for (Limiter* l : {&unbuilt, &lim}) {
    // Six channels cover whichever channel count either limiter still holds.
    Planar in(6, 64, 0.5f);
    Planar out(6, 64, 7.0f);
    EXPECT_EQ(l->Process(in.channels(), out.channels(), 64), 0);
    EXPECT_EQ(out.data, Planar(6, 64, 7.0f).data);
  }
}

}  // namespace
