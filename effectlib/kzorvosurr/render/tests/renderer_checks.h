// Checks that hold alike for the three renderers, each of which makes its
// post-processing modules (equaliser, dynamics processor, bass enhancer) at
// SetFormat while their use flags are on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"

namespace renderer_checks {

template <class Renderer>
void NoPostModules(Renderer& r) {
  r.useEqualizer = r.useBassEnhancer = r.useDynamics = 0;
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
    convolver_harness::Planar in = convolver_harness::RandomStream(channels, frames, 4);
    convolver_harness::Planar out(2, std::vector<float>(size_t(frames), 7.0f));
    const convolver_harness::Planar before = in, untouched = out;
    std::vector<float*> ip, op{out[0].data(), out[1].data()};
    for (auto& c : in) ip.push_back(c.data());
    EXPECT_EQ(r.Process(ip.data(), op.data(), frames), 0);
    EXPECT_EQ(in, before);
    EXPECT_EQ(out, untouched);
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
