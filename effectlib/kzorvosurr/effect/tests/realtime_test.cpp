// What a real-time host relies on: after Initialize Process allocates
// nothing, whatever changes between the buffers; every setting
// renders finite, bounded output; and a non-finite input sample is gone
// from the output after a bounded time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "effectlib/kzorvosurr/effect/tests/effect_host.h"
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace {

using namespace effect_test;

// Buffer k of a run of the script below: what changes before it, whether it
// has scratch buffers, and its stamp (with two gaps).
struct Script {
  explicit Script(ISurroundEffect* e, uint32_t duration) : effect(e), duration(duration) {}

  static constexpr int32_t kBuffers = 48;

  void Before(int32_t k) {
    auto set = [&](uint8_t id, uint32_t value) { Set(effect, id, value); };
    switch (k) {
      case 2: set(VirtualizerType, 2); break;
      case 4: set(VirtualizerVariant, k % 4); break;
      case 6: set(FilterBypass, 0); break;
      case 8: set(FilterIndex, 2); break;
      case 9: set(VirtualizerType, 0); break;
      case 11: set(FilterBypass, 1); break;
      case 13: set(StereoUpmix, 1); break;
      case 20: set(StereoUpmix, 0); break;
      case 21: set(StereoUpmix, 1); break;  // back while pending
      case 30: set(StereoUpmix, 0); break;  // without scratch
      case 36: set(FilterIndex, 4); break;
      case 40: set(VirtualizerVariant, 1); break;
      default: break;
    }
  }
  bool Scratch(int32_t k) const { return k < 28 || k > 33; }
  uint32_t Stamp(int32_t k) const { return (uint32_t(k) + (k >= 16 ? 5u : 0u) + (k >= 38 ? 7u : 0u)) * duration; }

  ISurroundEffect* effect;
  uint32_t duration;
};

// Runs the script `rounds` times on noise and returns the allocations that
// Process made in the last round.
int64_t AllocationsOfLastRound(uint16_t channels, int32_t frames, int32_t rounds) {
  Effect effect;
  EXPECT_EQ(InitializeFor(effect.get(), channels, 48000), S_OK);
  Host host(effect.get(), channels, frames);
  const Planar noise = convolver_harness::RandomStream(channels, frames, 3);
  Script script(effect.get(), uint32_t(frames) * 1000u / 48000u);
  int64_t allocations = 0;
  for (int32_t round = 0; round < rounds; ++round) {
    allocations = 0;
    for (int32_t k = 0; k < Script::kBuffers; ++k) {
      script.Before(k);
      for (size_t c = 0; c < noise.size(); ++c) std::memcpy(host.in[c].data(), noise[c].data(), sizeof(float) * size_t(frames));
      const uint32_t stamp = script.Stamp(k) + uint32_t(round) * 100u * script.duration;
      allocations += allocation_seam::AllocationsDuring([&] { host.Process(uint32_t(frames), stamp, script.Scratch(k)); });
    }
  }
  return allocations;
}

TEST(Realtime, ProcessAllocatesNothingInAScriptOfChanges) {
  for (uint16_t channels : {2, 6, 8}) {
    for (int32_t frames : {512, 480, 97}) {
      SCOPED_TRACE(testing::Message() << channels << " channels, " << frames << " frames");
      EXPECT_EQ(AllocationsOfLastRound(channels, frames, 2), 0);
    }
  }
  // Nor does the first round: Initialize made the transform plans, queues
  // and filter spectra.
  EXPECT_EQ(AllocationsOfLastRound(2, 480, 1), 0);
}

// Sets every combination of the five parameters in turn (the variant and
// the table in force are refused, the others change) and runs `then` after
// each.
void ForEverySetting(ISurroundEffect* effect, const std::function<void()>& then) {
  for (uint32_t upmix = 0; upmix < 2; ++upmix) {
    for (uint32_t bypass = 0; bypass < 2; ++bypass) {
      for (uint32_t type = 0; type < 3; ++type) {
        for (uint32_t variant = 0; variant < 4; ++variant) {
          for (uint32_t index = 0; index < 5; ++index) {
            Set(effect, StereoUpmix, upmix);
            Set(effect, FilterBypass, bypass);
            Set(effect, VirtualizerType, type);
            Set(effect, VirtualizerVariant, variant);
            Set(effect, FilterIndex, index);
            then();
          }
        }
      }
    }
  }
}

// Every combination of the five parameters, each for a few buffers of full-
// scale noise, changed in sequence on one object per channel count.
TEST(Realtime, EverySettingRendersFiniteBoundedOutput) {
  for (uint16_t channels : {2, 6, 8}) {
    SCOPED_TRACE(channels);
    Effect effect;
    ASSERT_EQ(InitializeFor(effect.get(), channels, 44100), S_OK);
    Host host(effect.get(), channels, 480);
    const Planar noise = convolver_harness::RandomStream(channels, 480 * 3, 4);
    uint32_t stamp = 0;
    float peak = 0.0f;
    int64_t notFinite = 0;
    ForEverySetting(effect.get(), [&] {
      for (int32_t k = 0; k < 3; ++k, stamp += 10) {
        const Planar out = host.Call(noise, k * 480, 480, stamp, true);
        for (const auto& c : out) {
          for (float x : c) {
            notFinite += std::isfinite(x) ? 0 : 1;
            peak = std::max(peak, std::isfinite(x) ? std::fabs(x) : 0.0f);
          }
        }
      }
    });
    EXPECT_EQ(notFinite, 0);
    EXPECT_LT(peak, 16.0f);
    EXPECT_GT(peak, 0.1f);
  }
}

// A NaN and an infinity in one buffer poison the convolution's delay lines
// only until they have passed through: the heads' 1024 and the tails' 3072
// taps, a block and the queue's latency.
TEST(Realtime, NonFiniteInputLeavesTheOutputInBoundedTime) {
  constexpr int32_t kFrames = 480, kPoisoned = 3;
  for (uint16_t channels : {2, 6}) {
    SCOPED_TRACE(channels);
    Effect effect;
    ASSERT_EQ(InitializeFor(effect.get(), channels, 48000), S_OK);
    Planar input = convolver_harness::RandomStream(channels, 40 * kFrames, 5);
    input[0][kPoisoned * kFrames + 7] = std::numeric_limits<float>::quiet_NaN();
    input[channels - 1][kPoisoned * kFrames + 100] = std::numeric_limits<float>::infinity();
    Feed feed;
    feed.frames = kFrames;
    const Planar out = Render(effect.get(), input, feed);
    for (const auto& c : out) {
      EXPECT_GT(module_test::FramesUntilFinite(c, 0), 0);  // it did reach the output
      EXPECT_LE(module_test::FramesUntilFinite(c, kPoisoned * kFrames), 512 + 511 + 4096 + 512);
    }
  }
}

// A buffer's duration in whole milliseconds at 48000 Hz.
uint32_t Duration(int32_t frames) { return uint32_t(frames) * 1000u / 48000u; }

// A +-0.5 sine of `frames` frames on each of `channels` channels.
Planar Sine(int32_t channels, int32_t frames) {
  Planar p(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
  for (auto& c : p) {
    for (int32_t t = 0; t < frames; ++t) c[size_t(t)] = 0.5f * std::sin(2.0f * 3.14159265f * 441.0f * float(t) / 48000.0f);
  }
  return p;
}

// How a lane comes to have its format set afresh after a bad stretch of 5.1
// input, and what is rendered from then on.
struct Refresh {
  const char* name;
  int32_t frames;  // per buffer
  // Renders through `effect` from stamp `stamp` on and returns the output.
  std::function<Planar(ISurroundEffect* effect, int32_t frames, uint32_t stamp)> render;
};

// Output channels 0 and 1 of `buffers` buffers of a +-0.5 sine, no scratch.
Planar RenderSine(ISurroundEffect* effect, int32_t channels, int32_t frames, int32_t buffers,
                  uint32_t stamp) {
  const Planar sine = Sine(channels, frames * buffers);
  Host host(effect, channels, frames);
  Planar out(2);
  for (int32_t k = 0; k < buffers; ++k) {
    const Planar got = host.Call(sine, k * frames, frames, stamp + uint32_t(k) * Duration(frames), false);
    for (size_t c = 0; c < 2; ++c) out[c].insert(out[c].end(), got[c].begin(), got[c].end());
  }
  return out;
}

// 512 frames of `bad` on 5.1 (no scratch), then `refresh`: what is rendered
// after it.
Planar AfterABadStretch(float bad, const Refresh& refresh) {
  Effect effect;
  EXPECT_EQ(InitializeFor(effect.get(), 6, 48000), S_OK);
  const Planar stretch(6, std::vector<float>(512, bad));
  Host host(effect.get(), 6, refresh.frames);
  uint32_t stamp = 0;
  for (int32_t from = 0; from < 512; from += refresh.frames) {
    host.Call(stretch, from, refresh.frames, stamp, false);
    stamp += Duration(refresh.frames);
  }
  return refresh.render(effect.get(), refresh.frames, stamp);
}

// Once a lane's format is set afresh (by Initialize, by the re-formatting of
// a lane switch, by the reset after a time gap) nothing it rendered before
// is heard, also not in the de-click of its first block: a stretch of NaN
// or of 1e6 before renders exactly as a silent one.
TEST(Realtime, ABadStretchIsNotHeardOnceTheLaneIsFormattedAfresh) {
  const Refresh refreshes[] = {
      {"Initialize for stereo", 512,
       [](ISurroundEffect* e, int32_t frames, uint32_t stamp) {
         EXPECT_EQ(InitializeFor(e, 2, 48000), S_OK);
         return RenderSine(e, 2, frames, 10, stamp);
       }},
      // Lane 0 is left untouched for 1000 buffers, then entered again.
      {"Initialize for stereo, the up-mix on and off", 512,
       [](ISurroundEffect* e, int32_t frames, uint32_t stamp) {
         EXPECT_EQ(InitializeFor(e, 2, 48000), S_OK);
         EXPECT_EQ(Set(e, StereoUpmix, 1), S_OK);
         Planar out = RenderSine(e, 2, frames, 1000, stamp);
         EXPECT_EQ(Set(e, StereoUpmix, 0), S_OK);
         const Planar back = RenderSine(e, 2, frames, 10, stamp + 1000 * Duration(frames));
         for (size_t c = 0; c < 2; ++c) out[c].insert(out[c].end(), back[c].begin(), back[c].end());
         return out;
       }},
      // Buffers of 256 frames: the first block after the reset leaves the
      // queues in the buffer after the dry window.
      {"a time gap", 256,
       [](ISurroundEffect* e, int32_t frames, uint32_t stamp) { return RenderSine(e, 6, frames, 20, stamp + 100); }},
  };
  for (const Refresh& refresh : refreshes) {
    const Planar expect = AfterABadStretch(0.0f, refresh);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), 1e6f}) {
      SCOPED_TRACE(testing::Message() << refresh.name << ", a stretch of " << bad);
      const Planar got = AfterABadStretch(bad, refresh);
      float peak = 0.0f;
      int64_t notFinite = 0;
      for (const auto& c : got) {
        for (float x : c) {
          notFinite += std::isfinite(x) ? 0 : 1;
          peak = std::max(peak, std::isfinite(x) ? std::fabs(x) : 0.0f);
        }
      }
      EXPECT_EQ(notFinite, 0);
      EXPECT_LT(peak, 4.0f);
      EXPECT_TRUE(SameBits(got, expect));
    }
  }
}

