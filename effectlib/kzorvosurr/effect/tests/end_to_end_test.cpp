// The whole product path, as a host drives it: the effect object made
// through DllGetClassObject, formatted, given parameters and fed buffer by
// buffer with scratch buffers and rising stamps, against the offline
// rendering of the surround convolver loaded with the selected built-in
// tables.
#include <gtest/gtest.h>

#include <vector>

#include "effectlib/kzorvosurr/data/stereo_filter_tables.h"
#include "effectlib/kzorvosurr/effect/tests/effect_host.h"
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"

namespace {

using namespace effect_test;

constexpr int32_t kFrames = 7680;  // 15 buffers of 512, 16 of 480

struct Case {
  uint16_t channels;
  uint32_t rate;
  int32_t buffer;
  int32_t latency;
};

class EndToEnd : public ::testing::TestWithParam<Case> {};

// With the starting selection (type 1, variant 3, no filter stage) the
// output is lane 0's convolver: at once with 512-frame buffers, which go
// straight through, and 511 frames late through the re-blocking queues with
// any other length.
TEST_P(EndToEnd, EqualsTheConvolverWithTheStartingSelection) {
  const Case c = GetParam();
  Effect effect;
  ASSERT_EQ(InitializeFor(effect.get(), c.channels, c.rate), S_OK);
  const Planar input = convolver_harness::RandomStream(c.channels, kFrames, c.channels + c.rate);
  Feed feed;
  feed.frames = c.buffer;
  feed.rate = c.rate;
  const Planar got = Render(effect.get(), input, feed);
  const Planar expect = ConvolverReference(input, 1, 3, 512);
  EXPECT_TRUE(SameBits(Slice(got, 0, c.latency), Planar(2, std::vector<float>(size_t(c.latency)))));
  EXPECT_TRUE(SameBits(Slice(got, c.latency, kFrames - c.latency), Slice(expect, 0, kFrames - c.latency)));
}

INSTANTIATE_TEST_SUITE_P(Formats, EndToEnd,
                         ::testing::Values(Case{2, 44100, 512, 0}, Case{2, 48000, 512, 0},
                                           Case{6, 44100, 512, 0}, Case{6, 48000, 512, 0},
                                           Case{8, 44100, 512, 0}, Case{8, 48000, 512, 0},
                                           Case{2, 44100, 480, 511}, Case{2, 48000, 480, 511},
                                           Case{6, 44100, 480, 511}, Case{6, 48000, 480, 511},
                                           Case{8, 44100, 480, 511}, Case{8, 48000, 480, 511}));

// Every type and variant the parameters select, set before the first buffer.
TEST(EndToEndSelection, EveryTypeAndVariantRendersItsTables) {
  const Planar input = convolver_harness::RandomStream(6, 3072, 5);
  for (uint32_t type = 0; type <= 2; ++type) {
    for (uint32_t variant = 0; variant <= 3; ++variant) {
      SCOPED_TRACE(testing::Message() << "type " << type << " variant " << variant);
      Effect effect;
      ASSERT_EQ(InitializeFor(effect.get(), 6, 48000), S_OK);
      EXPECT_EQ(Set(effect.get(), VirtualizerType, type), S_OK);
      // Variant 3 is the one in force, which the parameter refuses.
      EXPECT_EQ(Set(effect.get(), VirtualizerVariant, variant), variant == 3 ? E_INVALIDARG : S_OK);
      const Planar got = Render(effect.get(), input, Feed{});
      EXPECT_TRUE(SameBits(got, ConvolverReference(input, int32_t(type), int32_t(variant), 512)));
    }
  }
}

// The filter route on: the stereo filter stage filters lane 0's rendering
// with the table chosen (same side A, other side B), its 768-frame blocks
// adding 767 frames of latency to the virtualizer's own unless the buffers
// are a multiple of 768 too.
TEST(EndToEndFiltered, TheFilterStageFiltersTheRenderingWithItsTable) {
  struct Filtered {
    uint16_t channels;
    uint32_t rate;
    int32_t buffer;
    uint32_t table;
    int32_t latency;
  };
  const Filtered cases[] = {{2, 48000, 480, 2, 1278}, {6, 44100, 480, 0, 1278}, {6, 48000, 512, 4, 767},
                            {8, 44100, 1536, 1, 0}, {2, 44100, 768, 3, 511}};
  constexpr int32_t kLength = 15360;  // a multiple of every buffer
  for (const Filtered& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels, " << c.buffer << " frames, table " << c.table);
    const Planar input = convolver_harness::RandomStream(c.channels, kLength, c.table + 20);
    Effect effect;
    ASSERT_EQ(InitializeFor(effect.get(), c.channels, c.rate), S_OK);
    ASSERT_EQ(Set(effect.get(), FilterBypass, 0), S_OK);
    ASSERT_EQ(Set(effect.get(), FilterIndex, c.table), c.table == 0 ? E_INVALIDARG : S_OK);
    Feed feed;
    feed.frames = c.buffer;
    feed.rate = c.rate;
    const Planar got = Render(effect.get(), input, feed);
    const float* table = StereoFilterTables[c.table];
    const std::vector<float> a(table, table + 256), b(table + 256, table + 512);
    // Silence for the latency (up to the transforms' rounding), then the
    // filtered rendering. The worst sample lands at 1.0e-6 to 1.2e-6 of the
    // RMS (float spectra); a frame's shift or a wrong table lands near 1.
    auto expect = convolver_harness::Shuffled(ConvolverReference(input, 1, 3, 512), a, b, kLength - c.latency);
    for (auto& channel : expect) channel.insert(channel.begin(), size_t(c.latency), 0.0);
    EXPECT_LE(convolver_harness::RelativeError(got, expect, 0), 1e-5);
  }
}

// Stereo with the up-mix on and no scratch: lane 1 renders the up-mixed
// input from the first buffer on.
TEST(EndToEndUpmix, StereoWithoutScratchRendersTheUpmixAtOnce) {
  const Planar input = convolver_harness::RandomStream(2, kFrames, 9);
  Effect effect;
  ASSERT_EQ(InitializeFor(effect.get(), 2, 44100), S_OK);
  ASSERT_EQ(Set(effect.get(), StereoUpmix, 1), S_OK);
  Feed feed;
  feed.rate = 44100;
  feed.scratch = false;
  feed.junk = 1000.0f;  // in channel 3 too: the lane must not render it
  const Planar got = Render(effect.get(), input, feed);
  EXPECT_TRUE(SameBits(got, ConvolverReference(Upmixed(input), 1, 3, 512)));
}

}  // namespace
