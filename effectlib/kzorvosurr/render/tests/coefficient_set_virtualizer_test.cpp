// The coefficient-set virtualizer: its database and default selection, what
// it renders against the block 512 convolver loaded with the selected
// record's pair, when it loads, its post-processing modules, and its
// failures.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "effectlib/kzorvosurr/data/builtin_coefficient_sets.h"
#include "effectlib/kzorvosurr/render/coefficient_set_virtualizer.h"
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"
#include "effectlib/kzorvosurr/render/tests/renderer_checks.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"

namespace {

using namespace convolver_harness;
using renderer_checks::ExpectSameAsConvolver;
using renderer_checks::NoPostModules;

constexpr int32_t kBlock = 512;

struct Keys {
  int32_t speaker, azimuth, alpha;
};

// The built-in record of the keys, found in the built-in array itself.
const CoefficientSet& Record(const Keys& k) {
  for (const CoefficientSet& s : BuiltInCoefficientSets) {
    if (s.speakerKey == k.speaker && s.azimuthKey == k.azimuth && s.alphaKey == k.alpha) return s;
  }
  ADD_FAILURE() << "no built-in set " << k.speaker << "/" << k.azimuth << "/" << k.alpha;
  return BuiltInCoefficientSets[0];
}

// The keys of index positions in the built-in data: speakers 5, 10, 15, 20,
// 30; azimuths 5, 7, 9, 11; alphas 0, 2, 4, 6.
Keys KeysAt(int32_t speaker, int32_t azimuth, int32_t alpha) {
  const int32_t speakers[] = {5, 10, 15, 20, 30};
  return {speakers[speaker], 5 + 2 * azimuth, 2 * alpha};
}

struct Selection {
  int32_t speaker, azimuth, alpha;
};

// What the owner writes for a selection.
void Select(CoefficientSetVirtualizer& v, const Selection& s) {
  v.selectedSpeaker = s.speaker;
  v.currentSpeaker = s.speaker;
  v.selectedAzimuth = s.azimuth;
  v.selectedAlpha = s.alpha;
  v.dirtyFlags |= CoefficientSetVirtualizer::SelectionChanged;
}

void LoadRecord(StereoShufflerConvolver& c, const Keys& k) {
  const CoefficientSet& r = Record(k);
  ASSERT_EQ(c.LoadFilterPair({r.responseA, r.responseB}, r.length), 0);
}

// The virtualizer against a bare block 512 convolver loaded with the
// built-in record of the selection before the first call and before each
// call that changes it.
struct SetVirtualizerRun {
  using Change = Selection;
  static constexpr uint32_t Seed = 60;
  SetVirtualizerRun() { NoPostModules(renderer); }

  void Select(const Selection& s) { ::Select(renderer, s); }
  void Load(const Selection* change, int32_t call) {
    const Selection s = change != nullptr ? *change : Selection{0, 1, 0};
    if (call == 0 || change != nullptr) LoadRecord(reference, KeysAt(s.speaker, s.azimuth, s.alpha));
  }

  CoefficientSetVirtualizer renderer;
  StereoShufflerConvolver reference{StereoShufflerConvolver::Configuration::Block512};
};

TEST(CoefficientSetVirtualizer, ConstructionIndexesTheBuiltInSetsAndSelectsZeroOneZero) {
  CoefficientSetVirtualizer v;
  EXPECT_EQ(v.constructionError, 0);
  EXPECT_EQ(v.status, -1);
  EXPECT_EQ(v.setCount, 80);
  ASSERT_EQ(v.speakerCount, 5);
  for (int32_t s = 0; s < 5; ++s) {
    EXPECT_EQ(v.speakers[s].azimuthCount, 4);
    // The index leaves azimuth 3 everywhere; the selection makes speaker 0's 1.
    EXPECT_EQ(v.speakers[s].currentAzimuth, s == 0 ? 1 : 3) << s;
    for (int32_t z = 0; z < 4; ++z) EXPECT_EQ(v.speakers[s].azimuths[z].alphaCount, 4);
  }
  EXPECT_EQ(v.selectedSpeaker, 0);
  EXPECT_EQ(v.selectedAzimuth, 1);
  EXPECT_EQ(v.selectedAlpha, 0);
  EXPECT_EQ(v.currentSpeaker, 0);
  EXPECT_EQ(v.speakers[0].azimuths[1].currentAlpha, 0);
  EXPECT_NE(v.dirtyFlags & CoefficientSetVirtualizer::SelectionChanged, 0) << "the load is pending";
  EXPECT_EQ(v.useEqualizer, 1);
  EXPECT_EQ(v.useBassEnhancer, 1);
  EXPECT_EQ(v.useDynamics, 1);
  EXPECT_EQ(v.equalizerHandle, nullptr);
  EXPECT_EQ(v.convolver.configuration, StereoShufflerConvolver::Configuration::Block512);

  const CoefficientSet* selected = v.SelectedSet();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->speakerKey, 5);
  EXPECT_EQ(selected->azimuthKey, 7);
  EXPECT_EQ(selected->alphaKey, 0);
  EXPECT_EQ(selected->angle, 40);
}

