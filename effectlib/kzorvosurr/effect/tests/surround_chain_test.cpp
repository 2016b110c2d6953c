// The processing lane: its starting selection, the selection operations and
// what each hands to the virtualizer, formatting, what it renders, and what
// a lane whose construction failed in part does.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "effectlib/kzorvosurr/data/stereo_filter_tables.h"
#include "effectlib/kzorvosurr/effect/surround_chain.h"
#include "effectlib/kzorvosurr/effect/tests/effect_host.h"
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace {

using convolver_harness::Planar;
using effect_test::ConvolverReference;
using effect_test::SameBits;
using module_test::FloatFormat;

constexpr int32_t kReload = SpeakerVirtualizer::SelectionChanged;

// The virtualizer's type and variant, and whether a reload waits; the
// reload bit is cleared for the next look.
struct Sent {
  int32_t type, variant;
  bool reload;
};
Sent Take(SurroundChain& lane) {
  SpeakerVirtualizer& v = *lane.virtualizerHandle.Get();
  const Sent s = {v.virtualizerType, v.virtualizerVariant, (v.dirtyFlags & kReload) != 0};
  v.dirtyFlags = 0;
  return s;
}

TEST(SurroundChain, StartsWithItsSelectionSentAndItsPostProcessingOff) {
  SurroundChain lane;
  EXPECT_EQ(lane.constructionError, 0);
  EXPECT_EQ(lane.status, -1);
  EXPECT_EQ(lane.filterRoute, 1);
  EXPECT_EQ(lane.filteredType, 1);
  EXPECT_EQ(lane.directType, 1);
  EXPECT_EQ(lane.GetVariant(), 1);
  EXPECT_EQ(lane.GetFilterIndex(), 0);
  EXPECT_EQ(lane.enabled, 1);
  SpeakerVirtualizer& v = *lane.virtualizerHandle.Get();
  EXPECT_EQ(v.useEqualizer, 0);
  EXPECT_EQ(v.useBassEnhancer, 0);
  EXPECT_EQ(v.useDynamics, 0);
  const Sent sent = Take(lane);
  EXPECT_EQ(sent.type, 1);
  EXPECT_EQ(sent.variant, 1);
  EXPECT_TRUE(sent.reload);
  StereoFilterModule& filter = *lane.stereoFilterHandle.Get();
  EXPECT_EQ(filter.filterIndex, 0);
  EXPECT_NE(filter.dirtyFlags & StereoFilterModule::SelectionChanged, 0);
  EXPECT_EQ(filter.useEqualizer, 1);  // the lane leaves the stage's own modules as they are
  CoefficientSetVirtualizer& sets = *lane.setVirtualizerHandle.Get();
  EXPECT_EQ(sets.useEqualizer, 0);
  EXPECT_EQ(sets.useBassEnhancer, 0);
  EXPECT_EQ(sets.useDynamics, 0);
  EXPECT_EQ(sets.selectedSpeaker, 0);
  EXPECT_EQ(sets.selectedAzimuth, 1);
  ASSERT_NE(lane.equalizerHandle, nullptr);
  ASSERT_NE(lane.bassEnhancerHandle, nullptr);
  ASSERT_NE(lane.dynamicsHandle, nullptr);
  EXPECT_EQ(lane.equalizerHandle->Get()->enabled, 0);
  EXPECT_EQ(lane.bassEnhancerHandle->Get()->enabled, 0);
}

TEST(SurroundChain, ATypeReachesTheVirtualizerOnlyOnItsOwnRoute) {
  SurroundChain lane;
  Take(lane);
  lane.SetDirectType(2);  // route on: stored only
  EXPECT_EQ(lane.directType, 2);
  Sent sent = Take(lane);
  EXPECT_EQ(sent.type, 1);
  EXPECT_FALSE(sent.reload);
  lane.SetFilterRoute(false);
  EXPECT_EQ(lane.dirtyFlags, 2);
  sent = Take(lane);
  EXPECT_EQ(sent.type, 2);
  EXPECT_TRUE(sent.reload);
  lane.SetFilteredType(0);  // route off: stored only
  EXPECT_FALSE(Take(lane).reload);
  lane.SetFilterRoute(true);
  sent = Take(lane);
  EXPECT_EQ(sent.type, 0);
  EXPECT_TRUE(sent.reload);
  // Types the virtualizer has no family for are kept but not sent.
  for (int32_t type : {3, -1, 7}) {
    lane.SetFilteredType(type);
    EXPECT_EQ(lane.filteredType, type);
    sent = Take(lane);
    EXPECT_EQ(sent.type, 0);
    EXPECT_FALSE(sent.reload);
  }
}

TEST(SurroundChain, VariantAndFilterIndexAreKeptAsGiven) {
  SurroundChain lane;
  Take(lane);
  for (int32_t variant : {0, 3, 7, -1}) {
    lane.SetVariant(variant);
    EXPECT_EQ(lane.GetVariant(), variant);
    const Sent sent = Take(lane);
    EXPECT_EQ(sent.variant, variant);
    EXPECT_TRUE(sent.reload);
  }
  // The filter table reaches the stereo filter stage whatever the route.
  lane.SetFilterRoute(false);
  Take(lane);
  StereoFilterModule& filter = *lane.stereoFilterHandle.Get();
  filter.dirtyFlags = 0;
  lane.SetFilterIndex(4);
  EXPECT_EQ(lane.GetFilterIndex(), 4);
  EXPECT_EQ(filter.filterIndex, 4);
  EXPECT_NE(filter.dirtyFlags & StereoFilterModule::SelectionChanged, 0);
  EXPECT_FALSE(Take(lane).reload);
}

// Filtered type 3: the variant and the filter index choose the
// coefficient-set virtualizer's azimuth and speaker, within its index.
TEST(SurroundChain, TypeThreeSelectsInTheCoefficientSetDatabase) {
  SurroundChain lane;
  lane.SetFilteredType(3);
  CoefficientSetVirtualizer& sets = *lane.setVirtualizerHandle.Get();
  StereoFilterModule& filter = *lane.stereoFilterHandle.Get();
  sets.dirtyFlags = filter.dirtyFlags = 0;
  Take(lane);
  EXPECT_EQ(lane.GetVariant(), 1);  // the azimuth selected at construction
  lane.SetVariant(3);
  EXPECT_EQ(sets.selectedAzimuth, 3);
  EXPECT_EQ(sets.speakers[0].currentAzimuth, 3);
  EXPECT_EQ(sets.speakers[0].azimuths[3].currentAlpha, 0);
  EXPECT_NE(sets.dirtyFlags & CoefficientSetVirtualizer::SelectionChanged, 0);
  EXPECT_EQ(lane.variant, 1);
  EXPECT_EQ(lane.GetVariant(), 3);
  EXPECT_FALSE(Take(lane).reload);
  EXPECT_EQ(sets.SelectedSet()->azimuthKey, 11);
  lane.SetFilterIndex(2);
  EXPECT_EQ(sets.selectedSpeaker, 2);
  EXPECT_EQ(sets.currentSpeaker, 2);
  EXPECT_EQ(sets.speakers[2].currentAzimuth, 3);
  EXPECT_EQ(lane.GetFilterIndex(), 2);
  EXPECT_EQ(filter.dirtyFlags, 0);
  EXPECT_EQ(sets.SelectedSet()->speakerKey, 15);
  // Indices the database has no entry for change nothing.
  sets.dirtyFlags = 0;
  for (int32_t bad : {-1, 4, 9}) lane.SetVariant(bad);
  for (int32_t bad : {-1, 5, 8}) lane.SetFilterIndex(bad);
  EXPECT_EQ(sets.selectedAzimuth, 3);
  EXPECT_EQ(sets.selectedSpeaker, 2);
  EXPECT_EQ(sets.dirtyFlags, 0);
  EXPECT_EQ(lane.filterIndex, 8);  // kept as given
}

TEST(SurroundChain, ResetSelectionAfterAnySettings) {
  SurroundChain lane;
  lane.SetFilteredType(2);
  lane.SetFilterRoute(false);
  lane.SetDirectType(0);
  lane.SetVariant(2);
  lane.SetFilterIndex(3);
  lane.enabled = 0;
  Take(lane);
  lane.ResetSelection();
  EXPECT_EQ(lane.filterRoute, 0);
  EXPECT_EQ(lane.filteredType, 1);
  EXPECT_EQ(lane.directType, 1);
  EXPECT_EQ(lane.GetVariant(), 3);
  EXPECT_EQ(lane.GetFilterIndex(), 0);
  EXPECT_EQ(lane.enabled, 1);
  EXPECT_EQ(lane.dirtyFlags, 2);
  const Sent sent = Take(lane);
  EXPECT_EQ(sent.type, 1);
  EXPECT_EQ(sent.variant, 3);
  EXPECT_TRUE(sent.reload);
}

TEST(SurroundChain, SetFormatFormatsEverythingAndResendsTheType) {
  SurroundChain lane;
  lane.SetFilterRoute(false);
  lane.SetDirectType(2);
  Take(lane);
  const WAVEFORMATEXTENSIBLE six = FloatFormat(6);
  ASSERT_EQ(lane.SetFormat(&six), 0);
  EXPECT_EQ(lane.status, 0);
  EXPECT_EQ(std::memcmp(&lane.inputFormat, &six, sizeof six), 0);
  EXPECT_EQ(lane.outputFormat.Format.nChannels, 2);
  for (ModuleHandle* post : {static_cast<ModuleHandle*>(lane.equalizerHandle.get()),
                             static_cast<ModuleHandle*>(lane.dynamicsHandle.get()),
                             static_cast<ModuleHandle*>(lane.bassEnhancerHandle.get())}) {
    EXPECT_EQ(std::memcmp(post->GetInputFormat(), &lane.outputFormat, sizeof six), 0);
  }
  const Sent sent = Take(lane);
  EXPECT_EQ(sent.type, 2);
  EXPECT_TRUE(sent.reload);

  // Four channels are refused by the virtualizer: nothing is processed.
  const WAVEFORMATEXTENSIBLE four = FloatFormat(4);
  EXPECT_EQ(lane.SetFormat(&four), -1);
  EXPECT_EQ(lane.status, -1);
  EXPECT_EQ(lane.SetFormat(nullptr), -1);
  const Planar input = convolver_harness::RandomStream(4, 512, 1);
  Planar buffers = input, out = convolver_harness::Silence(2, 512);
  std::vector<float*> in, o{out[0].data(), out[1].data()};
  for (auto& c : buffers) in.push_back(c.data());
  EXPECT_EQ(lane.Process(in.data(), o.data(), 512), 0);
  EXPECT_EQ(buffers, input);
  EXPECT_EQ(out, convolver_harness::Silence(2, 512));
}

// The virtualizer alone renders, with the lane's selection.
TEST(SurroundChain, RendersThroughTheVirtualizer) {
  for (int32_t channels : {2, 6, 8}) {
    SCOPED_TRACE(channels);
    SurroundChain lane;
    const WAVEFORMATEXTENSIBLE f = FloatFormat(uint16_t(channels));
    ASSERT_EQ(lane.SetFormat(&f), 0);
    lane.ResetSelection();
    lane.SetDirectType(0);
    lane.SetVariant(1);
    const Planar input = convolver_harness::RandomStream(channels, 4 * 480, 2);
    EXPECT_TRUE(SameBits(convolver_harness::Render(lane, input, 480), ConvolverReference(input, 0, 1, 480)));
  }
}

// With the route on, the stereo filter stage filters the virtualizer's
// output with its table; with filtered type 3 the coefficient-set
// virtualizer renders alone.
TEST(SurroundChain, RouteOnFiltersTheRenderingAndTypeThreeRendersTheSets) {
  const int32_t frames = 6 * 768;
  const Planar input = convolver_harness::RandomStream(6, frames, 6);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(6);
  SurroundChain lane;
  ASSERT_EQ(lane.SetFormat(&f), 0);
  lane.ResetSelection();
  lane.SetFilterRoute(true);
  lane.SetFilterIndex(3);
  const Planar rendered = ConvolverReference(input, 1, 3, 512);
  const std::vector<float> a(StereoFilterTables[3], StereoFilterTables[3] + 256);
  const std::vector<float> b(StereoFilterTables[3] + 256, StereoFilterTables[3] + 512);
  const Planar got = convolver_harness::Render(lane, input, 768);
  EXPECT_LE(convolver_harness::RelativeError(got, convolver_harness::Shuffled(rendered, a, b, frames - 511), 511), 1e-5);

  SurroundChain setLane;
  ASSERT_EQ(setLane.SetFormat(&f), 0);
  setLane.SetFilteredType(3);
  CoefficientSetVirtualizer alone;
  alone.useEqualizer = alone.useBassEnhancer = alone.useDynamics = 0;
  ASSERT_EQ(alone.SetFormat(&f), 0);
  EXPECT_TRUE(SameBits(convolver_harness::Render(setLane, input, 512), convolver_harness::Render(alone, input, 512)));
}

// Switching the route on again restarts the filter stage: nothing of what
// it held when the route went off is heard.
TEST(SurroundChain, RouteBackOnRestartsTheFilterStage) {
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  SurroundChain lane;
  ASSERT_EQ(lane.SetFormat(&f), 0);
  const Planar input = convolver_harness::RandomStream(2, 480, 7);
  convolver_harness::Render(lane, input, 480);  // the stage's queue holds 480 frames
  lane.SetFilterRoute(false);
  convolver_harness::Render(lane, input, 480);
  lane.SetFilterRoute(true);
  const Planar silence = convolver_harness::Silence(2, 480);
  // The stage starts its queue again: 767 frames of silence before the first
  // block comes out, whatever it held before.
  EXPECT_EQ(convolver_harness::Render(lane, silence, 480), silence);
  EXPECT_EQ(lane.stereoFilterHandle.Get()->convolver.queuesActive, 1);
}

TEST(SurroundChain, DisabledFoldsOrCopiesInstead) {
  for (int32_t channels : {2, 6, 8}) {
    SCOPED_TRACE(channels);
    SurroundChain lane;
    const WAVEFORMATEXTENSIBLE f = FloatFormat(uint16_t(channels));
    ASSERT_EQ(lane.SetFormat(&f), 0);
    lane.enabled = 0;
    const Planar input = convolver_harness::RandomStream(channels, 300, 3);
    Planar folded = input;
    std::vector<float*> pointers;
    for (auto& c : folded) pointers.push_back(c.data());
    SurroundChain reference;
    if (channels == 6) reference.FoldSixToTwo(pointers.data(), pointers.data(), 300);
    if (channels == 8) reference.FoldEightToTwo(pointers.data(), pointers.data(), 300);
    folded.resize(2);
    EXPECT_TRUE(SameBits(convolver_harness::Render(lane, input, 300), folded));
  }
}

TEST(SurroundChain, UpdateReportsItsOwnBitsAndUpdateTreeAddsTheTree) {
  SurroundChain lane;
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  ASSERT_EQ(lane.SetFormat(&f), 0);
  for (int32_t bits : {1, 2, 4, 7}) {
    lane.dirtyFlags = bits;
    EXPECT_EQ(lane.Update(), 1);
    EXPECT_EQ(lane.dirtyFlags, 0);
  }
  lane.dirtyFlags = 8;
  EXPECT_EQ(lane.Update(), 0);
  EXPECT_EQ(lane.dirtyFlags, 0);
  // The tree is the renderers of the route in force and the post-processing
  // modules: with the route off the stereo filter stage's load stays
  // pending, with it on the stage loads too. Once everything has reported,
  // nothing is left.
  lane.SetFilterRoute(false);
  EXPECT_GE(lane.UpdateTree(), 1);
  EXPECT_EQ(lane.virtualizerHandle.Get()->dirtyFlags, 0);
  EXPECT_NE(lane.stereoFilterHandle.Get()->dirtyFlags & StereoFilterModule::SelectionChanged, 0);
  lane.SetFilterRoute(true);
  EXPECT_GE(lane.UpdateTree(), 1);
  EXPECT_EQ(lane.stereoFilterHandle.Get()->dirtyFlags, 0);
  int32_t calls = 0;
  while (lane.UpdateTree() != 0 && calls < 4) ++calls;
  EXPECT_LT(calls, 4);
}

// A post-processing handle without its module: formatting fails and the
// lane renders nothing.
TEST(SurroundChain, AnEmptyPostProcessingHandleStopsTheLane) {
  SurroundChain lane;
  lane.dynamicsHandle.reset(new DynamicsProcessorHandle);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(2);
  EXPECT_EQ(lane.SetFormat(&f), -1);
  const Planar input = convolver_harness::RandomStream(2, 512, 4);
  Planar buffers = input, out = convolver_harness::Silence(2, 512);
  std::vector<float*> in{buffers[0].data(), buffers[1].data()}, o{out[0].data(), out[1].data()};
  EXPECT_EQ(lane.Process(in.data(), o.data(), 512), 0);
  EXPECT_EQ(buffers, input);
}

// Every allocation of construction refused in turn: the lane then either
// renders in full or processes nothing (a module below it that failed may
// still count the frames as handled, but writes none); a missing
// post-processing handle is a construction error.
TEST(SurroundChain, ConstructionSurvivesEveryFailedAllocation) {
  const Planar input = convolver_harness::RandomStream(6, 1024, 5);
  const Planar rendered = ConvolverReference(input, 1, 3, 512);
  const WAVEFORMATEXTENSIBLE f = FloatFormat(6);
  int64_t stopped = 0;
  for (int64_t k = 0;; ++k) {
    SCOPED_TRACE(k);
    SurroundChainHandle handle;
    const int64_t refusedBefore = allocation_seam::Refusals();
    {
      allocation_seam::Scope failing(k, INT64_MAX, 1);
      MakeSurroundChainHandle(handle);
    }
    const bool refused = allocation_seam::Refusals() > refusedBefore;
    SurroundChain* lane = handle.Get();
    if (lane == nullptr) continue;
    if (lane->equalizerHandle == nullptr || lane->bassEnhancerHandle == nullptr || lane->dynamicsHandle == nullptr) {
      EXPECT_EQ(lane->constructionError, -1);
    }
    handle.SetFormat(&f);
    lane->ResetSelection();
    const Planar got = convolver_harness::Render(*lane, input, 512);
    if (!refused) {
      EXPECT_TRUE(SameBits(got, rendered));
      break;
    }
    if (!SameBits(got, rendered)) {
      EXPECT_TRUE(got.empty() || got == convolver_harness::Silence(2, 1024));
      ++stopped;
    }
  }
  EXPECT_GT(stopped, 0);
}

}  // namespace
