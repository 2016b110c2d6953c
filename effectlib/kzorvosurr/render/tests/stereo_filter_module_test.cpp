// The stereo filter module: its selection of the built-in tables, what it
// renders against a convolver loaded with the same table, when it loads, its
// formats, and its post-processing handles, which it never runs.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "effectlib/kzorvosurr/data/stereo_filter_tables.h"
#include "effectlib/kzorvosurr/render/stereo_filter_module.h"
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"
#include "effectlib/kzorvosurr/render/tests/renderer_checks.h"

namespace {

using namespace convolver_harness;
using renderer_checks::ExpectSameAsConvolver;
using renderer_checks::NoPostModules;

constexpr int32_t kBlock = 768;

// The table an index selects: 0 to 3 themselves, anything else 4.
const float* TableFor(int32_t index) { return StereoFilterTables[index >= 0 && index <= 3 ? index : 4]; }

void Select(StereoFilterModule& m, int32_t index) {
  m.filterIndex = index;
  m.dirtyFlags |= StereoFilterModule::SelectionChanged;
}

// The module against a bare block 768 convolver that loads the selected
// table by pointer before the same calls.
struct FilterModuleRun {
  using Change = int32_t;
  static constexpr uint32_t Seed = 50;

  void Select(int32_t index) { ::Select(renderer, index); }
  void Load(const int32_t* index, int32_t) {
    if (index != nullptr) reference.LoadFilterTable(TableFor(*index));
  }

