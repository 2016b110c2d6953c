/*
 * Checks the compressor's level curve, release, channel linking and change flags by running whole
 * buffers, then reading samples and state. Steady-level tests feed a constant long enough for the
 * envelope to settle and read only the last frame. The envelope carries over from one call to the
 * next, so cases that need a fresh start build their own object. A channel count other than the
 * default two needs a SetFormat before processing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effectlib/kzorvosurr/post/compressor.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace {

using module_test::FloatFormat;
using module_test::Planar;

// Takes a positive amplitude; 0 would give minus infinity and a negative value NaN.
double Db(double amplitude) { return 20.0 * std::log10(amplitude); }

TEST(Compressor, ConstructionDefaults) {
  Compressor c;
  EXPECT_EQ(c.GetThreshold(), -3.0f);
  EXPECT_EQ(c.GetRatio(), 1.0f / 6.0f);
  EXPECT_EQ(c.envelope, 1e-25f);
  EXPECT_EQ(c.timing.GetAttack(), 10.0f);
  EXPECT_EQ(c.timing.GetRelease(), 100.0f);
  EXPECT_EQ(c.timing.GetSampleRate(), 44100.0f);
  EXPECT_EQ(c.dirtyFlags, 0);
}

// Above -3 dBFS the level leaves with a slope of 1/6: out = -3 + (in + 3) / 6.
TEST(Compressor, StaticCurve) {
  struct Case {
    double inDb;
    double outDb;
  };
  const Case cases[] = {{0.0, -2.5}, {6.0, -1.5}, {12.0, -0.5}, {-1.0, -2.6666667}};
  for (const Case& c : cases) {
    Compressor comp;
    const float level = static_cast<float>(std::pow(10.0, c.inDb / 20.0));
    // 20000 frames at 44100 Hz are about 453 ms, some 45 attack times of 10 ms, so the last frame
    // shows the settled curve. For 6 dB in, the excess is 9 dB and a sixth of it, 1.5 dB, stays
    // above -3, giving -1.5 dB.
    Planar in(2, 20000, level);
    Planar out(2, 20000);
    ASSERT_EQ(comp.Process(in.channels(), out.channels(), 20000), 20000);
    EXPECT_NEAR(Db(out.data[0].back()), c.outDb, 0.005) << c.inDb;
    EXPECT_EQ(out.data[0].back(), out.data[1].back());
  }
}

TEST(Compressor, UnityBelowTheThreshold) {
  for (double inDb : {-3.01, -6.0, -40.0}) {
    Compressor comp;
    Planar in(2, 4096);
    for (int32_t i = 0; i < 4096; ++i) {
      const float v = static_cast<float>(std::pow(10.0, inDb / 20.0) * std::sin(0.05 * i));
      in.data[0][i] = v;
      in.data[1][i] = -0.5f * v;
    }
    Planar out(2, 4096);
    comp.Process(in.channels(), out.channels(), 4096);
    // Exact equality needs a gain of exactly 1 here; a gain merely close to 1 would change the low
    // bits.
    EXPECT_EQ(out.data, in.data) << inDb;
  }
}

TEST(Compressor, SilenceHasNoExcess) {
  Compressor comp;
  Planar buf(2, 256);
  EXPECT_EQ(comp.ProcessInPlace(buf.channels(), 256), 256);
  EXPECT_EQ(comp.envelope, 1e-25f);
  for (const auto& ch : buf.data) {
    for (float v : ch) EXPECT_EQ(v, 0.0f);
  }
}

TEST(Compressor, ReleasesBackToExactlyUnity) {
  Compressor comp;
  Planar loud(2, 5000, 1.0f);
  comp.ProcessInPlace(loud.channels(), 5000);
  // The envelope holds the excess over the threshold in dB: 0 dBFS against -3 dBFS settles at 3.
  EXPECT_NEAR(comp.envelope, 3.0f, 1e-3);

  // About 4.5 s, or 45 release times of 100 ms. That shrinks 3 dB of excess to less than 1e-19 dB,
  // where the gain rounds to exactly 1.
  const int32_t quiet = 200000;
  Planar in(2, quiet, 0.1f);
  Planar out(2, quiet);
  comp.Process(in.channels(), out.channels(), quiet);
  EXPECT_LT(out.data[0][0], 0.1f);                // still reduced just after the loud part
  EXPECT_GT(out.data[0][quiet / 100], out.data[0][0]);  // released gradually
  EXPECT_EQ(out.data[0].back(), 0.1f);
}

TEST(Compressor, TheLoudestChannelSetsTheGainOfTheFrame) {
  Compressor comp;
  Planar in(3, 8000);
  for (int32_t i = 0; i < 8000; ++i) {
    in.data[0][i] = 0.25f;
    in.data[1][i] = 0.0f;
    // The alternating sign makes the detector go by magnitude. The excess is 6 + 3 = 9 dB, of
    // which 5/6, or 7.5 dB, is taken off.
    in.data[2][i] = i % 2 ? 1.99526231f : -1.99526231f;  // +6 dBFS
  }
  const WAVEFORMATEXTENSIBLE f = FloatFormat(3, 44100);
  ASSERT_EQ(comp.SetFormat(&f), 0);
  Planar out(3, 8000);
  comp.Process(in.channels(), out.channels(), 8000);
  // +6 dBFS on channel 2 pulls channel 0 down by the same 7.5 dB.
  EXPECT_NEAR(Db(out.data[0].back() / 0.25), -7.5, 0.01);
  EXPECT_NEAR(out.data[2].back() / out.data[0].back(), 1.99526231 / 0.25, 1e-4);
}

// Attack and release times below 0 or NaN give factors of 0 and the
// compressor stays finite and below its input.
TEST(Compressor, TimesBelowZeroOrNanAreStable) {
  for (float ms : {-1.0f, -50.0f, NAN}) {
    Compressor c;
    const WAVEFORMATEXTENSIBLE f = FloatFormat(2, 44100);
    ASSERT_EQ(c.SetFormat(&f), 0);
    c.timing.SetAttack(ms);
    c.timing.SetRelease(ms);
    Planar in = module_test::NoisePlanar(2, 44100, 4.0f, 18);
    for (auto& ch : in.data) {
      for (size_t i = 20000; i < 30000; ++i) ch[i] *= 0.01f;  // a quiet stretch to release into
    }
    Planar out(2, 44100);
    c.Process(in.channels(), out.channels(), 44100);
    for (size_t ch = 0; ch < 2; ++ch) {
      for (size_t i = 0; i < 44100; ++i) {
        ASSERT_TRUE(std::isfinite(out.data[ch][i])) << ms << " ms, frame " << i;
        ASSERT_LE(std::fabs(out.data[ch][i]), std::fabs(in.data[ch][i])) << ms << " ms, frame " << i;
      }
    }
    EXPECT_TRUE(std::isfinite(c.envelope)) << ms;
  }
}

TEST(Compressor, FormatAndSettersMarkChanges) {
  Compressor comp;
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2, 48000);
  EXPECT_EQ(comp.SetFormat(&f), 0);
  EXPECT_EQ(comp.status, 0);
  EXPECT_EQ(comp.timing.GetSampleRate(), 48000.0f);
  // 10 ms at 48 kHz are 480 samples, so the factor is exp(-1 / 480), about 0.99792.
  EXPECT_NEAR(comp.timing.attack.coefficient, std::exp(-1000.0 / 480000.0), 1e-7);
  EXPECT_EQ(comp.dirtyFlags, Compressor::FormatChanged);
  EXPECT_EQ(comp.Update(), 1);
  EXPECT_EQ(comp.Update(), 0);

  comp.SetThreshold(-10.0f);
  comp.SetRatio(0.5f);
  EXPECT_EQ(comp.dirtyFlags, Compressor::ThresholdChanged | Compressor::RatioChanged);
  EXPECT_EQ(comp.GetThreshold(), -10.0f);
  EXPECT_EQ(comp.GetRatio(), 0.5f);
  // The count is per module, not per flag: two pending flags still return 1.
  EXPECT_EQ(comp.UpdateTree(), 1);
  EXPECT_EQ(comp.dirtyFlags, 0);

  // 2:1 above -10 dBFS: 0 dBFS comes out at -5.
  Planar buf(2, 20000, 1.0f);
  comp.ProcessInPlace(buf.channels(), 20000);
  EXPECT_NEAR(Db(buf.data[1].back()), -5.0, 0.005);
}

TEST(Compressor, RefusedFormatsKeepThePreviousOne) {
  Compressor comp;
  // The 48000 Hz differs from the initial 44100, so a refused format that was applied in part
  // would show in the rate.
  for (uint16_t channels : {0, 9}) {
    const WAVEFORMATEXTENSIBLE f = FloatFormat(channels, 48000);
    EXPECT_EQ(comp.SetFormat(&f), -1);
    EXPECT_EQ(comp.status, -1);
    EXPECT_EQ(comp.GetOutputFormat()->Format.nChannels, 2);
    EXPECT_EQ(comp.timing.GetSampleRate(), 44100.0f);
  }
}

}  // namespace