// The first Process loads the default selection (keys 5 / 7 / 0); selecting
// azimuth 3 loads keys 5 / 11 / 0.
TEST(CoefficientSetVirtualizer, DefaultSelectionAndAzimuthThree) {
  EXPECT_EQ(KeysAt(0, 1, 0).azimuth, 7);
  ExpectSameAsConvolver<SetVirtualizerRun>(2, kBlock, 6, [](int32_t) { return nullptr; });
  const Selection third{0, 3, 0};
  EXPECT_EQ(KeysAt(0, 3, 0).azimuth, 11);
  ExpectSameAsConvolver<SetVirtualizerRun>(2, kBlock, 6, [&](int32_t call) { return call == 2 ? &third : nullptr; });
}

// Every one of the 80 selections renders exactly as the convolver loaded
// with that record's pair.
TEST(CoefficientSetVirtualizer, RendersEachSelectionAsTheConvolver) {
  for (int32_t s = 0; s < 5; ++s) {
    for (int32_t z = 0; z < 4; ++z) {
      for (int32_t a = 0; a < 4; ++a) {
        SCOPED_TRACE(testing::Message() << "selection " << s << "/" << z << "/" << a);
        const Selection selection{s, z, a};
        ExpectSameAsConvolver<SetVirtualizerRun>(2, kBlock, 3, [&](int32_t call) { return call == 0 ? &selection : nullptr; });
      }
    }
  }
}

// One load per selection change (also one that writes the same selection
// again), none in between; stereo, 5.1 and 7.1, direct and re-blocked.
TEST(CoefficientSetVirtualizer, LoadsOncePerSelectionChange) {
  const Selection changes[] = {{2, 0, 3}, {4, 2, 1}, {4, 2, 1}, {0, 3, 0}};
  const int32_t at[] = {2, 4, 6, 9};
  for (int32_t channels : {2, 6, 8}) {
    for (int32_t chunk : {kBlock, 2 * kBlock, 480}) {
      ExpectSameAsConvolver<SetVirtualizerRun>(channels, chunk, 12, [&](int32_t call) -> const Selection* {
        for (int32_t i = 0; i < 4; ++i) {
          if (at[i] == call) return &changes[i];
        }
        return nullptr;
      });
    }
  }
}

// A selection that names no stored set loads nothing: the filters in force
// stay with their history, and Update answers as without the request.
TEST(CoefficientSetVirtualizer, SelectionOutsideTheIndexKeepsTheFiltersInForce) {
  for (const Selection bad : {Selection{5, 0, 0}, Selection{8, 0, 0}, Selection{-1, 0, 0}, Selection{0, 4, 0},
                              Selection{0, 8, 0}, Selection{0, 1000, 0}, Selection{0, -1, 0}, Selection{0, 0, 4},
                              Selection{0, 0, 1000}, Selection{0, 0, -1}}) {
    SCOPED_TRACE(testing::Message() << bad.speaker << "/" << bad.azimuth << "/" << bad.alpha);
    const Planar input = RandomStream(2, 6 * kBlock, 7);
    const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
    CoefficientSetVirtualizer v, kept;
    for (CoefficientSetVirtualizer* m : {&v, &kept}) {
      NoPostModules(*m);
      ASSERT_EQ(m->SetFormat(&f), 0);
    }
    const Planar got = RenderWith(v, input, kBlock, [&](int32_t call) {
      if (call == 3) Select(v, bad);
    });
    EXPECT_EQ(got, Render(kept, input, kBlock));
    EXPECT_EQ(v.SelectedSet(), nullptr);
    Select(v, bad);
    EXPECT_EQ(v.Update(), 0);
    EXPECT_EQ(v.dirtyFlags, 0);
  }
}

// The block 512 convolver keeps its history and queues across formats, and
// on its queues the stream comes out 511 frames late.
TEST(CoefficientSetVirtualizer, FormatsKeepTheStreamAndQueuesAdd511Frames) {
  const int32_t frames = 12 * kBlock;
  const Planar input = RandomStream(2, frames, 8);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  CoefficientSetVirtualizer direct, queued, reformatted;
  for (CoefficientSetVirtualizer* v : {&direct, &queued, &reformatted}) {
    NoPostModules(*v);
    ASSERT_EQ(v->SetFormat(&f), 0);
  }
  const Planar expect = Render(direct, input, kBlock);
  const Planar got = Render(queued, input, 500);
  ExpectDelayedBy(got, expect, 511);
  EXPECT_EQ(RenderWith(reformatted, input, kBlock,
                       [&](int32_t call) {
                         if (call % 3 == 2) {
                           EXPECT_EQ(reformatted.SetFormat(&f), 0);
                         }
                       }),
            expect);
}

