#include <gtest/gtest.h>

#include <cstring>

#include "effectlib/kzorvosurr/modules/module_handle.h"
#include "effectlib/kzorvosurr/modules/tests/probe_module.h"

namespace {

TEST(ModuleHandle, EmptyHandleAnswersNeutralValues) {
  ModuleHandle h;
  float a[4] = {1, 2, 3, 4};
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
  EXPECT_EQ(h.Get(), nullptr);
  const float expect[4] = {1, 2, 3, 4};
  EXPECT_EQ(std::memcmp(a, expect, sizeof a), 0);
}

TEST(ModuleHandle, ForwardsToHeldModule) {
  ModuleHandle h;
  auto* m = new ProbeModule;
  h.Adopt(m);
  EXPECT_EQ(h.Get(), m);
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
  ModuleHandle h;
  auto* m = new ProbeModule;
  h.Adopt(m);
  const WAVEFORMATEXTENSIBLE f = DefaultModuleFormat();
  for (int32_t answer : {5, -7, 1}) {
    m->formatAnswer = answer;
    EXPECT_EQ(h.SetFormat(&f), -1) << answer;
  }
}

TEST(ModuleHandle, DeletesHeldModuleExactlyOnce) {
  int32_t destructions = 0;
  {
    ModuleHandle h;
    h.Adopt(new ProbeModule(&destructions));
  }
  EXPECT_EQ(destructions, 1);
  {
    ModuleHandle h;
    h.Adopt(new ProbeModule(&destructions));
    h.Adopt(new ProbeModule(&destructions));
    EXPECT_EQ(destructions, 2);
  }
  EXPECT_EQ(destructions, 3);
  {
    ModuleHandleBase* h = new ModuleHandle;
    static_cast<ModuleHandle*>(h)->Adopt(new ProbeModule(&destructions));
    delete h;  // through the base's virtual destructor
  }
  EXPECT_EQ(destructions, 4);
}

}  // namespace
