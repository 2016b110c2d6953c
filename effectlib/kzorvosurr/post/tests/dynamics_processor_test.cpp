/*
 * Checks the chain of pre-gain, compressor and look-ahead limiter, mainly by comparing it bit for
 * bit with separately built stages or with a second run on altered input. Format changes and
 * updates pass from the processor to both stages, and a failed ring allocation shuts the whole
 * chain off. Envelopes and rings carry over between calls, so a signal may be cut into blocks of
 * different sizes, but each comparison needs freshly built objects. At 44100 Hz the limiter delays
 * the signal by 44 samples, and the expected positions allow for that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "effectlib/kzorvosurr/post/dynamics_processor.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace {

using module_test::FloatFormat;
using module_test::NoisePlanar;
using module_test::Planar;

TEST(DynamicsProcessor, ConstructionDefaults) {
  DynamicsProcessor dp;
  EXPECT_EQ(dp.preGainDb, 0.0f);
  EXPECT_EQ(dp.preGain, 1.0f);
  EXPECT_EQ(dp.enabled, 1);
  EXPECT_EQ(dp.dirtyFlags, 0);
  EXPECT_EQ(dp.compressor.dirtyFlags, 0);
  // The limiter starts with its look-ahead change still pending, unlike the processor and the
  // compressor.
  EXPECT_EQ(dp.limiter.dirtyFlags, Limiter::LookaheadChanged);
  EXPECT_EQ(dp.constructionError, 0);
}

// Compressor into the output, then the limiter on the output; the input is
// left as it was.
TEST(DynamicsProcessor, RunsTheCompressorThenTheLimiter) {
  for (uint16_t channels : {2, 6}) {
    const WAVEFORMATEXTENSIBLE f = FloatFormat(channels, 48000);
    DynamicsProcessor dp;
    Compressor compressor;
    Limiter limiter;
    ASSERT_EQ(dp.SetFormat(&f), 0);
    compressor.SetFormat(&f);
    limiter.SetFormat(&f);

    const int32_t n = 3000;
    Planar in = NoisePlanar(channels, n, 3.0f, 11);
    const Planar original = in;
    Planar out(channels, n);
    Planar expected(channels, n);
    EXPECT_EQ(dp.Process(in.channels(), out.channels(), 1000), 1000);
    // The second call continues where the first stopped. Blocks of 1000 and 2000 frames must equal
    // the single reference run of 3000, so no stage may restart its envelope or ring at a call
    // boundary.
    EXPECT_EQ(dp.Process(in.At(1000).data(), out.At(1000).data(), n - 1000), n - 1000);
    compressor.Process(in.channels(), expected.channels(), n);
    limiter.ProcessInPlace(expected.channels(), n);
    EXPECT_EQ(out.data, expected.data);
    EXPECT_EQ(in.data, original.data);

    // A new object, because dp already holds the envelope and delayed samples of the first run.
    // The input can be reused since it was just shown to be unchanged.
    DynamicsProcessor inPlace;
    ASSERT_EQ(inPlace.SetFormat(&f), 0);
    EXPECT_EQ(inPlace.ProcessInPlace(in.channels(), n), n);
    EXPECT_EQ(in.data, expected.data);
  }
}

TEST(DynamicsProcessor, PreGainScalesTheInputInPlace) {
  DynamicsProcessor dp;
  dp.preGainDb = 6.0f;
  // The linear field does the scaling: 6 dB would be about 1.995, while the samples must come out
  // exactly doubled.
  dp.preGain = 2.0f;
  Planar in = NoisePlanar(2, 500, 0.4f, 5);
  Planar doubled = in;
  for (auto& ch : doubled.data) {
    for (float& v : ch) v *= 2.0f;
  }
  Planar out(2, 500);
  dp.Process(in.channels(), out.channels(), 500);
  // With a pre-gain other than 1 the caller's input buffer is overwritten, so passing the same
  // buffer again would apply the gain twice.
  EXPECT_EQ(in.data, doubled.data);

  DynamicsProcessor plain;
  Planar expected(2, 500);
  plain.Process(doubled.channels(), expected.channels(), 500);
  EXPECT_EQ(out.data, expected.data);
}

TEST(DynamicsProcessor, DisabledCopiesThrough) {
  DynamicsProcessor dp;
  dp.enabled = 0;
  Planar in = NoisePlanar(2, 256, 5.0f, 9);
  Planar out(2, 256);
  EXPECT_EQ(dp.Process(in.channels(), out.channels(), 256), 256);
  EXPECT_EQ(out.data, in.data);
  // While disabled, the update does not descend into the stages, so the limiter's pending flag
  // survives.
  EXPECT_EQ(dp.UpdateTree(), 0);
  EXPECT_EQ(dp.limiter.dirtyFlags, Limiter::LookaheadChanged);
}

TEST(DynamicsProcessor, FormatReachesBothStages) {
  DynamicsProcessor dp;
  const WAVEFORMATEXTENSIBLE f = FloatFormat(8, 32000);
  EXPECT_EQ(dp.SetFormat(&f), 0);
  EXPECT_EQ(dp.status, 0);
  EXPECT_EQ(dp.compressor.GetOutputFormat()->Format.nChannels, 8);
  EXPECT_EQ(dp.compressor.timing.GetSampleRate(), 32000.0f);
  EXPECT_EQ(dp.limiter.GetSampleRate(), 32000.0f);
  // 44 is also the delay at 44100 Hz; at this point, before UpdateTree, the change to 32000 Hz has
  // not altered it.
  EXPECT_EQ(dp.limiter.GetLookaheadSamples(), 44);
  // There is one ring per channel, so the eighth exists only because SetFormat added rings to
  // those of the initial two channels.
  EXPECT_EQ(dp.limiter.rings[7].Size(), Limiter::RingSize);
  EXPECT_EQ(dp.dirtyFlags, DynamicsProcessor::FormatChanged);
  // Its own change and one in each stage.
  EXPECT_EQ(dp.UpdateTree(), 3);
  EXPECT_EQ(dp.UpdateTree(), 0);

  const WAVEFORMATEXTENSIBLE nine = FloatFormat(9, 32000);
  EXPECT_EQ(dp.SetFormat(&nine), -1);
  EXPECT_EQ(dp.status, -1);
}

TEST(DynamicsProcessor, FailedLimiterRingsStopTheProcessor) {
  // With no allocation allowed to succeed, the very first ring fails and the constructor can only
  // record the error.
  allocation_seam::Scope none(0);
  DynamicsProcessor unbuilt;
  EXPECT_EQ(unbuilt.constructionError, -1);

  // Rings for the two channels of the construction, none for six.
  allocation_seam::FailAfter(2);
  DynamicsProcessor dp;
  ASSERT_EQ(dp.constructionError, 0);
  const WAVEFORMATEXTENSIBLE six = FloatFormat(6, 44100);
  EXPECT_EQ(dp.SetFormat(&six), -1);
  // The error is not limited to construction: a later SetFormat that cannot get its rings sets it
  // on an object that was working.
  EXPECT_EQ(dp.constructionError, -1);

  for (DynamicsProcessor* p : {&unbuilt, &dp}) {
    Planar in(6, 32, 3.0f);
    // The 7 is a marker: the output must be left unwritten, neither cleared nor filled with the
    // input, and the return value of 0 tells the caller so.
    Planar out(6, 32, 7.0f);
    EXPECT_EQ(p->Process(in.channels(), out.channels(), 32), 0);
    EXPECT_EQ(out.data, Planar(6, 32, 7.0f).data);
    EXPECT_EQ(in.data, Planar(6, 32, 3.0f).data);
  }
}

// After a loud signal every stage and the processor bring silence to exact
// zero as soon as the look-ahead has passed, and leave no envelope, held peak
// or ring sample subnormal.
TEST(DynamicsProcessor, SilenceAfterASignalSettlesToZero) {
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2, 44100);
  DynamicsProcessor dp;
  Compressor compressor;
  Limiter limiter;
  struct Case {
    const char* name;
    AudioModule& module;
    // A null pointer means that the case has no such stage, and its state checks are skipped.
    const Compressor* compressorPart;
    const Limiter* limiterPart;
  };
  const Case cases[] = {{"processor", dp, &dp.compressor, &dp.limiter},
                        {"compressor", compressor, &compressor, nullptr},
                        {"limiter", limiter, nullptr, &limiter}};
  // Both lengths are whole multiples of the 441-frame block: 22050 is 50 blocks and the total of
  // 242550 is 550, so the loop ends exactly at the buffer's end.
  const int32_t loud = 22050, total = loud + 5 * 44100;
  for (const Case& c : cases) {
    ASSERT_EQ(c.module.SetFormat(&f), 0) << c.name;
    Planar buf = NoisePlanar(2, total, 3.0f, 14);
    for (auto& ch : buf.data) std::fill(ch.begin() + loud, ch.end(), 0.0f);
    for (int32_t at = 0; at < total; at += 441) {
      std::vector<float*> p = buf.At(at);
      ASSERT_EQ(c.module.ProcessInPlace(p.data(), 441), 441) << c.name;
    }
    // The limiter still has 44 delayed samples to deliver after the loud part; the bound of 45
    // leaves one frame more.
    for (const auto& ch : buf.data) EXPECT_LE(module_test::FramesUntilSilent(ch, loud), 45) << c.name;
    if (c.compressorPart != nullptr) {
      EXPECT_FALSE(module_test::IsSubnormal(c.compressorPart->envelope)) << c.name;
    }
    if (c.limiterPart != nullptr) {
      EXPECT_FALSE(module_test::IsSubnormal(c.limiterPart->envelope)) << c.name;
      EXPECT_FALSE(module_test::IsSubnormal(c.limiterPart->heldPeak)) << c.name;
      for (const SampleArray& ring : c.limiterPart->rings) {
        EXPECT_EQ(module_test::SubnormalCount(ring.Data(), ring.Size()), 0) << c.name;
      }
    }
  }
}

// A non-finite sample passes as the gain makes it, but its peak stays out of
// the detectors: every other output sample is what the same signal with that
// sample at 0 gives, and the envelopes stay finite. (One infinite sample
// used to turn the envelopes to NaN until a reset.)
TEST(DynamicsProcessor, NonFiniteSamplesStayOutOfTheDetectors) {
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2, 44100);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Spot {
    int32_t channel, frame;
    float value;
  };
  // The spots cover both channels, both signs of infinity and NaN, the first frame of a 500-frame
  // block (1000, 5000) and a frame inside one (3001). At frame 5000 both channels are bad at once.
  const Spot spots[] = {{0, 1000, inf}, {1, 1000, -inf}, {1, 3001, nan}, {0, 5000, -inf}, {1, 5000, nan}};
  const int32_t frames = 9000;
  const Planar clean = NoisePlanar(2, frames, 3.0f, 15);
  Planar poisoned = clean;
  for (const Spot& s : spots) poisoned.data[size_t(s.channel)][size_t(s.frame)] = s.value;
  Planar zeroed = clean;
  // Zero is the right reference because it adds no peak, just as an ignored sample does.
  for (const Spot& s : spots) zeroed.data[size_t(s.channel)][size_t(s.frame)] = 0.0f;

  for (const char* name : {"processor", "compressor", "limiter"}) {
    // Results come back through references because the ASSERT macros need a function returning
    // void. Each call builds new modules, so the two runs share no state.
    auto run = [&](const Planar& input, Planar& output, std::vector<float>& envelopes) {
      DynamicsProcessor dp;
      Compressor compressor;
      Limiter limiter;
      AudioModule& m = name[0] == 'p' ? static_cast<AudioModule&>(dp)
                       : name[0] == 'c' ? static_cast<AudioModule&>(compressor)
                                        : static_cast<AudioModule&>(limiter);
      ASSERT_EQ(m.SetFormat(&f), 0);
      // Works on a copy, since Process takes writable input pointers.
      Planar in = input;
      for (int32_t at = 0; at < frames; at += 500) {
        std::vector<float*> i = in.At(at), o = output.At(at);
        ASSERT_EQ(m.Process(i.data(), o.data(), 500), 500);
      }
      // All six values are collected whichever module ran; those of the idle modules keep their
      // construction values, which are finite too.
      envelopes = {dp.compressor.envelope, dp.limiter.envelope, dp.limiter.heldPeak, compressor.envelope,
                   limiter.envelope, limiter.heldPeak};
    };
    Planar got(2, frames), expect(2, frames);
    std::vector<float> envelopes, unused;
    run(poisoned, got, envelopes);
    run(zeroed, expect, unused);
    const int32_t delay = name[0] == 'c' ? 0 : 44;  // the limiter's look-ahead
    int64_t differing = 0;
    for (size_t c = 0; c < 2; ++c) {
      for (int32_t i = 0; i < frames; ++i) {
        bool spot = false;
        // Moves each spot to where it leaves: frame 1000 comes out at 1000 from the compressor and
        // at 1044 from the limiter or the processor.
        for (const Spot& s : spots) spot |= size_t(s.channel) == c && s.frame + delay == i;
        if (spot) {
          EXPECT_FALSE(std::isfinite(got.data[c][size_t(i)])) << name << ": the sample passes, channel " << c;
        } else if (got.data[c][size_t(i)] != expect.data[c][size_t(i)]) {
          // A NaN compares unequal to everything, so one that leaked into another sample is
          // counted here as well.
          ++differing;
        }
      }
    }
    EXPECT_EQ(differing, 0) << name;
    for (float e : envelopes) EXPECT_TRUE(std::isfinite(e)) << name;
  }
}

// Processing allocates nothing, setter changes and a new format included.
TEST(DynamicsProcessor, ProcessingAllocatesNothing) {
  DynamicsProcessor dp;
  WAVEFORMATEXTENSIBLE f = FloatFormat(2, 44100);
  ASSERT_EQ(dp.SetFormat(&f), 0);
  Planar buf = NoisePlanar(2, 2000, 3.0f, 20);
  dp.ProcessInPlace(buf.channels(), 2000);
  const WAVEFORMATEXTENSIBLE g = FloatFormat(2, 48000);
  EXPECT_EQ(allocation_seam::AllocationsDuring([&] {
              dp.compressor.SetThreshold(-10.0f);
              dp.compressor.SetRatio(0.5f);
              dp.compressor.timing.SetAttack(3.0f);
              dp.limiter.SetThreshold(-2.0f);
              dp.limiter.SetLookahead(5.0f);
              dp.limiter.SetRelease(50.0f);
              dp.ProcessInPlace(buf.channels(), 2000);
              // The channel count stays at two, so the existing rings suffice; more channels would
              // need new rings, which are allocated in SetFormat.
              dp.SetFormat(&g);
              dp.ProcessInPlace(buf.channels(), 777);
            }),
            0);
}

TEST(DynamicsProcessor, HandleOwnsANewProcessor) {
  DynamicsProcessorHandle handle;
  DynamicsProcessor* dp = MakeDynamicsProcessorHandle(handle);
  ASSERT_NE(dp, nullptr);
  EXPECT_EQ(handle.Get(), dp);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2, 44100);
  EXPECT_EQ(handle.SetFormat(&f), 0);
  Planar buf(2, 100, 0.5f);
  EXPECT_EQ(handle.ProcessInPlace(buf.channels(), 100), 100);
  // Samples 0 to 43 are the empty look-ahead; the first input sample leaves at index 44, unchanged
  // because 0.5 is low enough to pass both stages at unity gain.
  EXPECT_EQ(buf.data[0][43], 0.0f);
  EXPECT_EQ(buf.data[0][44], 0.5f);
}

}  // namespace