// A host minutes into a stream: buffer sizes from 64 to 16384 frames, the
// multiples of 512 among them and the others in turn, every value of every
// parameter on both lanes (lane 1 is stereo's with the up-mix on), lane
// switches, time gaps and a second Initialize. Initialize makes all that a
// later Process can need, so no Process call allocates, the first included.
TEST(Realtime, ProcessAllocatesNothingAfterInitializeWhateverComesBetween) {
  constexpr int32_t kLargest = 16384;
  const int32_t sizes[] = {512, 64, kLargest, 97, 480, 1024, 441, 4096, 333, kLargest - 1, 768, 2048, 1};
  for (uint16_t channels : {2, 6, 8}) {
    for (bool scratch : {true, false}) {
      SCOPED_TRACE(testing::Message() << channels << " channels" << (scratch ? ", scratch" : ""));
      Effect effect;
      ASSERT_EQ(InitializeFor(effect.get(), channels, 48000), S_OK);
      Host host(effect.get(), channels, kLargest);
      const Planar noise = convolver_harness::RandomStream(channels, kLargest, 7);
      uint32_t stamp = 0;
      int32_t call = 0;
      int64_t allocations = 0;
      auto process = [&] {
        const int32_t frames = sizes[size_t(call) % std::size(sizes)];
        for (size_t c = 0; c < noise.size(); ++c) std::copy_n(noise[c].begin(), frames, host.in[c].begin());
        // Every seventh call comes late: a time gap.
        stamp += Duration(frames) + (call % 7 == 6 ? 40u : 0u);
        allocations += allocation_seam::AllocationsDuring([&] { host.Process(uint32_t(frames), stamp, scratch); });
        ++call;
      };
      ForEverySetting(effect.get(), [&] {
        process();
        process();
      });
      ASSERT_EQ(InitializeFor(effect.get(), channels, 44100), S_OK);
      for (int32_t k = 0; k < 30; ++k) process();
      EXPECT_EQ(allocations, 0) << "in " << call << " calls";
    }
  }
}

