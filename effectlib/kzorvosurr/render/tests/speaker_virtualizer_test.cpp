// The speaker virtualizer: its selection of the built-in tables, what it
// renders against a convolver loaded with the same tables, when it loads,
// its post-processing handles, and its failures.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <vector>

#include "effectlib/kzorvosurr/data/head_response_sets.h"
#include "effectlib/kzorvosurr/data/tail_responses.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"
#include "effectlib/kzorvosurr/render/speaker_virtualizer.h"
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"
#include "effectlib/kzorvosurr/render/tests/renderer_checks.h"

namespace {

using namespace convolver_harness;

constexpr int32_t kBlock = 512;

Planar Filled(int32_t channels, int32_t frames, float value) {
  return Planar(size_t(channels), std::vector<float>(size_t(frames), value));
}

using renderer_checks::ExpectSameAsConvolver;
using renderer_checks::NoPostModules;

struct Selection {
  int32_t type, variant;
};

// Before call k of a run: the selection the owner writes (with the reload
// bit), if any.
using Changes = std::function<const Selection*(int32_t call)>;

// The virtualizer against a bare convolver that loads the built-in tables
// by pointer where the virtualizer should: before the first call with the
// construction's selection (type 1, variant 2) and before every call that
// changes the selection to one with a known type.
struct VirtualizerRun {
  using Change = Selection;
  static constexpr uint32_t Seed = 40;
  VirtualizerRun() { NoPostModules(renderer); }

  void Select(const Selection& s) {
    renderer.virtualizerType = s.type;
    renderer.virtualizerVariant = s.variant;
    renderer.dirtyFlags |= SpeakerVirtualizer::SelectionChanged;
  }
  void Load(const Selection* change, int32_t call) {
    const Selection s = change != nullptr ? *change : Selection{1, 2};
    if ((call != 0 && change == nullptr) || s.type < 0 || s.type > 2) return;
    // The selection table: variants 0, 1, 3 themselves, any other 2.
    const int32_t set = s.variant == 0 || s.variant == 1 || s.variant == 3 ? s.variant : 2;
    const HeadResponseSet& heads = HeadResponseSets[s.type][set];
    reference.LoadFilters({{heads.table[0], heads.table[1], heads.table[2], heads.table[3], heads.table[4]}}, 1024,
                          {{TailResponsePairs[s.type].left, TailResponsePairs[s.type].right}}, 3072);
  }

