// Process buffer by buffer: the time-gap reset with its dry window and
// fade-in, the lane switch with its window and cross-fade, and how each
// behaves without scratch buffers, against the convolver's offline rendering
// of each lane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "effectlib/kzorvosurr/effect/channel_matrices.h"
#include "effectlib/kzorvosurr/effect/tests/effect_host.h"
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"

namespace {

using namespace effect_test;

constexpr int32_t kBuffer = 480;  // 10 ms at 48 kHz
constexpr uint32_t kRate = 48000;

// Buffer k of a stream cut into kBuffer frames.
Planar Buffer(const Planar& p, int32_t k) { return Slice(p, k * kBuffer, kBuffer); }

// From buffer k to the end.
Planar From(const Planar& p, int32_t k) {
  return Slice(p, k * kBuffer, static_cast<int32_t>(p[0].size()) - k * kBuffer);
}

// The dry stereo fold of buffer k.
Planar Dry(const Planar& input, int32_t k, bool plain) {
  Planar b = Buffer(input, k);
  std::vector<float*> pointers;
  for (auto& c : b) pointers.push_back(c.data());
  DownmixToStereo(pointers.data(), uint32_t(b.size()), 2, kBuffer, plain);
  b.resize(2);
  return b;
}

// w old + t next with t = j / (frames - 1), as the fades are stated.
Planar Fade(const Planar& old, const Planar& next) {
  Planar f = next;
  const int32_t frames = static_cast<int32_t>(old[0].size());
  for (size_t c = 0; c < 2; ++c) {
    for (int32_t j = 0; j < frames; ++j) {
      const float t = static_cast<float>(j) / static_cast<float>(frames - 1);
      f[c][size_t(j)] = (1.0f - t) * old[c][size_t(j)] + t * next[c][size_t(j)];
    }
  }
  return f;
}

// A lane's rendering of a stream from its start, fed as the effect feeds it.
Planar Lane(const Planar& input) { return ConvolverReference(input, 1, 3, kBuffer); }

TEST(Process, BeforeInitializeRendersNothingAndNullBuffersAreRefused) {
  Effect effect;
  const Planar input = convolver_harness::RandomStream(2, kBuffer, 1);
  Host host(effect.get(), 2, kBuffer);
  const float junk = 7.0f;
  EXPECT_TRUE(SameBits(host.Call(input, 0, kBuffer, 50, true, junk), Planar(2, std::vector<float>(kBuffer, junk))));
  EXPECT_TRUE(SameBits(Planar(host.in.begin(), host.in.begin() + 2), input));
  for (const auto& c : host.scratch) EXPECT_EQ(c, std::vector<float>(kBuffer, junk));
  EXPECT_EQ(effect.object().nextTimeMs, 0u);

  float* buffers[2] = {host.out[0].data(), host.out[1].data()};
  for (bool initialized : {false, true}) {
    if (initialized) {
      ASSERT_EQ(InitializeFor(effect.get(), 2, kRate), S_OK);
    }
    EXPECT_EQ(effect->Process(nullptr, buffers, kBuffer, 0, nullptr), E_POINTER);
    EXPECT_EQ(effect->Process(buffers, nullptr, kBuffer, 0, nullptr), E_POINTER);
  }
}

// Stamps 0, 10, 20, then 50: a gap of 20 ms after a 10 ms buffer. The
// buffer that sees it and the next play the dry fold (the countdown goes
// 512, 32, -448), the third fades from dry to the restarted lanes, and the
// lanes render as if playback had begun at the gap.
TEST(Process, TimeGapPlaysTheDryWindowThenFadesTheRestartedLanesIn) {
  for (bool plain : {false, true}) {
    SCOPED_TRACE(plain ? "plain surround fold" : "surround fold");
    const Planar input = convolver_harness::RandomStream(6, 8 * kBuffer, 2);
    Effect effect;
    ASSERT_EQ(InitializeFor(effect.get(), 6, kRate, plain ? 4 : 0), S_OK);
    const uint32_t stamps[] = {0, 10, 20, 50, 60, 70, 80, 90};
    const int32_t countdowns[] = {0, 0, 0, 32, -448, -448, -448, -448};
    Host host(effect.get(), 6, kBuffer);
    const Planar before = Lane(input), after = Lane(From(input, 3));
    for (int32_t k = 0; k < 8; ++k) {
      SCOPED_TRACE(k);
      const Planar got = host.Call(input, k * kBuffer, kBuffer, stamps[k], true, 1000.0f);
      EXPECT_EQ(effect.object().resetCountdown, countdowns[k]);
      EXPECT_EQ(effect.object().nextTimeMs, stamps[k] + 10);
      Planar expect;
      if (k < 3) expect = Buffer(before, k);
      if (k == 3 || k == 4) expect = Dry(input, k, plain);
      if (k == 5) expect = Fade(Dry(input, k, plain), Buffer(after, 2));
      if (k > 5) expect = Buffer(after, k - 3);
      EXPECT_TRUE(SameBits(got, expect));
      EXPECT_EQ(effect.object().fadeInPending, k == 3 || k == 4 ? 1 : 0);
    }
  }
}

// Without scratch the dry window still plays the dry fold, written straight
// into the output; the fade-in is skipped and its flag cleared.
TEST(Process, DryWindowWithoutScratchWritesTheFoldIntoTheOutput) {
  for (uint16_t channels : {2, 6, 8}) {
    SCOPED_TRACE(channels);
    const Planar input = convolver_harness::RandomStream(channels, 5 * kBuffer, channels);
    Effect effect;
    ASSERT_EQ(InitializeFor(effect.get(), channels, kRate), S_OK);
    const uint32_t stamps[] = {0, 50, 60, 70, 80};
    Host host(effect.get(), channels, kBuffer);
    const Planar after = Lane(From(input, 1));
    for (int32_t k = 0; k < 5; ++k) {
      SCOPED_TRACE(k);
      const Planar got = host.Call(input, k * kBuffer, kBuffer, stamps[k], false, 1000.0f);
      const Planar expect = k == 0 ? Buffer(Lane(input), 0) : k < 3 ? Dry(input, k, false) : Buffer(after, k - 1);
      EXPECT_TRUE(SameBits(got, expect));
    }
    EXPECT_EQ(effect.object().fadeInPending, 0);
  }
}

// Where each output channel goes: an output buffer of the host's own (-1) or
// input buffer c.
struct OutputTargets {
  int32_t channel[2];
};

// How a stream is fed: with or without scratch; stereo with the up-mix
// switched on before buffer 2; stamps 10 ms apart from `firstStamp` (100 makes
// the first two buffers the dry window), with a gap of 30 ms before buffer
// `gapBefore` (-1: none).
struct Feeding {
  bool scratch;
  bool upmix;
  uint32_t firstStamp;
  int32_t gapBefore;
};

// `input` through a new effect object into `targets`.
Planar RenderInto(const Planar& input, OutputTargets targets, const Feeding& feeding) {
  const int32_t channels = static_cast<int32_t>(input.size());
  Effect effect;
  EXPECT_EQ(InitializeFor(effect.get(), uint16_t(channels), kRate), S_OK);
  Host host(effect.get(), channels, kBuffer);
  Planar output(2);
  for (int32_t k = 0; k * kBuffer < static_cast<int32_t>(input[0].size()); ++k) {
    if (feeding.upmix && k == 2) {
      EXPECT_EQ(Set(effect.get(), StereoUpmix, 1), S_OK);
    }
    std::vector<float*> in, spare;
    for (size_t c = 0; c < host.in.size(); ++c) {
      std::fill(host.in[c].begin(), host.in[c].end(), 1000.0f);
      if (c < input.size()) std::copy_n(input[c].begin() + k * kBuffer, kBuffer, host.in[c].begin());
      std::fill(host.scratch[c].begin(), host.scratch[c].end(), 1000.0f);
      in.push_back(host.in[c].data());
      spare.push_back(host.scratch[c].data());
    }
    float* out[2];
    for (size_t c = 0; c < 2; ++c) {
      std::fill(host.out[c].begin(), host.out[c].end(), 1000.0f);
      const int32_t target = targets.channel[c];
      out[c] = target < 0 ? host.out[c].data() : in[size_t(target)];
    }
    const bool late = feeding.gapBefore >= 0 && k >= feeding.gapBefore;
    const uint32_t stamp = feeding.firstStamp + uint32_t(k) * 10 + (late ? 30 : 0);
    EXPECT_EQ(effect->Process(in.data(), out, kBuffer, stamp, feeding.scratch ? spare.data() : nullptr), S_OK);
    for (size_t c = 0; c < 2; ++c) output[c].insert(output[c].end(), out[c], out[c] + kBuffer);
  }
  return output;
}

// Without scratch the dry fold must not land where the lanes read: a host
// that hands the input's front buffers as the output hears the lanes after
// the dry window exactly as a host with output buffers of its own, and in
// the window hears what the lanes leave there.
TEST(Process, DryWindowWithoutScratchLeavesTheLanesInputAlone) {
  for (uint16_t channels : {2, 6, 8}) {
    const Planar input = convolver_harness::RandomStream(channels, 20 * kBuffer, 30 + channels);
    const Feeding dryStart{false, false, 100, -1};
    const Planar lane = Lane(input), separate = RenderInto(input, {{-1, -1}}, dryStart);
    EXPECT_TRUE(SameBits(From(separate, 2), From(lane, 2)));
    struct Case {
      const char* name;
      OutputTargets targets;
    };
    for (const Case& c : {Case{"out[0] and out[1] are in[0] and in[1]", {{0, 1}}},
                          Case{"out[0] is in[0]", {{0, -1}}}}) {
      SCOPED_TRACE(testing::Message() << channels << " channels, " << c.name);
      const Planar got = RenderInto(input, c.targets, dryStart);
      EXPECT_TRUE(SameBits(From(got, 2), From(separate, 2)));
      if (c.targets.channel[1] >= 0) {
        EXPECT_TRUE(SameBits(Slice(got, 0, 2 * kBuffer), Slice(lane, 0, 2 * kBuffer)));
      }
    }
  }
}

// The two output channels never depend on which buffers they share with the
// input: out[0] on in[1] (copied over before in[1] is read), the swap, and
// every other pairing render the separate outputs' bits, through the lane
// switch, the dry window and the fade-in.
TEST(Process, OutputBuffersOnAnyInputBuffersRenderAsSeparateOnes) {
  struct Stream {
    uint16_t channels;
    bool upmix;
  };
  for (const Stream stream : {Stream{2, false}, Stream{2, true}, Stream{6, false}, Stream{8, false}}) {
    const Planar input = convolver_harness::RandomStream(stream.channels, 9 * kBuffer, 40 + stream.channels);
    const int32_t hostInputs = std::max(6, int32_t{stream.channels});
    for (bool scratch : {true, false}) {
      // With scratch, a gap brings the dry window and the fade-in.
      const Feeding feeding{scratch, stream.upmix, 0, scratch ? 5 : -1};
      const Planar separate = RenderInto(input, {{-1, -1}}, feeding);
      for (int32_t left = -1; left < hostInputs; ++left) {
        for (int32_t right = -1; right < hostInputs; ++right) {
          if (left == right && left >= 0) continue;
          SCOPED_TRACE(testing::Message() << stream.channels << " channels" << (stream.upmix ? ", up-mix" : "")
                                          << (scratch ? ", scratch" : "") << ", out[0] on " << left
                                          << ", out[1] on " << right);
          EXPECT_TRUE(SameBits(RenderInto(input, {{left, right}}, feeding), separate));
        }
      }
    }
  }
}

TEST(Process, StampsThatAreNotLaterThanExpectedNeverReset) {
  const Planar input = convolver_harness::RandomStream(2, 7 * kBuffer, 3);
  // Backwards, repeated, and exactly one duration late.
  const uint32_t stamps[] = {0, 10, 20, 5, 5, 15, 25};
  const uint32_t expected[] = {10, 20, 30, 15, 15, 25, 35};
  Effect effect;
  ASSERT_EQ(InitializeFor(effect.get(), 2, kRate), S_OK);
  Feed feed;
  feed.frames = kBuffer;
  int32_t call = 0;
  feed.stamp = [&](int32_t k) { return stamps[k]; };
  feed.before = [&](int32_t k) {
    if (k > 0) {
      EXPECT_EQ(effect.object().nextTimeMs, expected[k - 1]);
    }
    call = k;
  };
  EXPECT_TRUE(SameBits(Render(effect.get(), input, feed), Lane(input)));
  EXPECT_EQ(call, 6);
  EXPECT_EQ(effect.object().resetCountdown, 0);
}

TEST(Process, FirstStampLaterThanOneBufferStartsWithTheDryWindow) {
  const Planar input = convolver_harness::RandomStream(6, kBuffer, 4);
  for (uint32_t first : {0u, 10u, 11u, 4000000000u}) {
    SCOPED_TRACE(first);
    Effect effect;
    ASSERT_EQ(InitializeFor(effect.get(), 6, kRate), S_OK);
    Host host(effect.get(), 6, kBuffer);
    const Planar got = host.Call(input, 0, kBuffer, first, true);
    EXPECT_TRUE(SameBits(got, first > 10 ? Dry(input, 0, false) : Lane(input)));
  }
}

TEST(Process, ZeroFramesRenderNothingButAnyLaterStampResets) {
  Effect effect;
  ASSERT_EQ(InitializeFor(effect.get(), 2, kRate), S_OK);
  const Planar input = convolver_harness::RandomStream(2, kBuffer, 5);
  Host host(effect.get(), 2, kBuffer);
  EXPECT_TRUE(SameBits(host.Call(input, 0, 0, 0, true), Planar(2)));
  EXPECT_EQ(effect.object().resetCountdown, 0);
  host.Call(input, 0, 0, 1, true);
  EXPECT_EQ(effect.object().resetCountdown, 512);
  EXPECT_EQ(effect.object().fadeInPending, 1);
  EXPECT_EQ(effect.object().nextTimeMs, 1u);
}

// Stereo, the up-mix switched on before buffer 2 and off before buffer 8:
// each time two buffers of the old lane, one cross-fade, then the new lane,
// which has run since the switch began; the lane left is restarted, so it
// renders afresh when it comes back. Scratch and the unused input channels
// hold junk, which the up-mix must not render.
TEST(Process, UpmixSwitchKeepsTheOldLaneForTheWindowThenCrossfades) {
  const Planar input = convolver_harness::RandomStream(2, 13 * kBuffer, 6);
  Effect effect;
  ASSERT_EQ(InitializeFor(effect.get(), 2, kRate), S_OK);
  Feed feed;
  feed.frames = kBuffer;
  feed.junk = 1000.0f;
  feed.before = [&](int32_t k) {
    if (k == 2) {
      EXPECT_EQ(Set(effect.get(), StereoUpmix, 1), S_OK);
    }
    if (k == 8) {
      EXPECT_EQ(Set(effect.get(), StereoUpmix, 0), S_OK);
    }
    if (k == 5 || k == 11) {
      EXPECT_EQ(effect.object().switchPending, 0);
    }
  };
  const Planar got = Render(effect.get(), input, feed);
  const Planar lane0 = Lane(input), lane1 = Lane(Upmixed(From(input, 2))), lane0Again = Lane(From(input, 8));
  for (int32_t k = 0; k < 13; ++k) {
    SCOPED_TRACE(k);
    Planar expect;
    if (k < 4) expect = Buffer(lane0, k);
    if (k == 4) expect = Fade(Buffer(lane0, 4), Buffer(lane1, 2));
    if (k > 4 && k < 10) expect = Buffer(lane1, k - 2);
    if (k == 10) expect = Fade(Buffer(lane1, 8), Buffer(lane0Again, 2));
    if (k > 10) expect = Buffer(lane0Again, k - 8);
    EXPECT_TRUE(SameBits(Buffer(got, k), expect));
  }
}

// Without scratch the lane changes at the next buffer, and the lane entered
// starts from silence: not from what it held when it was left, and with no
// switch left pending that a later call with scratch would cross-fade.
TEST(Process, UpmixSwitchWithoutScratchEntersTheLaneAfresh) {
  const Planar input = convolver_harness::RandomStream(2, 14 * kBuffer, 7);
  Effect effect;
  ASSERT_EQ(InitializeFor(effect.get(), 2, kRate), S_OK);
  Host host(effect.get(), 2, kBuffer);
  Planar got(2);
  for (int32_t k = 0; k < 14; ++k) {
    if (k == 2) {
      EXPECT_EQ(Set(effect.get(), StereoUpmix, 1), S_OK);
    }
    if (k == 6) {
      EXPECT_EQ(Set(effect.get(), StereoUpmix, 0), S_OK);
    }
    const Planar b = host.Call(input, k * kBuffer, kBuffer, uint32_t(k) * 10, k >= 10, 1000.0f);
    for (size_t c = 0; c < 2; ++c) got[c].insert(got[c].end(), b[c].begin(), b[c].end());
    if (k == 2 || k == 6) {
      EXPECT_EQ(effect.object().switchPending, 0);
    }
  }
  const Planar lane0 = Lane(input), lane1 = Lane(Upmixed(From(input, 2))), lane0Again = Lane(From(input, 6));
  EXPECT_TRUE(SameBits(Slice(got, 0, 2 * kBuffer), Slice(lane0, 0, 2 * kBuffer)));
  EXPECT_TRUE(SameBits(Slice(got, 2 * kBuffer, 4 * kBuffer), Slice(lane1, 0, 4 * kBuffer)));
  // Lane 0 reloads on re-entry, and a reload smooths the first 128 frames
  // of its first block, which leaves the queue 511 frames on.
  const int32_t reentry = 6 * kBuffer, smoothed = 511, smoothedEnd = 511 + 128;
  EXPECT_TRUE(SameBits(Slice(got, reentry, smoothed), Slice(lane0Again, 0, smoothed)));
  EXPECT_TRUE(SameBits(Slice(got, reentry + smoothedEnd, 8 * kBuffer - smoothedEnd),
                       Slice(lane0Again, smoothedEnd, 8 * kBuffer - smoothedEnd)));
}

// A switch armed during the dry window after a gap is made at once: the
// fade-in brings the new lane in from the dry signal, and no cross-fade
// from the lane left follows it.
TEST(Process, UpmixSwitchDuringTheDryWindowIsMadeByTheFadeIn) {
  const Planar input = convolver_harness::RandomStream(2, 10 * kBuffer, 9);
  Effect effect;
  ASSERT_EQ(InitializeFor(effect.get(), 2, kRate), S_OK);
  Host host(effect.get(), 2, kBuffer);
  const uint32_t stamps[] = {0, 10, 20, 50, 60, 70, 80, 90, 100, 110};
  const Planar lane1 = Lane(Upmixed(From(input, 4)));
  for (int32_t k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    if (k == 4) {
      EXPECT_EQ(Set(effect.get(), StereoUpmix, 1), S_OK);
    }
    const Planar got = host.Call(input, k * kBuffer, kBuffer, stamps[k], true, 1000.0f);
    if (k < 3) continue;
    Planar expect;
    if (k == 3 || k == 4) expect = Dry(input, k, false);
    if (k == 5) expect = Fade(Dry(input, k, false), Buffer(lane1, 1));
    if (k > 5) expect = Buffer(lane1, k - 4);
    EXPECT_TRUE(SameBits(got, expect));
    if (k >= 4) {
      EXPECT_EQ(effect.object().switchPending, 0);
    }
  }
}

// Switching the up-mix back while the switch waits restores the lane in
// force: it stays audible without a fade, and the lane that was warming up
// starts afresh when a later switch brings it in.
TEST(Process, UpmixSwitchedBackWhilePendingCancelsTheSwitch) {
  const Planar input = convolver_harness::RandomStream(2, 12 * kBuffer, 8);
  auto render = [&](bool toggle) {
    Effect effect;
    EXPECT_EQ(InitializeFor(effect.get(), 2, kRate), S_OK);
    Feed feed;
    feed.frames = kBuffer;
    feed.before = [&](int32_t k) {
      if (toggle && k == 2) {
        EXPECT_EQ(Set(effect.get(), StereoUpmix, 1), S_OK);
      }
      if (toggle && k == 3) {
        EXPECT_EQ(Set(effect.get(), StereoUpmix, 0), S_OK);
        EXPECT_EQ(effect.object().switchPending, 0);
      }
      if (k == 6) {
        EXPECT_EQ(Set(effect.get(), StereoUpmix, 1), S_OK);
      }
    };
    return Render(effect.get(), input, feed);
  };
  EXPECT_TRUE(SameBits(render(true), render(false)));
}

// A fade over a single frame gives it the new signal whole (t = 1): the
// frame equals what the same call renders with no fade at all.
TEST(Process, OneFrameFadesTakeTheNewSignal) {
  const Planar input = convolver_harness::RandomStream(2, 3 * 512, 9);
  auto fadeIn = [&](bool skipFade) {
    Effect effect;
    EXPECT_EQ(InitializeFor(effect.get(), 2, kRate), S_OK);
    Host host(effect.get(), 2, 512);
    host.Call(input, 0, 512, 100, true);  // a gap: the dry window, whole
    if (skipFade) effect.object().fadeInPending = 0;
    return host.Call(input, 512, 1, 110, true);
  };
  auto crossfade = [&](bool skipFade) {
    Effect effect;
    EXPECT_EQ(InitializeFor(effect.get(), 2, kRate), S_OK);
    EXPECT_EQ(Set(effect.get(), StereoUpmix, 1), S_OK);
    Host host(effect.get(), 2, 512);
    host.Call(input, 0, 512, 0, true);  // the switch window, whole
    if (skipFade) effect.object().switchPending = 0;
    return host.Call(input, 512, 1, 10, true, 1000.0f);
  };
  for (const auto& run : {std::function<Planar(bool)>(fadeIn), std::function<Planar(bool)>(crossfade)}) {
    const Planar faded = run(false), plain = run(true);
    EXPECT_TRUE(std::isfinite(faded[0][0]) && std::isfinite(faded[1][0]));
    EXPECT_TRUE(SameBits(faded, plain));
  }
}

}  // namespace
