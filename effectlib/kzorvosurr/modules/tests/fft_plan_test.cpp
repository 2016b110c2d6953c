#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "dsp/core/tests/support/counting_memory_table.h"
#include "dsp/dsp.h"
#include "effectlib/kzorvosurr/modules/fft_cache.h"
#include "effectlib/kzorvosurr/modules/fft_plan.h"

namespace {

// Bytes the library asks of its allocator for a complex plan of order and
// for a block of floats: measured, so the tests follow the library's layout.
// Both reset the probe's counters.
uint64_t PlanRequest(int32_t order) {
  memory_probe::Scope probe;
  FftPlanRecord* record = nullptr;
  EXPECT_EQ(ComplexFftCreate(&record, order, FftScaleNone, 0), StatusOk);
  const uint64_t bytes = memory_probe::Get().lastRequest;
  ComplexFftDestroy(record);
  return bytes;
}

uint64_t FloatsRequest(int32_t count) {
  memory_probe::Scope probe;
  AlignedFree(AlignedAllocFloats(count));
  return memory_probe::Get().lastRequest;
}

struct Arrays {
  explicit Arrays(int32_t n) : re(n, 5.0f), im(n, -5.0f) {}
  bool Untouched() const {
    return re == std::vector<float>(re.size(), 5.0f) && im == std::vector<float>(im.size(), -5.0f);
  }
  std::vector<float> re, im;
};

TEST(FftPlan, FirstTransformMakesRecordAndWorkBlock) {
  const uint64_t workBytes = FloatsRequest(1024);
  FftCache cache;
  Arrays a(512);
  memory_probe::Scope probe;
  ASSERT_EQ(cache.ProcessMono(a.re.data(), a.im.data(), 512), 512);
  const FftPlan& plan = *cache.plans[0];
  EXPECT_NE(plan.record, nullptr);
  ASSERT_NE(plan.workRe, nullptr);
  EXPECT_EQ(plan.workIm, plan.workRe.get() + 512);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(plan.workRe.get()) % 32, 0u);
  EXPECT_EQ(plan.dirtyFlags, 0);
  // The library plan and one block of 2 x 512 floats, nothing else.
  EXPECT_EQ(memory_probe::Get().allocations, 2);
  EXPECT_EQ(memory_probe::Get().lastRequest, workBytes);
}

// Each way of failing to set up: the plan returns 0, copies nothing, and
// releases whatever it did make when it goes.
TEST(FftPlan, MissingRecordOrWorkBlockLeavesDestinationUntouched) {
  // The library plan is the larger request, so refusing everything above the
  // work block's request refuses the plan alone.
  const uint64_t workBytes = FloatsRequest(1024);
  ASSERT_GT(PlanRequest(9), workBytes);
  struct Case {
    const char* name;
    void (*refuse)(uint64_t workBytes);
    bool record, work;
  };
  const Case cases[] = {
      {"both refused", [](uint64_t) { memory_probe::FailAfter(0); }, false, false},
      {"work block refused", [](uint64_t) { memory_probe::FailAfter(1); }, true, false},
      {"library plan refused", [](uint64_t bytes) { memory_probe::RefuseAbove(bytes); }, false,
       true},
  };
  for (const Case& c : cases) {
    memory_probe::Scope probe;
    {
      FftCache cache;
      Arrays a(512), out(512);
      c.refuse(workBytes);
      EXPECT_EQ(cache.Transform(a.re.data(), a.im.data(), out.re.data(), out.im.data(), 512), 0)
          << c.name;
      const FftPlan& plan = *cache.plans[0];
      EXPECT_EQ(plan.record != nullptr, c.record) << c.name;
      EXPECT_EQ(plan.workRe != nullptr, c.work) << c.name;
      EXPECT_TRUE(out.Untouched()) << c.name;
      EXPECT_TRUE(a.Untouched()) << c.name;
      // The plan stays unusable; it does not retry.
      memory_probe::FailAfter(-1);
      memory_probe::RefuseAbove(UINT64_MAX);
      EXPECT_EQ(cache.ProcessMono(a.re.data(), a.im.data(), 512), 0) << c.name;
      EXPECT_TRUE(a.Untouched()) << c.name;
    }
    const int64_t made = memory_probe::Get().allocations - (c.record ? 0 : 1) - (c.work ? 0 : 1);
    EXPECT_EQ(memory_probe::Get().releases, made) << c.name << ": what was made is freed";
  }
}

// From 8192 points the library needs a work buffer per call; when it cannot
// get one the transform fails and the plan must not hand out its work block.
TEST(FftPlan, RefusedTransformLeavesDestinationUntouched) {
  FftCache cache;
  Arrays a(8192), out(8192);
  ASSERT_EQ(cache.Transform(a.re.data(), a.im.data(), out.re.data(), out.im.data(), 8192), 8192);
  Arrays again(8192);
  memory_probe::Scope probe;
  memory_probe::FailAfter(0);
  EXPECT_EQ(cache.Transform(a.re.data(), a.im.data(), again.re.data(), again.im.data(), 8192), 0);
  EXPECT_GT(memory_probe::Get().allocations, 0) << "the library asked for its work buffer";
  EXPECT_TRUE(again.Untouched());
}

TEST(FftPlan, UpdateMakesOnlyWhenMarked) {
  FftCache cache;
  Arrays a(64);
  ASSERT_EQ(cache.ProcessMono(a.re.data(), a.im.data(), 64), 64);
  FftPlan& plan = *cache.plans[3];
  memory_probe::Scope probe;
  plan.dirtyFlags = 2;  // not bit 0: nothing to make
  EXPECT_EQ(plan.UpdateTree(), 0);
  EXPECT_EQ(plan.dirtyFlags, 0);
  EXPECT_EQ(memory_probe::Get().allocations, 0);
  plan.dirtyFlags = 1;  // remakes record and work block, freeing the old ones
  EXPECT_EQ(plan.Update(), 0);
  EXPECT_EQ(memory_probe::Get().allocations, 2);
  EXPECT_EQ(memory_probe::Get().releases, 2);
  EXPECT_NE(plan.record, nullptr);
  Arrays b(64);
  EXPECT_EQ(plan.NullTransform(b.re.data(), b.im.data(), b.re.data(), b.im.data(), 64), 0);
  EXPECT_EQ(plan.NullTransformInPlace(b.re.data(), b.im.data(), 64), 0);
  EXPECT_EQ(plan.ProcessMonoInPlace(b.re.data(), b.im.data(), 64), 0);
  EXPECT_TRUE(b.Untouched());
  EXPECT_EQ(plan.ProcessMono(b.re.data(), b.im.data(), 64), 64);
  EXPECT_EQ(b.re[0], 320.0f);
  EXPECT_EQ(b.im[0], -320.0f);
}

}  // namespace
