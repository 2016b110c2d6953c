// Checks that hold alike for the three renderers, each of which makes its
// post-processing modules (equaliser, dynamics processor, bass enhancer) at
// SetFormat while their use flags are on.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "effectlib/kzorvosurr/modules/module_handle.h"
#include "effectlib/kzorvosurr/post/bass_enhancer.h"
#include "effectlib/kzorvosurr/post/dynamics_processor.h"
#include "effectlib/kzorvosurr/post/equalizer.h"
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace renderer_checks {

template <class Renderer>
void NoPostModules(Renderer& r) {
  r.useEqualizer = r.useBassEnhancer = r.useDynamics = 0;
}

// A renderer against a bare convolver formatted alike, both fed the same
// random stream (seeded by `Run::Seed` and the chunk) in `calls` calls of
// `chunk` frames; the two outputs must agree bit for bit. `Run` holds the
// two as `renderer` and `reference`, names its `Change` type, and has
// `Select`(change), which writes a change into the renderer as its owner
// does, and `Load`(change or null, call), which loads the reference before
// call k wherever the renderer should load; `changes`(k) is the change
// before call k, if any.
template <class Run>
void ExpectSameAsConvolver(int32_t channels, int32_t chunk, int32_t calls,
                           const std::function<const typename Run::Change*(int32_t call)>& changes) {
  SCOPED_TRACE(testing::Message() << channels << " channels, calls of " << chunk);
  const convolver_harness::Planar input =
      convolver_harness::RandomStream(channels, chunk * calls, Run::Seed + uint32_t(chunk));
  const WAVEFORMATEXTENSIBLE f = convolver_harness::FloatFormat(uint16_t(channels));
  Run run;
  ASSERT_EQ(run.renderer.SetFormat(&f), 0);
  const convolver_harness::Planar got = convolver_harness::RenderWith(run.renderer, input, chunk, [&](int32_t call) {
    if (const typename Run::Change* change = changes(call)) run.Select(*change);
  });
  ASSERT_EQ(run.reference.SetFormat(&f), 0);
  const convolver_harness::Planar expect = convolver_harness::RenderWith(
      run.reference, input, chunk, [&](int32_t call) { run.Load(changes(call), call); });
  EXPECT_EQ(got, expect);
}

// Noise on every channel for `signalFrames`, with a NaN in the first frames
// and an infinite sample a little later, then silence to `frames`.
inline convolver_harness::Planar NoiseWithBadSamplesThenSilence(int32_t channels, int32_t frames,
                                                                int32_t signalFrames, uint32_t seed) {
  convolver_harness::Planar input = convolver_harness::RandomStream(channels, frames, seed);
  for (auto& c : input) std::fill(c.begin() + signalFrames, c.end(), 0.0f);
  input[0][10] = NAN;
  input[size_t(channels - 1)][700] = INFINITY;
  return input;
}

// Both output channels finite from frame `finiteFrom` on, and exactly 0 (so
// never subnormal) from `silentFrom` on.
inline void ExpectFiniteThenSilent(const convolver_harness::Planar& out, int64_t finiteFrom, int64_t silentFrom) {
  ASSERT_EQ(out.size(), 2u);
  for (const auto& c : out) {
    EXPECT_EQ(module_test::FramesUntilFinite(c, finiteFrom), 0);
    EXPECT_EQ(module_test::FramesUntilSilent(c, silentFrom), 0);
    EXPECT_EQ(module_test::SubnormalCount(c.data(), int64_t(c.size())), 0);
  }
}

// Process on `channels` random input channels and two output channels
// filled with 7 returns 0 and touches neither.
inline void ExpectProcessDoesNothing(AudioModule& m, int32_t channels, int32_t frames) {
  convolver_harness::Planar in = convolver_harness::RandomStream(channels, frames, 4);
  convolver_harness::Planar out(2, std::vector<float>(size_t(frames), 7.0f));
  const convolver_harness::Planar before = in, untouched = out;
  std::vector<float*> ip, op{out[0].data(), out[1].data()};
  for (auto& c : in) ip.push_back(c.data());
  EXPECT_EQ(m.Process(ip.data(), op.data(), frames), 0);
  EXPECT_EQ(in, before);
  EXPECT_EQ(out, untouched);
}

// With the flags on, SetFormat makes all three modules, the equaliser and the
// bass enhancer switched off, and formats them with the two-channel output.
// Switched on again, they stay on through the next SetFormat, which makes
// nothing new, unless the renderer `switchesOffAtEveryFormat`.
template <class Renderer>
void ExpectPostModulesMadeSwitchedOff(uint16_t channels, bool switchesOffAtEveryFormat) {
  Renderer r;
  const WAVEFORMATEXTENSIBLE f = convolver_harness::FloatFormat(channels);
  ASSERT_EQ(r.SetFormat(&f), 0);
  ASSERT_NE(r.equalizerHandle, nullptr);
  ASSERT_NE(r.bassEnhancerHandle, nullptr);
  ASSERT_NE(r.dynamicsHandle, nullptr);
  auto* eq = r.equalizerHandle->Get();
  auto* bass = r.bassEnhancerHandle->Get();
  auto* dynamics = r.dynamicsHandle->Get();
  ASSERT_NE(eq, nullptr);
  ASSERT_NE(bass, nullptr);
  EXPECT_EQ(eq->enabled, 0);
  EXPECT_EQ(bass->enabled, 0);
  for (ModuleHandle* h : std::initializer_list<ModuleHandle*>{r.equalizerHandle.get(), r.bassEnhancerHandle.get(),
                                                              r.dynamicsHandle.get()}) {
    ASSERT_NE(h->GetInputFormat(), nullptr);
    EXPECT_EQ(h->GetInputFormat()->Format.nChannels, 2);
  }
  EXPECT_EQ(r.outputFormat.Format.nChannels, 2);

  eq->SetEnabled(1);
  bass->SetEnabled(1);
  ASSERT_EQ(r.SetFormat(&f), 0);
  EXPECT_EQ(r.equalizerHandle->Get(), eq) << "made once";
  EXPECT_EQ(r.bassEnhancerHandle->Get(), bass);
  EXPECT_EQ(r.dynamicsHandle->Get(), dynamics);
  EXPECT_EQ(eq->enabled, switchesOffAtEveryFormat ? 0 : 1);
  EXPECT_EQ(bass->enabled, switchesOffAtEveryFormat ? 0 : 1);
}

// After the convolver the modules run in place in the order bass enhancer
// (switched on for the test), equaliser, dynamics processor: the same chain
// built by hand after the renderer without modules gives the same output.
template <class Renderer>
void ExpectPostModulesRunAfterTheConvolver(int32_t frames) {
  const convolver_harness::Planar input = convolver_harness::RandomStream(2, frames, 11);
  const WAVEFORMATEXTENSIBLE f = convolver_harness::FloatFormat(2);
  Renderer r, alone;
  ASSERT_EQ(r.SetFormat(&f), 0);
  r.bassEnhancerHandle->Get()->SetEnabled(1);
  NoPostModules(alone);
  ASSERT_EQ(alone.SetFormat(&f), 0);

  BassEnhancer bass;
  Equalizer eq;
  DynamicsProcessor dynamics;
  eq.SetEnabled(0);
  for (AudioModule* m : std::initializer_list<AudioModule*>{&bass, &eq, &dynamics}) {
    ASSERT_EQ(m->SetFormat(alone.GetOutputFormat()), 0);
  }
  convolver_harness::Planar expect = convolver_harness::Render(alone, input, frames);
  for (AudioModule* m : std::initializer_list<AudioModule*>{&bass, &eq, &dynamics}) {
    float* channels[2] = {expect[0].data(), expect[1].data()};
    m->ProcessInPlace(channels, frames);
  }
  EXPECT_EQ(convolver_harness::Render(r, input, frames), expect);
}

// Allocation failures while the handles are made: SetFormat fails with -1
// and status -1, Process then does nothing, the handles made so far stay,
// always a prefix of the order equaliser, dynamics processor, bass enhancer,
// and a later SetFormat completes the set.
template <class Renderer>
void ExpectFailedHandlesInMakingOrder(uint16_t channels, int32_t frames) {
  const WAVEFORMATEXTENSIBLE f = convolver_harness::FloatFormat(channels);
  bool succeeded = false;
  for (int64_t allowed = 0; allowed < 200 && !succeeded; ++allowed) {
    Renderer r;
    int32_t result = 0;
    {
      allocation_seam::Scope scope(allowed);
      result = r.SetFormat(&f);
    }
    const bool eq = r.equalizerHandle != nullptr, dyn = r.dynamicsHandle != nullptr,
               bass = r.bassEnhancerHandle != nullptr;
    SCOPED_TRACE(testing::Message() << allowed << " allocations allowed");
    EXPECT_TRUE(eq || !dyn);
    EXPECT_TRUE(dyn || !bass);
    if (result == 0) {
      succeeded = true;
      EXPECT_TRUE(eq && dyn && bass);
      continue;
    }
    EXPECT_EQ(result, -1);
    EXPECT_EQ(r.status, -1);
    ExpectProcessDoesNothing(r, channels, frames);
    ASSERT_EQ(r.SetFormat(&f), 0) << "with memory again";
    EXPECT_NE(r.equalizerHandle, nullptr);
    EXPECT_NE(r.dynamicsHandle, nullptr);
    EXPECT_NE(r.bassEnhancerHandle, nullptr);
  }
  EXPECT_TRUE(succeeded);
}

// After the first two buffers of a format, Process allocates nothing, with
// the post-processing modules and without them, while `reload`(renderer, k)
// changes the selection before call k of `reloads` more.
template <class Renderer>
void ExpectProcessAllocatesNothing(uint16_t channels, int32_t frames, int32_t reloads,
                                   const std::function<void(Renderer&, int32_t)>& reload) {
  for (bool post : {false, true}) {
    SCOPED_TRACE(post ? "with post-processing modules" : "convolver alone");
    Renderer r;
    if (!post) NoPostModules(r);
    const WAVEFORMATEXTENSIBLE f = convolver_harness::FloatFormat(channels);
    ASSERT_EQ(r.SetFormat(&f), 0);
    convolver_harness::Planar in = convolver_harness::RandomStream(channels, frames, 8);
    convolver_harness::Planar out = convolver_harness::Silence(2, frames);
    std::vector<float*> ip, op{out[0].data(), out[1].data()};
    for (auto& c : in) ip.push_back(c.data());
    for (int32_t i = 0; i < 2; ++i) r.Process(ip.data(), op.data(), frames);

    EXPECT_EQ(allocation_seam::AllocationsDuring([&] {
                for (int32_t i = 0; i < 8; ++i) r.Process(ip.data(), op.data(), frames);
              }),
              0);
    for (int32_t k = 0; k < reloads; ++k) {
      reload(r, k);
      EXPECT_EQ(allocation_seam::AllocationsDuring([&] { r.Process(ip.data(), op.data(), frames); }), 0)
          << "reload " << k;
    }
  }
}

}  // namespace renderer_checks