// Stereo through lane 0, then, from the second buffer on, through the
// filter stage and lane 1: what Process allocated is added to `allocations`.
Planar RenderBothLanes(ISurroundEffect* effect, const Planar& input, int64_t& allocations) {
  constexpr int32_t kFrames = 480;
  Host host(effect, 2, kFrames);
  Planar out(2);
  for (int32_t k = 0; k * kFrames < static_cast<int32_t>(input[0].size()); ++k) {
    if (k == 1) {
      Set(effect, FilterBypass, 0);
      Set(effect, StereoUpmix, 1);
    }
    for (size_t c = 0; c < 2; ++c) std::copy_n(input[c].begin() + k * kFrames, kFrames, host.in[c].begin());
    allocations += allocation_seam::AllocationsDuring([&] { host.Process(kFrames, uint32_t(k) * 10, true); });
    for (size_t c = 0; c < 2; ++c) out[c].insert(out[c].end(), host.out[c].begin(), host.out[c].end());
  }
  return out;
}

// Every allocation of Initialize refused in turn, on an object made in full:
// Initialize either succeeds, or reports E_OUTOFMEMORY and the object then
// renders nothing; the next Initialize with memory to spare makes it render
// as a new object does, again with no allocation in Process.
TEST(Realtime, InitializeReportsMemoryItCannotHaveAndRecovers) {
  const Planar input = convolver_harness::RandomStream(2, 6 * 480, 8);
  int64_t allocations = 0;
  Planar expect;
  {
    Effect fresh;
    ASSERT_EQ(InitializeFor(fresh.get(), 2, 48000), S_OK);
    expect = RenderBothLanes(fresh.get(), input, allocations);
  }
  int64_t refused = 0;
  for (int64_t k = 0;; ++k) {
    SCOPED_TRACE(testing::Message() << "failing after " << k << " allocations");
    Effect effect;
    const int64_t refusedBefore = allocation_seam::Refusals();
    HRESULT hr;
    {
      allocation_seam::Scope failing(k, INT64_MAX, 1);
      hr = InitializeFor(effect.get(), 2, 48000);
    }
    if (allocation_seam::Refusals() == refusedBefore) {
      EXPECT_EQ(hr, S_OK);
      break;
    }
    if (hr != S_OK) {
      EXPECT_EQ(hr, E_OUTOFMEMORY);
      ++refused;
      Host host(effect.get(), 2, 480);
      const float junk = 3.0f;
      const Planar got = host.Call(input, 0, 480, 0, true, junk);
      EXPECT_TRUE(SameBits(got, Planar(2, std::vector<float>(480, junk)))) << "rendered after a failed Initialize";
      ASSERT_EQ(InitializeFor(effect.get(), 2, 48000), S_OK);
    }
    EXPECT_TRUE(SameBits(RenderBothLanes(effect.get(), input, allocations), expect));
  }
  EXPECT_GT(refused, 0);
  EXPECT_EQ(allocations, 0);
}

}  // namespace
