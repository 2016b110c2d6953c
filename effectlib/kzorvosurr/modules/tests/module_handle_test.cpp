/*
 * Checks a handle that holds at most one module: what it answers while empty, that calls reach the
 * held module, and when that module is deleted. The tests give a ProbeModule to Adopt, call
 * through the handle, then read the arrays the probe recorded or the counter its destructor
 * raises. That counter lives in the test body, so a deletion stays visible after the module is
 * gone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "effectlib/kzorvosurr/modules/module_handle.h"
#include "effectlib/kzorvosurr/modules/tests/probe_module.h"
#include "effectlib/kzorvosurr/tests/support/allocation_seam.h"

namespace {

TEST(ModuleHandle, EmptyHandleAnswersNeutralValues) {
  ModuleHandle h;
  float a[4] = {1, 2, 3, 4};
  // Both channels alias a, so the single memcmp at the end catches a write through either one.
  float* channels[2] = {a, a};
  WAVEFORMATEXTENSIBLE f = DefaultModuleFormat();
  EXPECT_EQ(h.Process(channels, channels, 4), 0);
  EXPECT_EQ(h.ProcessInPlace(channels, 4), 0);
  EXPECT_EQ(h.ProcessMono(a, a, 4), 0);
  EXPECT_EQ(h.ProcessMonoInPlace(a, a, 4), 0);
  EXPECT_EQ(h.SetFormat(&f), -1);
  EXPECT_EQ(h.UpdateTree(), 0);
  EXPECT_EQ(h.GetOutputFormat(), nullptr);
  EXPECT_EQ(h.GetInputFormat(), nullptr);
  EXPECT_FALSE(h.Holds());
  const float expect[4] = {1, 2, 3, 4};
  EXPECT_EQ(std::memcmp(a, expect, sizeof a), 0);
}

TEST(ModuleHandle, ForwardsToHeldModule) {
  ModuleHandleOf<ProbeModule> h;
  auto* m = new ProbeModule;
  h.Adopt(m);
  EXPECT_EQ(h.Get(), m);
  EXPECT_TRUE(h.Holds());
  float a[4] = {};
  float* in[1] = {a};
  float* out[1] = {a};
  EXPECT_EQ(h.Process(in, out, 4), 4);
  EXPECT_EQ(m->lastIn, static_cast<ChannelArray>(in));
  EXPECT_EQ(m->lastOut, static_cast<ChannelArray>(out));
  EXPECT_EQ(h.ProcessInPlace(in, 3), 3);
  EXPECT_EQ(m->lastOut, static_cast<ChannelArray>(in));
  EXPECT_EQ(h.ProcessMono(a, a, 2), 2);
  EXPECT_EQ(h.UpdateTree(), 1);
  WAVEFORMATEXTENSIBLE f = DefaultModuleFormat();
  f.Format.nChannels = 6;
  EXPECT_EQ(h.SetFormat(&f), 0);
  EXPECT_EQ(h.GetInputFormat(), m->GetInputFormat());
  EXPECT_EQ(h.GetOutputFormat()->Format.nChannels, 6);
}

TEST(ModuleHandle, FoldsAnyFormatRefusalToMinusOne) {
  ModuleHandleOf<ProbeModule> h;
  auto* m = new ProbeModule;
  h.Adopt(m);
  const WAVEFORMATEXTENSIBLE f = DefaultModuleFormat();
  // A non-zero formatAnswer makes the probe return before AudioModule::SetFormat runs. Positive
  // answers count as refusals too, so 1 and 5 become -1 just as -7 does.
  for (int32_t answer : {5, -7, 1}) {
    m->formatAnswer = answer;
    EXPECT_EQ(h.SetFormat(&f), -1) << answer;
  }
}

TEST(ModuleHandle, DeletesHeldModuleExactlyOnce) {
  int32_t destructions = 0;
  {
    ModuleHandleOf<ProbeModule> h;
    h.Adopt(new ProbeModule(&destructions));
  }
  EXPECT_EQ(destructions, 1);
  {
    ModuleHandleOf<ProbeModule> h;
    h.Adopt(new ProbeModule(&destructions));
    h.Adopt(new ProbeModule(&destructions));
    // One deletion comes from the first block and one from the second Adopt, which replaced a live
    // module. The replacement dies at the end of the scope and makes it 3.
    EXPECT_EQ(destructions, 2);
  }
  EXPECT_EQ(destructions, 3);
  {
    auto* typed = new ModuleHandleOf<ProbeModule>;
    typed->Adopt(new ProbeModule(&destructions));
    ModuleHandleBase* h = typed;
    delete h;  // through the base's virtual destructor
  }
  EXPECT_EQ(destructions, 4);
}

// The maker returns the module it made, typed, and the handle holds it; a
// failed allocation leaves the handle empty.
TEST(ModuleHandle, MakerReturnsTheModuleItMade) {
  ModuleHandleOf<ProbeModule> h;
  ProbeModule* m = MakeModuleHandle(h);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(h.Get(), m);
  // This counter is destroyed before h, so the module pointing at it must be gone by the end of
  // the test; the failed make below sees to that.
  int32_t destructions = 0;
  h.Adopt(new ProbeModule(&destructions));
  {
    allocation_seam::Scope failing(0);
    EXPECT_EQ(MakeModuleHandle(h), nullptr);
  }
  EXPECT_EQ(destructions, 1) << "the module held before is deleted";
  EXPECT_FALSE(h.Holds());
  EXPECT_EQ(h.SetFormat(nullptr), -1);
}

}  // namespace