  StereoFilterModule renderer;
  StereoShufflerConvolver reference{StereoShufflerConvolver::Configuration::Block768};
};

TEST(StereoFilterModule, ConstructionValues) {
  StereoFilterModule m;
  EXPECT_EQ(m.dirtyFlags, 0) << "nothing to load until the owner asks";
  EXPECT_EQ(m.filterIndex, 2);
  EXPECT_EQ(m.useEqualizer, 1);
  EXPECT_EQ(m.useBassEnhancer, 1);
  EXPECT_EQ(m.useDynamics, 1);
  EXPECT_EQ(m.equalizerHandle, nullptr);
  EXPECT_EQ(m.bassEnhancerHandle, nullptr);
  EXPECT_EQ(m.dynamicsHandle, nullptr);
  EXPECT_EQ(m.status, -1);
  EXPECT_EQ(m.convolver.configuration, StereoShufflerConvolver::Configuration::Block768);
  EXPECT_EQ(m.convolver.blockLength, 768);
}

TEST(StereoFilterModule, SelectsTablesZeroToThreeAndFourForEveryOtherIndex) {
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(SelectStereoFilterTable(i), StereoFilterTables[i]) << i;
  for (int32_t i : {4, 5, 7, -1, 100, INT_MIN, INT_MAX}) {
    EXPECT_EQ(SelectStereoFilterTable(i), StereoFilterTables[4]) << i;
  }
}

// Each index, loaded at the first Process after the owner sets it, renders
// exactly as the convolver loaded with its table; stereo and 5.1.
TEST(StereoFilterModule, RendersEachIndexAsTheConvolver) {
  for (int32_t channels : {2, 6}) {
    for (int32_t index : {0, 1, 2, 3, 4, 7, -1}) {
      SCOPED_TRACE(testing::Message() << "index " << index);
      ExpectSameAsConvolver<FilterModuleRun>(channels, kBlock, 4, [&](int32_t call) { return call == 0 ? &index : nullptr; });
    }
  }
}

// One load per index change (also one that writes the same index again),
// none in between: an extra load would empty the history and show in the
// output. Direct, in two blocks a call, and re-blocked.
TEST(StereoFilterModule, LoadsOncePerIndexChange) {
  const int32_t indices[] = {0, 3, 3, 7};
  const int32_t at[] = {0, 3, 5, 8};
  for (int32_t chunk : {kBlock, 2 * kBlock, 500}) {
    ExpectSameAsConvolver<FilterModuleRun>(2, chunk, 11, [&](int32_t call) -> const int32_t* {
      for (int32_t i = 0; i < 4; ++i) {
        if (at[i] == call) return &indices[i];
      }
      return nullptr;
    });
  }
}

// Without a selection from the owner nothing is loaded, and the convolver
// renders silence.
TEST(StereoFilterModule, LoadsNothingUntilTheOwnerSelects) {
  StereoFilterModule m;
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  ASSERT_EQ(m.SetFormat(&f), 0);
  EXPECT_EQ(Render(m, RandomStream(2, 3 * kBlock, 1), kBlock), Silence(2, 3 * kBlock));
  EXPECT_EQ(m.Update(), 0);
}

// A SetFormat keeps the filters but clears the convolver's history and its
// re-blocking: what follows is what a fresh convolver with the same table
// renders of it alone, without delay for whole blocks.
TEST(StereoFilterModule, SetFormatKeepsTheFiltersAndClearsTheHistory) {
  for (int32_t chunk : {kBlock, 500}) {
    SCOPED_TRACE(chunk);
    StereoFilterModule m;
    const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
    ASSERT_EQ(m.SetFormat(&f), 0);
    Select(m, 1);
    Render(m, RandomStream(2, 5 * chunk, 2), chunk);
    ASSERT_EQ(m.SetFormat(&f), 0);
    EXPECT_EQ(m.convolver.queuesActive, 0);
    const Planar input = RandomStream(2, 4 * kBlock, 3);

    StereoShufflerConvolver fresh(StereoShufflerConvolver::Configuration::Block768);
    ASSERT_EQ(fresh.SetFormat(&f), 0);
    fresh.LoadFilterTable(StereoFilterTables[1]);
    EXPECT_EQ(Render(m, input, kBlock), Render(fresh, input, kBlock));
  }
}

// A frame count that is not a multiple of 768 moves the convolver onto its
// queues: the stream comes out 767 frames late and otherwise unchanged.
TEST(StereoFilterModule, OtherFrameCountsAdd767FramesOfLatency) {
  const int32_t frames = 10 * kBlock;
  const Planar input = RandomStream(2, frames, 4);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  StereoFilterModule direct, queued;
  for (StereoFilterModule* m : {&direct, &queued}) {
    ASSERT_EQ(m->SetFormat(&f), 0);
    Select(*m, 0);
  }
  const Planar expect = Render(direct, input, kBlock);
  const Planar got = Render(queued, input, 700);
  ExpectDelayedBy(got, expect, 767);
}

TEST(StereoFilterModule, UpdateTreeIsTheConvolversThenItsOwn) {
  StereoFilterModule m;
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  ASSERT_EQ(m.SetFormat(&f), 0);
  Select(m, 3);
  // The convolver has nothing to report yet; the module's own Update loads.
  EXPECT_EQ(m.UpdateTree(), 1);
  EXPECT_EQ(m.dirtyFlags, 0);
  // Now the convolver reports that load.
  EXPECT_EQ(m.UpdateTree(), 1);
  EXPECT_EQ(m.UpdateTree(), 0);
  m.dirtyFlags = 1;
  EXPECT_EQ(m.Update(), 1) << "the bit of value 1 alone loads nothing but is reported";
  EXPECT_EQ(m.convolver.Update(), 0);
}

// With the flags on, the first SetFormat makes all three modules, the
// equaliser and the bass enhancer switched off, and formats them with the
// two-channel output; later formats leave a module switched on again as it
// is.
TEST(StereoFilterModule, MakesThePostModulesSwitchedOff) {
  renderer_checks::ExpectPostModulesMadeSwitchedOff<StereoFilterModule>(6, false);
}

// None of them is ever run, even switched on: the output is the convolver's
// alone.
TEST(StereoFilterModule, NeverRunsThePostModules) {
  const WAVEFORMATEXTENSIBLE f = FloatFormat(6);
  StereoFilterModule m, alone;
  NoPostModules(alone);
  ASSERT_EQ(m.SetFormat(&f), 0);
  ASSERT_EQ(alone.SetFormat(&f), 0);
  m.equalizerHandle->Get()->SetEnabled(1);
  m.bassEnhancerHandle->Get()->SetEnabled(1);
  Select(m, 2);
  Select(alone, 2);
  const Planar input = RandomStream(6, 6 * kBlock, 5);
  EXPECT_EQ(Render(m, input, kBlock), Render(alone, input, kBlock));
}

TEST(StereoFilterModule, RefusedFormatProcessesNothingUntilAnAcceptedOne) {
  StereoFilterModule m;
  for (uint16_t channels : {1, 4, 5, 7, 8}) {
    const WAVEFORMATEXTENSIBLE bad = FloatFormat(channels);
    EXPECT_EQ(m.SetFormat(&bad), -1) << channels;
    EXPECT_EQ(m.status, -1);
  }
  EXPECT_EQ(m.SetFormat(nullptr), -1);
  Select(m, 0);
  renderer_checks::ExpectProcessDoesNothing(m, 2, kBlock);
  EXPECT_NE(m.dirtyFlags, 0) << "nothing ran, not even the load";
  const WAVEFORMATEXTENSIBLE good = FloatFormat(2);
  ASSERT_EQ(m.SetFormat(&good), 0);
  EXPECT_EQ(Render(m, RandomStream(2, kBlock, 6), kBlock).size(), 2u) << "every call handled its frames";
}

// Every index a caller can write, stereo and 5.1, direct and re-blocked, with
// noise carrying a NaN and an infinite sample, then silence: the output is
// finite once the bad samples have left the history and exactly 0 once the
// signal has.
TEST(StereoFilterModule, EverySettingGivesFiniteOutputAndExactSilence) {
  for (int32_t channels : {2, 6}) {
    const Planar input = renderer_checks::NoiseWithBadSamplesThenSilence(channels, 8 * kBlock, 4 * kBlock, 7);
    for (int32_t chunk : {kBlock, 500}) {
      const int32_t delay = chunk == kBlock ? 0 : kBlock - 1;
      StereoFilterModule m;
      NoPostModules(m);
      const WAVEFORMATEXTENSIBLE f = FloatFormat(uint16_t(channels));
      ASSERT_EQ(m.SetFormat(&f), 0);
      for (int32_t index : {-1, 0, 1, 2, 3, 4, 5, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(testing::Message() << channels << " channels, buffers of " << chunk << ", index " << index);
        Select(m, index);
        renderer_checks::ExpectFiniteThenSilent(Render(m, input, chunk), 2 * kBlock + delay, 5 * kBlock + delay);
      }
    }
  }
}

TEST(StereoFilterModule, FailedHandlesInMakingOrder) {
  renderer_checks::ExpectFailedHandlesInMakingOrder<StereoFilterModule>(2, kBlock);
}

// After the first buffers of a format Process allocates nothing, index
// changes included.
TEST(StereoFilterModule, ProcessAllocatesNothingAfterTheFirstBuffers) {
  renderer_checks::ExpectProcessAllocatesNothing<StereoFilterModule>(
      6, 500, 6, [](StereoFilterModule& m, int32_t k) { Select(m, k - 1); });
}

}  // namespace