  SpeakerVirtualizer renderer;
  SurroundConvolver reference;
};

TEST(SpeakerVirtualizer, ConstructionValues) {
  SpeakerVirtualizer v;
  EXPECT_EQ(v.dirtyFlags, -1);
  EXPECT_EQ(v.virtualizerType, 1);
  EXPECT_EQ(v.virtualizerVariant, 2);
  EXPECT_EQ(v.useEqualizer, 1);
  EXPECT_EQ(v.useBassEnhancer, 1);
  EXPECT_EQ(v.useDynamics, 1);
  EXPECT_EQ(v.equalizerHandle, nullptr);
  EXPECT_EQ(v.bassEnhancerHandle, nullptr);
  EXPECT_EQ(v.dynamicsHandle, nullptr);
  EXPECT_EQ(v.status, -1);

  // Unformatted: nothing runs and nothing is written.
  Planar in = RandomStream(2, kBlock, 1), out = Silence(2, kBlock);
  std::vector<float*> ip{in[0].data(), in[1].data()}, op{out[0].data(), out[1].data()};
  const Planar before = in;
  EXPECT_EQ(v.Process(ip.data(), op.data(), kBlock), 0);
  EXPECT_EQ(in, before);
  EXPECT_EQ(out, Silence(2, kBlock));
  EXPECT_EQ(v.dirtyFlags, -1) << "no load yet";
}

// The selection table: variants 0, 1 and 3 themselves, every other value
// variant 2; the family's tail pair; the pointers of the built-in tables.
TEST(SpeakerVirtualizer, SelectsTheBuiltInTablesByTypeAndVariant) {
  const int32_t variants[] = {0, 1, 2, 3, 4, 5, -1, 7, INT32_MIN, INT32_MAX};
  for (int32_t t = 0; t < HeadFamilyCount; ++t) {
    for (int32_t variant : variants) {
      const int32_t set = variant == 0 || variant == 1 || variant == 3 ? variant : 2;
      BuiltInFilters f;
      ASSERT_TRUE(SelectBuiltInFilters(t, variant, f));
      for (int32_t i = 0; i < HeadTableCount; ++i) {
        EXPECT_EQ(f.heads.response[i], HeadResponseSets[t][set].table[i]) << t << " " << variant << " h" << i;
      }
      EXPECT_EQ(f.tails.response[0], TailResponsePairs[t].left);
      EXPECT_EQ(f.tails.response[1], TailResponsePairs[t].right);
    }
  }
  for (int32_t t : {-1, 3, 4, INT32_MIN, INT32_MAX}) {
    BuiltInFilters f{};
    EXPECT_FALSE(SelectBuiltInFilters(t, 2, f)) << t;
    EXPECT_EQ(f.heads.response[0], nullptr);
  }
}

// Every built-in selection, loaded at the first Process, renders exactly as
// the convolver loaded with the same tables.
TEST(SpeakerVirtualizer, RendersEachSelectionAsTheConvolver) {
  for (int32_t t = 0; t < HeadFamilyCount; ++t) {
    for (int32_t variant : {0, 1, 2, 3, 5, -1}) {
      SCOPED_TRACE(testing::Message() << "type " << t << ", variant " << variant);
      const Selection s{t, variant};
      ExpectSameAsConvolver<VirtualizerRun>(6, kBlock, 10, [&](int32_t call) { return call == 0 ? &s : nullptr; });
    }
  }
}

// One load at the first Process, one at each selection change (also one
// that writes the same selection again), none in between: any extra load
// would empty the delay lines and show in the output. Stereo, 5.1 and 7.1,
// direct and re-blocked.
TEST(SpeakerVirtualizer, LoadsOncePerSelectionChange) {
  const Selection changes[] = {{0, 3}, {2, 5}, {2, 5}, {1, 0}};
  const int32_t at[] = {3, 6, 8, 11};
  const Changes plan = [&](int32_t call) -> const Selection* {
    for (int32_t i = 0; i < 4; ++i) {
      if (at[i] == call) return &changes[i];
    }
    return nullptr;
  };
  for (int32_t channels : {2, 6, 8}) {
    for (int32_t chunk : {512, 1024, 480}) ExpectSameAsConvolver<VirtualizerRun>(channels, chunk, 14, plan);
  }
}

TEST(SpeakerVirtualizer, UpdateReportsLoads) {
  SpeakerVirtualizer v;
  NoPostModules(v);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  ASSERT_EQ(v.SetFormat(&f), 0);
  // Its own load and the convolver's report of it.
  EXPECT_EQ(v.UpdateTree(), 2);
  EXPECT_EQ(v.UpdateTree(), 0);
  EXPECT_EQ(v.Update(), 0);
  v.dirtyFlags |= SpeakerVirtualizer::SelectionChanged;
  EXPECT_EQ(v.Update(), 1);
  EXPECT_EQ(v.dirtyFlags, 0);
  v.dirtyFlags = 1;
  EXPECT_EQ(v.Update(), 1) << "the bit of value 1 alone loads nothing but is reported";
  EXPECT_EQ(v.convolver.Update(), 1) << "from the load before";
  EXPECT_EQ(v.convolver.Update(), 0);
}

// A type outside 0 to 2 (which the owner never stores) loads nothing: the
// filters in force stay, with their delay lines, and no table outside the
// arrays is addressed.
TEST(SpeakerVirtualizer, UnknownTypeKeepsTheFiltersInForce) {
  for (int32_t type : {-1, 3, 100, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE(type);
    const Selection bad{type, 1};
    ExpectSameAsConvolver<VirtualizerRun>(6, kBlock, 8, [&](int32_t call) { return call == 4 ? &bad : nullptr; });
  }
  // Unknown from the start: nothing is ever loaded, so the convolver renders
  // nothing, yet every call reports its frames.
  SpeakerVirtualizer v;
  NoPostModules(v);
  v.virtualizerType = 3;
  const WAVEFORMATEXTENSIBLE f = FloatFormat(6);
  ASSERT_EQ(v.SetFormat(&f), 0);
  const Planar out = Render(v, RandomStream(6, 4 * kBlock, 2), kBlock);
  EXPECT_EQ(out, Silence(2, 4 * kBlock));
  EXPECT_EQ(v.convolver.loadedHeadLength, 0);
}

// A frame count that is not a multiple of 512 moves the convolver onto its
// queues: the stream comes out 511 frames late and otherwise unchanged.
TEST(SpeakerVirtualizer, OtherFrameCountsAdd511FramesOfLatency) {
  const int32_t frames = 20 * kBlock;
  const Planar input = RandomStream(8, frames, 9);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(8);
  SpeakerVirtualizer direct, queued;
  for (SpeakerVirtualizer* v : {&direct, &queued}) {
    NoPostModules(*v);
    ASSERT_EQ(v->SetFormat(&f), 0);
  }
  const Planar expect = Render(direct, input, kBlock);
  const Planar got = Render(queued, input, 500);
  ExpectDelayedBy(got, expect, 511);
}

TEST(SpeakerVirtualizer, NoHandlesWithoutUseFlags) {
  SpeakerVirtualizer v;
  NoPostModules(v);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(6);
  ASSERT_EQ(v.SetFormat(&f), 0);
  Render(v, RandomStream(6, 2 * kBlock, 3), kBlock);
  ASSERT_EQ(v.SetFormat(&f), 0);
  EXPECT_EQ(v.equalizerHandle, nullptr);
  EXPECT_EQ(v.bassEnhancerHandle, nullptr);
  EXPECT_EQ(v.dynamicsHandle, nullptr);
  EXPECT_EQ(v.outputFormat.Format.nChannels, 2);
}

// With the flags on, SetFormat makes all three, switches the new equaliser
// and bass enhancer off and formats them with the two-channel output; a
// later SetFormat leaves a module that was switched on again as it is.
TEST(SpeakerVirtualizer, MakesTheFlaggedModulesSwitchedOff) {
  renderer_checks::ExpectPostModulesMadeSwitchedOff<SpeakerVirtualizer>(6, false);
}

TEST(SpeakerVirtualizer, RunsBassEqualizerDynamicsAfterTheConvolver) {
  renderer_checks::ExpectPostModulesRunAfterTheConvolver<SpeakerVirtualizer>(6 * kBlock);
}

TEST(SpeakerVirtualizer, FailedHandlesInMakingOrder) {
  renderer_checks::ExpectFailedHandlesInMakingOrder<SpeakerVirtualizer>(2, kBlock);
}

TEST(SpeakerVirtualizer, RefusedFormatProcessesNothingUntilAnAcceptedOne) {
  SpeakerVirtualizer v;
  NoPostModules(v);
  for (uint16_t channels : {1, 4, 5, 7}) {
    const WAVEFORMATEXTENSIBLE bad = FloatFormat(channels);
    EXPECT_EQ(v.SetFormat(&bad), -1) << channels;
    EXPECT_EQ(v.status, -1);
  }
  EXPECT_EQ(v.SetFormat(nullptr), -1);
  Planar in = RandomStream(2, kBlock, 5), out = Filled(2, kBlock, 7.0f);
  std::vector<float*> ip{in[0].data(), in[1].data()}, op{out[0].data(), out[1].data()};
  EXPECT_EQ(v.Process(ip.data(), op.data(), kBlock), 0);
  EXPECT_EQ(out, Filled(2, kBlock, 7.0f));
  const WAVEFORMATEXTENSIBLE good = FloatFormat(2);
  ASSERT_EQ(v.SetFormat(&good), 0);
  EXPECT_EQ(v.Process(ip.data(), op.data(), kBlock), kBlock);
}

// The convolver failing to make its stores renders nothing; the virtualizer
// still reports its frames.
TEST(SpeakerVirtualizer, ReportsFramesWhenTheConvolverWritesNothing) {
  SpeakerVirtualizer v;
  NoPostModules(v);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  ASSERT_EQ(v.SetFormat(&f), 0);
  Planar in = RandomStream(2, kBlock, 6), out = Filled(2, kBlock, 7.0f);
  std::vector<float*> ip{in[0].data(), in[1].data()}, op{out[0].data(), out[1].data()};
  {
    allocation_seam::Scope scope(0);
    EXPECT_EQ(v.Process(ip.data(), op.data(), kBlock), kBlock);
  }
  EXPECT_EQ(v.convolver.constructionError, -1);
  EXPECT_EQ(v.Process(ip.data(), op.data(), kBlock), kBlock);
}

// After the first buffer of a format, Process allocates nothing, reloads
// included.
TEST(SpeakerVirtualizer, ProcessAllocatesNothingAfterTheFirstBuffers) {
  renderer_checks::ExpectProcessAllocatesNothing<SpeakerVirtualizer>(
      6, kBlock, 3, [](SpeakerVirtualizer& v, int32_t type) {
        v.virtualizerType = type;
        v.dirtyFlags |= SpeakerVirtualizer::SelectionChanged;
      });
}

// Every type and variant a caller can write, legal or not, with noise and a
// burst of NaN and infinite samples: the output stays finite outside the
// burst's reach (eight blocks, the whole response), and Process always
// reports its frames.
TEST(SpeakerVirtualizer, EverySettingGivesFiniteOutput) {
  for (int32_t channels : {2, 6, 8}) {
    SpeakerVirtualizer v;
    NoPostModules(v);
    const WAVEFORMATEXTENSIBLE f = FloatFormat(uint16_t(channels));
    ASSERT_EQ(v.SetFormat(&f), 0);
    for (int32_t type = -1; type <= 3; ++type) {
      for (int32_t variant = -1; variant <= 5; ++variant) {
        v.virtualizerType = type;
        v.virtualizerVariant = variant;
        v.dirtyFlags |= SpeakerVirtualizer::SelectionChanged;
        Planar input = RandomStream(channels, 12 * kBlock, uint32_t(100 + type * 10 + variant));
        input[0][10] = NAN;
        input[size_t(channels - 1)][20] = INFINITY;
        const Planar out = Render(v, input, kBlock);
        ASSERT_EQ(out.size(), 2u);
        for (const auto& c : out) {
          for (int32_t k = 9 * kBlock; k < 12 * kBlock; ++k) {
            ASSERT_TRUE(std::isfinite(c[size_t(k)])) << channels << " " << type << " " << variant << " " << k;
          }
        }
      }
    }
  }
}

}  // namespace
