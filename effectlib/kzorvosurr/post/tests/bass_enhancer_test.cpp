/*
 * Checks the bass enhancer with GoogleTest: which row of BassPresets a format and preset select,
 * what the audio path adds to the signal, and how it behaves on silence, non-finite samples,
 * unsupported formats and failed allocations. Music supplies the input, Formatted an enhancer
 * whose SetFormat has already run, and ReferenceEnhancer a double-precision version of the path to
 * compare against. Rows are indexed as rate index x 8 + preset. SetFormat only selects the rate;
 * the row is loaded by the next update, so tests that look into the core's filters first run an
 * update or a processing call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

#include "effectlib/kzorvosurr/data/bass_presets.h"
#include "effectlib/kzorvosurr/post/bass_enhancer.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace {

using module_test::FloatFormat;
using module_test::Planar;

constexpr double kPi = std::numbers::pi;

// Stereo bass-heavy test signal: two low tones and a little noise.
Planar Music(int32_t n, double fs, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> noise(-0.05f, 0.05f);
  Planar p(2, n);
  for (int32_t i = 0; i < n; ++i) {
    const double t = i / fs;
    p.data[0][i] = static_cast<float>(0.4 * std::sin(2 * kPi * 60.0 * t) + 0.1 * std::sin(2 * kPi * 440.0 * t)) +
                   noise(rng);
    p.data[1][i] = static_cast<float>(0.3 * std::sin(2 * kPi * 90.0 * t + 1.0)) + noise(rng);
  }
  return p;
}

// The enhancer's signal path in double precision, from one preset row.
class ReferenceEnhancer {
 public:
  // Keeps the pointer, not a copy, so the row must outlive the object. The filter states are
  // members and carry over from one Process call to the next.
  ReferenceEnhancer(const float* row, double fs) : row_(row), fs_(fs) {}

  void Process(const Planar& in, Planar& out) {
    // Turns a rate per millisecond into a factor per sample: a column value of 0.1 at 48000 Hz
    // gives exp(-100 / 48000), about 0.9979.
    const double rise = std::exp(row_[BassColumnRiseRate] * -1000.0 / fs_);
    const double fall = std::exp(row_[BassColumnFallRate] * -1000.0 / fs_);
    // The column is in decibels with an offset of one, so a value of 1 gives a weight of exactly
    // 1.
    const double weight = std::pow(10.0, (double(row_[BassColumnEnvelopeWeight]) - 1.0) / 20.0);
    for (size_t i = 0; i < in.data[0].size(); ++i) {
      const double mono = (double(in.data[1][i]) + in.data[0][i]) * row_[BassColumnMonoGain];
      // Two identical first-order low-passes in series; the second takes the first one's new
      // output, so the order of these two lines matters.
      lowA_ = row_[0] * mono + row_[1] * lowA_;
      lowB_ = row_[0] * lowA_ + row_[1] * lowB_;
      double sum = 0.0;
      for (int32_t n = 0; n < 3; ++n) {
        const float* band = row_ + BassColumnBandPass1 + 3 * n;
        // The three bands run in parallel on the same low-passed input. Each numerator is g, 0,
        // -g, hence the difference to the input two samples back, and the row's feedback values
        // are added, not subtracted.
        const double y = band[0] * (lowB_ - x2_[n]) + band[1] * y1_[n] + band[2] * y2_[n];
        y2_[n] = y1_[n];
        y1_[n] = y;
        sum += y;
      }
      // Runs after all bands have used the old values, and before x1_ is overwritten, so that x2_
      // holds the input of two samples ago in the next frame.
      x2_[0] = x2_[1] = x2_[2] = x1_;
      x1_ = lowB_;
      // The factor is chosen against the envelope before this sample updates it: rise while the
      // band sum is above it, fall otherwise.
      const double k = std::fabs(sum) > envelope_ ? rise : fall;
      envelope_ = k * envelope_ + (1.0 - k) * std::fabs(sum);
      // The louder the bass already is, the less is added: with weight 1, envelope 0.5 and sum 0.5
      // this gives 0.5 x 0.5 x 0.1 = 0.025, the same for both channels.
      const double add = (1.0 - weight * envelope_) * sum * 0.1;
      out.data[0][i] = static_cast<float>(in.data[0][i] + add);
      out.data[1][i] = static_cast<float>(in.data[1][i] + add);
    }
  }

 private:
  const float* row_;
  double fs_;
  double lowA_ = 0, lowB_ = 0, x1_ = 0, envelope_ = 0;
  double x2_[3] = {}, y1_[3] = {}, y2_[3] = {};
};

// Stereo at a supported rate, loaded and ready.
struct Formatted {
  explicit Formatted(uint32_t rate, uint16_t channels = 2) : format(FloatFormat(channels, rate)) {
    // The result is stored rather than checked here, so that a test can assert on it and stop.
    status = enhancer.SetFormat(&format);
  }
  BassEnhancer enhancer;
  WAVEFORMATEXTENSIBLE format;
  int32_t status;
};

TEST(BassEnhancer, ConstructionDefaults) {
  BassEnhancer e;
  EXPECT_EQ(e.presetIndex, 1);
  EXPECT_EQ(e.rateIndex, -1);
  EXPECT_EQ(e.enabled, 1);
  // -1 has every bit set, so the first Update finds each kind of change pending.
  EXPECT_EQ(e.dirtyFlags, -1);
  ASSERT_NE(e.core, nullptr);
  EXPECT_EQ(e.constructionError, 0);
  EXPECT_EQ(e.core->capacity, 512);
  EXPECT_EQ(e.core->mixGain, 0.1f);
  EXPECT_EQ(e.core->monoGain, 0.707945764f);
  // Nothing to load before a supported rate.
  EXPECT_EQ(e.Update(), 1);
  EXPECT_EQ(e.core->dirtyFlags, 0);
}

TEST(BassEnhancer, FormatSelectsTheRateRowAndTheNextUpdateLoadsIt) {
  const uint32_t rates[] = {32000, 44100, 48000};
  for (int32_t index = 0; index < 3; ++index) {
    Formatted f(rates[index]);
    ASSERT_EQ(f.status, 0);
    EXPECT_EQ(f.enhancer.rateIndex, index);
    EXPECT_EQ(f.enhancer.core->GetOutputFormat()->Format.nSamplesPerSec, rates[index]);
    EXPECT_EQ(f.enhancer.UpdateTree(), 1 + 1);
    // Eight presets per rate, and the default preset is 1: 44100 Hz, at index 1, uses row 9.
    const float* row = BassPresets[index * 8 + 1].values;
    BassEnhancerCore& core = *f.enhancer.core;
    // Staged in the filters, taken over at their next use.
    EXPECT_EQ(core.lowPassA.stagedNumerator[0], row[0]);
    // IirFilter subtracts its denominator taps, while the row holds feedback values that are
    // added, hence the minus sign.
    EXPECT_EQ(core.lowPassB.stagedDenominator[1], -row[1]);
    // Each band takes three columns, starting at 2, 5 and 8: the numerator gain, then the feedback
    // for one and for two samples back. The last numerator tap is the negated gain.
    EXPECT_EQ(core.bandPass2.stagedNumerator[2], -row[5]);
    EXPECT_EQ(core.bandPass3.stagedDenominator[2], -row[10]);
    EXPECT_EQ(core.bandPass3.numeratorLength, 0);
  }
  // A rate without a row is not an error: SetFormat succeeds, rateIndex stays -1 and Update leaves
  // nothing pending in the core.
  for (uint32_t rate : {22050u, 96000u}) {
    Formatted f(rate);
    EXPECT_EQ(f.status, 0);
    EXPECT_EQ(f.enhancer.rateIndex, -1);
    f.enhancer.Update();
    EXPECT_EQ(f.enhancer.core->dirtyFlags, 0);
  }
}

TEST(BassEnhancer, PresetChangeLoadsAnotherRow) {
  Formatted f(48000);
  f.enhancer.Update();
  f.enhancer.presetIndex = 7;
  f.enhancer.dirtyFlags |= BassEnhancer::PresetChanged;
  f.enhancer.Update();
  // Rate index 2 and preset 7 give 2 x 8 + 7 = 23.
  const float* row = BassPresets[23].values;
  EXPECT_EQ(f.enhancer.core->lowPass.numerator[0], row[0]);
  EXPECT_EQ(f.enhancer.core->bandPass1Section.denominator[1], -row[3]);
  EXPECT_EQ(f.enhancer.core->bandPass3Section.numerator[0], row[8]);

  // Valid presets end at 7; here 8 would address row 24. The marker value 5 survives only if
  // LoadPreset writes nothing for such an index.
  f.enhancer.presetIndex = 8;
  f.enhancer.core->lowPass.numerator[0] = 5.0f;
  f.enhancer.LoadPreset();
  EXPECT_EQ(f.enhancer.core->lowPass.numerator[0], 5.0f);
}

// Each band of the default tuning, run through its filter, peaks at its gain;
// the zeros at DC and Nyquist move the peaks of these wide bands from the
// pole angles (58.1, 87.1, 116.2 Hz) up to about 60, 90 and 120 Hz.
TEST(BassEnhancer, BandPassPeaks) {
  Formatted f(44100);
  // Stages the taps. Without them the filters would pass the impulse unchanged and show a flat
  // response instead of peaks.
  f.enhancer.UpdateTree();
  BassEnhancerCore& core = *f.enhancer.core;
  IirFilter* bands[3] = {&core.bandPass1, &core.bandPass2, &core.bandPass3};
  const double peakDb[3] = {3.0, 1.5, 0.0};
  const double centre[3] = {60.0, 90.0, 120.0};
  const int32_t n = 16384;
  for (int32_t b = 0; b < 3; ++b) {
    std::vector<float> h(n, 0.0f);
    // A unit impulse makes the output the filter's impulse response, from which the loop below
    // computes the gain at any frequency.
    h[0] = 1.0f;
    ASSERT_EQ(bands[b]->ProcessMonoInPlace(h.data(), nullptr, n), n);
    double best = 0.0, bestF = 0.0;
    for (double freq = 40.0; freq < 140.0; freq += 0.25) {
      std::complex<double> sum = 0.0;
      const std::complex<double> step = std::polar(1.0, -2.0 * kPi * freq / 44100.0);
      std::complex<double> z = 1.0;
      // One term of the Fourier sum per sample; z turns by the angle of freq each time, which
      // avoids a sine and cosine per sample.
      for (int32_t i = 0; i < n; ++i, z *= step) sum += double(h[i]) * z;
      if (std::abs(sum) > best) best = std::abs(sum), bestF = freq;
    }
    EXPECT_NEAR(20.0 * std::log10(best), peakDb[b], 0.02) << "band " << b + 1;
    // The search grid is 0.25 Hz wide, so the tolerance allows two grid steps.
    EXPECT_NEAR(bestF, centre[b], 0.5) << "band " << b + 1;
  }
  // The low-passes pass DC with unity gain.
  std::vector<float> step(4000, 1.0f);
  // A constant input of 1 settles at the filter's gain for DC, so the last sample can be read as
  // that gain.
  core.lowPassA.ProcessMonoInPlace(step.data(), nullptr, 4000);
  EXPECT_NEAR(step.back(), 1.0f, 1e-5);
}

TEST(BassEnhancer, MatchesAReferenceOfItsSignalPath) {
  const uint32_t rates[] = {32000, 44100, 48000};
  for (int32_t index = 0; index < 3; ++index) {
    Formatted f(rates[index]);
    const int32_t n = 6000;
    Planar in = Music(n, rates[index], 3);
    Planar out(2, n);
    // Calls of several lengths, one beyond the initial buffers.
    int32_t at = 0;
    // The lengths add up to 6000, the whole signal. The reference runs over it in one call, so a
    // state lost or repeated at a call boundary would show as a difference.
    for (int32_t length : {300, 512, 1024, 77, 4087}) {
      std::vector<float*> i = in.At(at), o = out.At(at);
      ASSERT_EQ(f.enhancer.Process(i.data(), o.data(), length), length);
      at += length;
    }
    ASSERT_EQ(at, n);
    EXPECT_EQ(f.enhancer.core->capacity, 512) << "longer calls go in pieces";

    Planar expected(2, n);
    ReferenceEnhancer reference(BassPresets[index * 8 + 1].values, rates[index]);
    reference.Process(in, expected);
    double largestAdded = 0.0;
    for (int32_t i = 0; i < n; ++i) {
      largestAdded = std::max(largestAdded, std::fabs(double(out.data[0][i]) - in.data[0][i]));
      for (int32_t ch = 0; ch < 2; ++ch) {
        ASSERT_NEAR(out.data[ch][i], expected.data[ch][i], 2e-5) << rates[index] << " Hz, frame " << i;
      }
      // Both channels receive the same added signal; the tolerance covers the rounding of adding
      // it to two different samples.
      EXPECT_NEAR(out.data[0][i] - in.data[0][i], out.data[1][i] - in.data[1][i], 2e-7);
    }
    // Guards against a match in which neither side adds anything worth hearing.
    EXPECT_GT(largestAdded, 0.01) << "the bass must be heard";
  }
}

TEST(BassEnhancer, InPlaceEqualsOutOfPlace) {
  Formatted a(44100), b(44100);
  Planar in = Music(1500, 44100.0, 8);
  Planar out(2, 1500);
  // Must come first, because the in-place call below overwrites the shared input.
  a.enhancer.Process(in.channels(), out.channels(), 1500);
  b.enhancer.ProcessInPlace(in.channels(), 1500);
  EXPECT_EQ(in.data, out.data);
}

TEST(BassEnhancer, SilenceInSilenceOut) {
  for (uint32_t rate : {32000u, 44100u, 48000u}) {
    Formatted f(rate);
    Planar in(2, 2048);
    // Filled with 1 so that a call that writes nothing cannot pass as silence.
    Planar out(2, 2048, 1.0f);
    f.enhancer.Process(in.channels(), out.channels(), 2048);
    EXPECT_EQ(out.data, in.data) << rate;
  }
}

// After loud music, silence brings the output to exact zero within two
// seconds for every preset and rate, and leaves no filter history and no
// envelope subnormal.
TEST(BassEnhancer, SilenceAfterASignalSettlesToZero) {
  for (uint32_t rate : {32000u, 44100u, 48000u}) {
    for (int32_t preset : {0, 1, 7}) {
      Formatted f(rate);
      f.enhancer.presetIndex = preset;
      f.enhancer.dirtyFlags |= BassEnhancer::PresetChanged;
      // Half a second of music, then 20 seconds of silence. That is far longer than the two
      // seconds allowed, which gives a slowly decaying state time to reach subnormal values before
      // the histories are inspected.
      const int32_t loud = int32_t(rate / 2), total = loud + 20 * int32_t(rate);
      Planar in = Music(loud, rate, 11);
      std::vector<float> left, right;
      for (int32_t at = 0; at < total; at += 512) {
        // A new block is silent, so frames past the music stay 0. At 44100 Hz the music ends at
        // frame 22050, 34 frames into its last block.
        Planar block(2, 512);
        for (int32_t i = 0; i < 512 && at + i < loud; ++i) {
          block.data[0][i] = in.data[0][at + i];
          block.data[1][i] = in.data[1][at + i];
        }
        f.enhancer.ProcessInPlace(block.channels(), 512);
        left.insert(left.end(), block.data[0].begin(), block.data[0].end());
        right.insert(right.end(), block.data[1].begin(), block.data[1].end());
      }
      SCOPED_TRACE(testing::Message() << rate << " Hz, preset " << preset);
      EXPECT_LE(module_test::FramesUntilSilent(left, loud), 2 * int64_t(rate)) << "last " << left.back();
      EXPECT_LE(module_test::FramesUntilSilent(right, loud), 2 * int64_t(rate)) << "last " << right.back();
      const BassEnhancerCore& core = *f.enhancer.core;
      for (const IirFilter* filter : {&core.lowPassA, &core.lowPassB, &core.bandPass1, &core.bandPass2, &core.bandPass3}) {
        // Only the output histories are checked, since they are what the recursion feeds on.
        EXPECT_EQ(module_test::SubnormalCount(filter->denominatorHistory, filter->denominatorLength), 0);
      }
      EXPECT_FALSE(module_test::IsSubnormal(core.envelopeCarry));
    }
  }
}

// An infinite or NaN sample passes, and the enhancer's filters and envelope
// take no lasting harm: within a block the output is finite again.
TEST(BassEnhancer, NonFiniteInputNeverPoisonsTheState) {
  for (float bad : {INFINITY, -INFINITY, NAN}) {
    Formatted f(44100);
    const int32_t n = 20000;
    Planar in = Music(n, 44100.0, 12);
    in.data[0][3000] = bad;
    Planar out(2, n);
    ASSERT_EQ(f.enhancer.Process(in.channels(), out.channels(), n), n);
    // The bad sample is in the left channel only, but the mono sum carries its effect into what is
    // added to the right one too.
    for (size_t ch = 0; ch < 2; ++ch) {
      EXPECT_LE(module_test::FramesUntilFinite(out.data[ch], 3000), 512) << bad << ", channel " << ch;
    }
    EXPECT_TRUE(std::isfinite(f.enhancer.core->envelopeCarry)) << bad;
  }
}

TEST(BassEnhancer, DirectCurrentPassesUnchanged) {
  Formatted f(44100);
  const int32_t n = 30000;
  Planar in(2, n);
  // The two levels must not cancel in the mono sum: 0.5 - 0.2 leaves 0.3 to excite the filters.
  for (int32_t i = 0; i < n; ++i) in.data[0][i] = 0.5f, in.data[1][i] = -0.2f;
  Planar out(2, n);
  f.enhancer.Process(in.channels(), out.channels(), n);
  // The bands have a zero at DC, so what they add to a constant input dies away.
  EXPECT_NEAR(out.data[0][n - 1], 0.5f, 1e-6);
  EXPECT_NEAR(out.data[1][n - 1], -0.2f, 1e-6);
  // Shows that the enhancer is at work and not just copying the input through.
  EXPECT_GT(std::fabs(out.data[0][200] - 0.5f), 1e-4);  // the onset rings
}

TEST(BassEnhancer, TheMonoSumOfEqualChannels) {
  Formatted f(48000);
  // 256 frames fit the core's 512-frame buffers, so monoSum still holds the whole call afterwards.
  Planar in = Music(256, 48000.0, 2);
  in.data[1] = in.data[0];
  Planar out(2, 256);
  f.enhancer.Process(in.channels(), out.channels(), 256);
  for (int32_t i = 0; i < 256; ++i) {
    EXPECT_EQ(f.enhancer.core->monoSum[i], (in.data[0][i] + in.data[0][i]) * 0.707945764f);
  }
}

// Only stereo at 32000, 44100 and 48000 Hz is enhanced; everything else
// reaches the output unchanged.
TEST(BassEnhancer, UnsupportedFormatsAreCopiedThrough) {
  struct Case {
    uint32_t rate;
    uint16_t channels;
  };
  const Case cases[] = {{22050, 2}, {96000, 2}, {44100, 1}, {44100, 6}, {48000, 8}};
  for (const Case& c : cases) {
    Formatted f(c.rate, c.channels);
    ASSERT_EQ(f.status, 0);
    Planar in = Music(400, 44100.0, 1);
    Planar multi(c.channels, 400);
    for (int32_t ch = 0; ch < c.channels; ++ch) multi.data[ch] = in.data[ch % 2];
    // Kept because the in-place call below writes into multi, and the result must be compared with
    // the untouched input.
    const Planar original = multi;
    // 9 lies outside the range of the music, so any sample left unwritten makes the comparison
    // fail.
    Planar out(c.channels, 400, 9.0f);
    EXPECT_EQ(f.enhancer.Process(multi.channels(), out.channels(), 400), 400);
    EXPECT_EQ(out.data, original.data) << c.rate << " Hz, " << c.channels << " channels";
    EXPECT_EQ(f.enhancer.ProcessInPlace(multi.channels(), 400), 400);
    EXPECT_EQ(multi.data, original.data);
  }
}

TEST(BassEnhancer, DisabledCopiesThrough) {
  Formatted f(44100);
  // Clears the flags set at construction; otherwise the next check could not find EnabledChanged
  // alone.
  f.enhancer.Update();
  f.enhancer.SetEnabled(0);
  EXPECT_EQ(f.enhancer.dirtyFlags, BassEnhancer::EnabledChanged);
  EXPECT_EQ(f.enhancer.UpdateTree(), 1);
  Planar in = Music(512, 44100.0, 4);
  Planar out(2, 512);
  EXPECT_EQ(f.enhancer.Process(in.channels(), out.channels(), 512), 512);
  EXPECT_EQ(out.data, in.data);
}

// After the first buffer of a format nothing allocates: neither a longer
// call nor a preset reload.
TEST(BassEnhancer, ProcessingAllocatesNothingAfterTheFirstBuffer) {
  Formatted f(44100);
  Planar first = Music(512, 44100.0, 5);
  // This call loads the row and lets the filters take over their first coefficients, the step that
  // may allocate.
  f.enhancer.ProcessInPlace(first.channels(), 512);
  Planar longer = Music(4096, 44100.0, 9);
  EXPECT_EQ(allocation_seam::AllocationsDuring([&] { f.enhancer.ProcessInPlace(longer.channels(), 4096); }),
            0);
  f.enhancer.presetIndex = 6;
  f.enhancer.dirtyFlags |= BassEnhancer::PresetChanged;
  EXPECT_EQ(allocation_seam::AllocationsDuring([&] { f.enhancer.ProcessInPlace(longer.channels(), 1000); }),
            0);
  // Proves that the preset was reloaded inside the measured call, so the count of 0 covers a real
  // coefficient change.
  EXPECT_EQ(f.enhancer.core->bandPass1Section.numerator[0], BassPresets[8 + 6].values[BassColumnBandPass1]);
}

// A core whose buffers could not be allocated makes SetFormat fail, and the
// audio passes through.
TEST(BassEnhancer, CoreBufferFailures) {
  struct Case {
    const char* name;
    int64_t allowed;
    int64_t largest;
    int32_t frames;
    bool formatFails;  // before the first Process
  };
  // One permitted allocation already fails while the core is built, so SetFormat refuses. Two get
  // past construction and SetFormat, and the failure comes only when the first Process loads the
  // filters.
  const Case cases[] = {
      {"construction", 1, INT64_MAX, 256, true},
      {"filter coefficients", 2, INT64_MAX, 256, false},
  };
  for (const Case& c : cases) {
    // Must exist before the enhancer, so that the allocations of its construction are counted.
    allocation_seam::Scope failing(c.allowed, c.largest);
    BassEnhancer e;
    // The enhancer itself reports no error even when its core has one; the failure shows in the
    // core's constructionError and in SetFormat.
    EXPECT_EQ(e.constructionError, 0) << c.name;
    const WAVEFORMATEXTENSIBLE f = FloatFormat(2, 44100);
    EXPECT_EQ(e.SetFormat(&f), c.formatFails ? -1 : 0) << c.name;

    Planar in = Music(c.frames, 44100.0, 6);
    Planar out(2, c.frames);
    EXPECT_EQ(e.Process(in.channels(), out.channels(), c.frames), c.frames) << c.name;
    EXPECT_EQ(out.data, in.data) << c.name;
    EXPECT_EQ(e.core->constructionError, -1) << c.name;
    // After the failed Process both cases agree: the core's error persists, so a format accepted
    // before is now refused.
    EXPECT_EQ(e.SetFormat(&f), -1) << c.name;
    EXPECT_EQ(e.status, -1) << c.name;
  }
}

TEST(BassEnhancer, HandleOwnsANewEnhancer) {
  BassEnhancerHandle handle;
  BassEnhancer* e = MakeBassEnhancerHandle(handle);
  ASSERT_NE(e, nullptr);
  // The handle owns the enhancer, so the test uses the raw pointer only to look inside and does
  // not delete it.
  EXPECT_EQ(handle.Get(), e);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2, 48000);
  EXPECT_EQ(handle.SetFormat(&f), 0);
  EXPECT_EQ(e->rateIndex, 2);
  Planar in = Music(256, 48000.0, 7);
  Planar out(2, 256);
  EXPECT_EQ(handle.Process(in.channels(), out.channels(), 256), 256);
  // Output that differs from the input shows that the call through the handle reached a loaded
  // enhancer.
  EXPECT_NE(out.data, in.data);
}

}  // namespace