TEST(CoefficientSetVirtualizer, UpdateReportsLoads) {
  CoefficientSetVirtualizer v;
  NoPostModules(v);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  ASSERT_EQ(v.SetFormat(&f), 0);
  EXPECT_EQ(v.UpdateTree(), 2) << "its own load and the convolver's report of it";
  EXPECT_EQ(v.UpdateTree(), 0);
  v.dirtyFlags |= CoefficientSetVirtualizer::SelectionChanged;
  EXPECT_EQ(v.Update(), 1);
  v.dirtyFlags = 1;
  EXPECT_EQ(v.Update(), 1) << "the bit of value 1 alone loads nothing but is reported";
  EXPECT_EQ(v.convolver.Update(), 1) << "from the load before";
  EXPECT_EQ(v.convolver.Update(), 0);
}

// Every SetFormat switches the equaliser and the bass enhancer off, also
// when something switched them on after the first one.
TEST(CoefficientSetVirtualizer, EverySetFormatSwitchesTheEqualizerAndBassEnhancerOff) {
  renderer_checks::ExpectPostModulesMadeSwitchedOff<CoefficientSetVirtualizer>(8, true);
}

TEST(CoefficientSetVirtualizer, RunsBassEqualizerDynamicsAfterTheConvolver) {
  renderer_checks::ExpectPostModulesRunAfterTheConvolver<CoefficientSetVirtualizer>(6 * kBlock);
}

TEST(CoefficientSetVirtualizer, RefusedFormatProcessesNothingUntilAnAcceptedOne) {
  CoefficientSetVirtualizer v;
  NoPostModules(v);
  for (uint16_t channels : {0, 1, 4, 5, 7, 9}) {
    const WAVEFORMATEXTENSIBLE bad = FloatFormat(channels);
    EXPECT_EQ(v.SetFormat(&bad), -1) << channels;
    EXPECT_EQ(v.status, -1);
  }
  renderer_checks::ExpectProcessDoesNothing(v, 2, kBlock);
  const WAVEFORMATEXTENSIBLE good = FloatFormat(2);
  ASSERT_EQ(v.SetFormat(&good), 0);
  EXPECT_EQ(Render(v, RandomStream(2, kBlock, 12), kBlock).size(), 2u) << "every call handled its frames";
}

// Every selection, for stereo, 5.1 and 7.1, with noise carrying a NaN and an
// infinite sample, then silence: the output is finite once the bad samples
// have left the history and exactly 0 once the signal has.
TEST(CoefficientSetVirtualizer, EverySelectionGivesFiniteOutputAndExactSilence) {
  for (int32_t channels : {2, 6, 8}) {
    const Planar input = renderer_checks::NoiseWithBadSamplesThenSilence(channels, 8 * kBlock, 4 * kBlock, 8);
    CoefficientSetVirtualizer v;
    NoPostModules(v);
    const WAVEFORMATEXTENSIBLE f = FloatFormat(uint16_t(channels));
    ASSERT_EQ(v.SetFormat(&f), 0);
    for (int32_t s = 0; s < 5; ++s) {
      for (int32_t z = 0; z < 4; ++z) {
        for (int32_t a = 0; a < 4; ++a) {
          SCOPED_TRACE(testing::Message() << channels << " channels, selection " << s << "/" << z << "/" << a);
          Select(v, {s, z, a});
          renderer_checks::ExpectFiniteThenSilent(Render(v, input, kBlock), 3 * kBlock, 5 * kBlock);
        }
      }
    }
  }
}

TEST(CoefficientSetVirtualizer, FailedHandlesInMakingOrder) {
  renderer_checks::ExpectFailedHandlesInMakingOrder<CoefficientSetVirtualizer>(2, kBlock);
}

// Any allocation of the constructor that fails (the database's or the
// convolver's) leaves constructionError at -1: nothing is ever processed.
TEST(CoefficientSetVirtualizer, FailedConstructionProcessesNothing) {
  bool succeeded = false;
  for (int64_t allowed = 0; allowed < 1000 && !succeeded; ++allowed) {
    SCOPED_TRACE(testing::Message() << allowed << " allocations allowed");
    std::unique_ptr<CoefficientSetVirtualizer> v;
    {
      allocation_seam::Scope scope(allowed);
      v.reset(new (std::nothrow) CoefficientSetVirtualizer);
    }
    if (v == nullptr) continue;
    if (v->constructionError == 0) {
      succeeded = true;
      continue;
    }
    NoPostModules(*v);
    const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
    v->SetFormat(&f);
    renderer_checks::ExpectProcessDoesNothing(*v, 2, kBlock);
  }
  EXPECT_TRUE(succeeded);
}

// After the first buffers of a format Process allocates nothing, selection
// changes included.
TEST(CoefficientSetVirtualizer, ProcessAllocatesNothingAfterTheFirstBuffers) {
  renderer_checks::ExpectProcessAllocatesNothing<CoefficientSetVirtualizer>(
      8, 480, 5, [](CoefficientSetVirtualizer& v, int32_t k) { Select(v, {k % 5, k % 4, (k + 1) % 4}); });
}

}  // namespace
