// The complex plans of columns 1 to 3: byte counts of every order, the
// layout and header of the plans the columns' creates make, the statuses in
// their order, and memory handling. Expected values are the documented ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/core/fft_complex_column.h"
#include "dsp/core/tests/support/counting_memory_table.h"
#include "dsp/dsp.h"
#include "dsp/fft_sse3/split_fft_plan.h"
#include "dsp/fft_sse3/tests/column_guard.h"

namespace {

struct Sizes {
  int32_t plan = -1, scratch = -1, work = -1;
};

using SizesFn = int32_t (*)(int32_t, int32_t, int32_t, int32_t*, int32_t*, int32_t*);
const SizesFn kSizes[] = {nullptr, SplitFftPlans<column1::Column>::SplitFftPlanSizes,
                          SplitFftPlans<column2::Column>::SplitFftPlanSizes,
                          SplitFftPlans<column3::Column>::SplitFftPlanSizes};
using CreateFn = int32_t (*)(FftPlanRecord**, int32_t, int32_t, int32_t);
const CreateFn kCreate[] = {nullptr, column1::ComplexFft::ComplexFftCreate,
                            column2::ComplexFft::ComplexFftCreate,
                            column3::ComplexFft::ComplexFftCreate};

FftPlanRecord* const kSentinel = reinterpret_cast<FftPlanRecord*>(uintptr_t{0x5e771e});

int32_t SizesOf(int32_t column, int32_t order, Sizes& s, int32_t option = FftScaleNone) {
  return kSizes[column](order, option, 0, &s.plan, &s.scratch, &s.work);
}

int64_t Offset(const FftPlanRecord* plan, const void* p) {
  return reinterpret_cast<const uint8_t*>(p) - reinterpret_cast<const uint8_t*>(plan);
}

class ColumnPlans : public testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(GetParam()); }
};

// Orders 0..3: a bare header. Orders 4 up to the direct limit (16 in column
// 1, 17 in columns 2 and 3): 384 bytes at order 4, 9N + 256 above, workBytes
// 8N (+ 32 for aligning a caller's buffer), and from order 11 a scratch of
// N + 64 bytes for the computed sine table.
TEST_P(ColumnPlans, DirectOrderSizes) {
  const int32_t column = GetParam();
  const int32_t limit = column == 1 ? 16 : 17;
  for (int32_t order = 0; order <= limit; ++order) {
    Sizes s;
    ASSERT_EQ(SizesOf(column, order, s), StatusOk) << order;
    const int64_t n = int64_t{1} << order;
    if (order <= 3) {
      EXPECT_EQ(s.plan, 168);
      EXPECT_EQ(s.scratch, 0);
      EXPECT_EQ(s.work, 0);
      continue;
    }
    EXPECT_EQ(s.plan, order == 4 ? 384 : 9 * n + 256) << order;
    EXPECT_EQ(s.work, 8 * n + 32) << order;
    EXPECT_EQ(s.scratch, order > 10 ? n + 64 : 0) << order;
  }
  Sizes s;
  ASSERT_EQ(SizesOf(column, 11, s), StatusOk);
  EXPECT_EQ(s.scratch, 2112);
}

// The four-step orders: plan bytes and workBytes of the documented tables
// (column 1 from order 17, columns 2 and 3 from 18), scratch N + 64.
TEST_P(ColumnPlans, FourStepOrderSizes) {
  const int32_t column = GetParam();
  struct Row {
    int32_t order;
    int64_t plan, work;
  };
  const Row column1[] = {{17, 1310976, 131072},     {18, 2490624, 131072},    {19, 4980992, 262144},
                         {20, 9961728, 524288},     {21, 19398912, 524288},   {22, 37880064, 262144},
                         {23, 75759872, 262144},    {24, 151519488, 524288},  {25, 303169792, 262144},
                         {26, 606208256, 262144},   {27, 1212416256, 262144}};
  const Row columns23[] = {{17, 1179904, 1048576},  {18, 2490624, 131072},    {19, 4980992, 262144},
                           {20, 9961728, 524288},   {21, 19398912, 524288},   {22, 37880064, 262144},
                           {23, 75759872, 262144},  {24, 151519488, 524288},  {25, 303038720, 1048576},
                           {26, 606208256, 262144}, {27, 1212416256, 262144}};
  for (const Row& row : column == 1 ? column1 : columns23) {
    Sizes s;
    ASSERT_EQ(SizesOf(column, row.order, s), StatusOk) << row.order;
    EXPECT_EQ(s.plan, row.plan) << row.order;
    EXPECT_EQ(s.work, row.work + 32) << row.order;
    EXPECT_EQ(s.scratch, (int64_t{1} << row.order) + 64) << row.order;
  }
  Sizes s;
  ASSERT_EQ(SizesOf(column, 17, s), StatusOk);
  EXPECT_EQ(s.scratch, 131136);
}

// The order, then the outputs, then the option; counts beyond INT32_MAX
// (orders 28..30) only after those, the outputs left as they were.
TEST_P(ColumnPlans, SizingStatusesInTheirOrder) {
  const SizesFn sizes = kSizes[GetParam()];
  int32_t p = -1, s = -1, w = -1;
  EXPECT_EQ(sizes(31, 3, 0, nullptr, nullptr, nullptr), ErrOrderRange);
  EXPECT_EQ(sizes(-1, FftScaleNone, 0, &p, &s, &w), ErrOrderRange);
  EXPECT_EQ(sizes(5, 3, 0, nullptr, &s, &w), ErrNullPointer);
  EXPECT_EQ(sizes(5, 3, 0, &p, nullptr, &w), ErrNullPointer);
  EXPECT_EQ(sizes(5, 3, 0, &p, &s, nullptr), ErrNullPointer);
  for (int32_t option : {0, 3, 5, 16, -8}) EXPECT_EQ(sizes(5, option, 0, &p, &s, &w), ErrScaleOption);
  for (int32_t order : {28, 29, 30}) {
    EXPECT_EQ(sizes(order, FftScaleNone, 0, &p, &s, &w), ErrNoMemory) << order;
    EXPECT_EQ(sizes(order, 3, 0, &p, &s, &w), ErrScaleOption) << order;
    EXPECT_EQ(sizes(order, FftScaleNone, 0, &p, nullptr, &w), ErrNullPointer) << order;
  }
  EXPECT_EQ(p, -1);
  EXPECT_EQ(s, -1);
  EXPECT_EQ(w, -1);
}

// Every refusal of create in its order, nothing allocated and *out
// untouched; orders 28..30 refused before any allocation.
TEST_P(ColumnPlans, CreateRefusesInOrder) {
  const CreateFn create = kCreate[GetParam()];
  memory_probe::Scope probe;
  struct Case {
    int32_t order, option, status;
  };
  const Case cases[] = {{-1, FftScaleNone, ErrOrderRange}, {31, 3, ErrOrderRange},
                        {9, 3, ErrScaleOption},            {28, 3, ErrScaleOption},
                        {28, FftScaleNone, ErrNoMemory},   {29, FftScaleSqrt, ErrNoMemory},
                        {30, FftScaleForward, ErrNoMemory}};
  for (const Case& c : cases) {
    FftPlanRecord* out = kSentinel;
    EXPECT_EQ(create(&out, c.order, c.option, 0), c.status) << c.order << " " << c.option;
    EXPECT_EQ(out, kSentinel);
  }
  EXPECT_EQ(create(nullptr, 9, FftScaleNone, 0), ErrNullPointer);
  EXPECT_EQ(memory_probe::Get().allocations, 0);
}

// A refused plan block asks for nothing more; a refused scratch frees the
// plan block. Order 12: 9N + 256 = 37120 plan bytes, N + 64 = 4160 bytes of
// scratch, each asked for with the allocator's 40 bytes more.
TEST_P(ColumnPlans, RefusedAllocationsLeaveNothingBehind) {
  const int32_t column = GetParam();
  for (int64_t allowed : {0, 1}) {
    memory_probe::Scope probe;
    memory_probe::FailAfter(allowed);
    FftPlanRecord* out = kSentinel;
    EXPECT_EQ(kCreate[column](&out, 12, FftScaleNone, 0), ErrNoMemory);
    EXPECT_EQ(out, kSentinel);
    EXPECT_EQ(memory_probe::Get().allocations, allowed + 1);
    EXPECT_EQ(memory_probe::Get().releases, allowed);
    EXPECT_EQ(memory_probe::Get().lastRequest, allowed == 0 ? 37120u + 40 : 4160u + 40);
  }
}

// The direct plans: one block of the counted size (and for order 11 a
// scratch, freed before create returns), the bit-reversal table behind the
// header, the twiddles at 160 (order 4), 1184 (order 10) and 65696 (order
// 16) bytes from the record, workBytes 8N, no large-order table.
TEST_P(ColumnPlans, DirectPlanLayout) {
  const int32_t column = GetParam();
  // The last request: the plan block (384 bytes at order 4, 9N + 256
  // above) or the scratch (N + 64), with the allocator's 40 bytes.
  struct Row {
    int32_t order;
    int64_t twiddles;
    int32_t allocations;
    uint64_t lastRequest;
  };
  for (const Row& row : {Row{4, 160, 1, 384 + 40}, Row{10, 1184, 1, 9472 + 40},
                         Row{11, 2208, 2, 2112 + 40}, Row{16, 65696, 2, 65600 + 40}}) {
    memory_probe::Scope probe;
    FftPlanRecord* plan = kSentinel;
    ASSERT_EQ(kCreate[column](&plan, row.order, FftScaleNone, 7), StatusOk);
    EXPECT_EQ(memory_probe::Get().allocations, row.allocations) << row.order;
    EXPECT_EQ(memory_probe::Get().releases, row.allocations - 1) << row.order;
    EXPECT_EQ(memory_probe::Get().lastRequest, row.lastRequest) << row.order;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(plan) % 32, 0u);
    EXPECT_EQ(plan->id, 5);
    EXPECT_EQ(plan->order, row.order);
    EXPECT_EQ(plan->hint, 7);
    EXPECT_EQ(plan->owned, 1);
    EXPECT_EQ(plan->workBytes, 8 << row.order);
    EXPECT_EQ(Offset(plan, plan->bitReverseTable), 136);
    EXPECT_EQ(Offset(plan, plan->twiddles), row.twiddles) << row.order;
    for (int32_t d = 0; d < FftMaxDepth; ++d) {
      EXPECT_EQ(plan->columnTwiddles[d], nullptr);
      EXPECT_EQ(plan->crossTwiddles[d], nullptr);
    }
    EXPECT_EQ(plan->combineTwiddles, nullptr);
    EXPECT_EQ(plan->crossBlockTwiddles, nullptr);
    EXPECT_EQ(plan->splitTwiddles, nullptr);
    EXPECT_EQ(plan->mergeTwiddles, nullptr);
    // The first record of the first twiddled stage holds cos(2 pi j / E),
    // j = 0..3: E = 16 for orders 4 and 16 (a radix-4 stage), 32 for
    // orders 10 and 11 in column 1 (radix 8), 16 for order 10 in columns 2
    // and 3; order 11 reads the computed table, order 10 the built-in one.
    const double span = row.order == 4 || row.order == 16 || (row.order == 10 && column != 1) ? 16 : 32;
    for (int32_t j = 0; j < 4; ++j) {
      EXPECT_NEAR(plan->twiddles[j], std::cos(2 * M_PI * j / span), 1e-7) << row.order;
      EXPECT_NEAR(plan->twiddles[4 + j], -std::sin(2 * M_PI * j / span), 1e-7) << row.order;
    }
    EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
    EXPECT_EQ(memory_probe::Get().releases, row.allocations);
  }
}

TEST_P(ColumnPlans, SmallOrderPlansHoldNoTables) {
  FftPlanRecord* plan = nullptr;
  ASSERT_EQ(kCreate[GetParam()](&plan, 3, FftScaleNone, 0), StatusOk);
  EXPECT_EQ(plan->id, 5);
  EXPECT_EQ(plan->workBytes, 0);
  EXPECT_EQ(plan->bitReverseTable, nullptr);
  EXPECT_EQ(plan->twiddles, nullptr);
  EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
}

TEST_P(ColumnPlans, ScaleFieldsOfEveryOption) {
  struct Case {
    int32_t option, forward, inverse;
    float factor;
  };
  const Case cases[] = {{FftScaleNone, 0, 0, 0.0f},
                        {FftScaleForward, 1, 0, 0.03125f},
                        {FftScaleInverse, 0, 1, 0.03125f},
                        {FftScaleSqrt, 1, 1, static_cast<float>(1.0 / std::sqrt(32.0))}};
  for (const Case& c : cases) {
    FftPlanRecord* plan = nullptr;
    ASSERT_EQ(kCreate[GetParam()](&plan, 5, c.option, 0), StatusOk);
    EXPECT_EQ(plan->scaleForward, c.forward);
    EXPECT_EQ(plan->scaleInverse, c.inverse);
    EXPECT_EQ(plan->scaleFactor, c.factor);
    EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
  }
}

// Building in given memory: the checks in order, a refused option leaves the
// header zeroed with id 0, a missing scratch from order 11 is refused, and a
// built plan has id 5 and owned 0.
TEST_P(ColumnPlans, BuildPlanChecksAndLaysOutInGivenMemory) {
  const int32_t column = GetParam();
  const auto build = column == 1   ? SplitFftPlans<column1::Column>::SplitFftBuildPlan
                     : column == 2 ? SplitFftPlans<column2::Column>::SplitFftBuildPlan
                                   : SplitFftPlans<column3::Column>::SplitFftBuildPlan;
  Sizes s;
  ASSERT_EQ(SizesOf(column, 11, s), StatusOk);
  std::vector<uint8_t> memory(size_t(s.plan) + 32), scratch(size_t(s.scratch) + 32);
  uint8_t* odd = memory.data() + 5;
  FftPlanRecord* out = kSentinel;
  EXPECT_EQ(build(nullptr, 11, FftScaleNone, 0, odd, scratch.data()), ErrNullPointer);
  EXPECT_EQ(build(&out, 31, 3, 0, nullptr, nullptr), ErrOrderRange);
  EXPECT_EQ(build(&out, 11, 3, 0, nullptr, nullptr), ErrNullPointer);
  std::memset(memory.data(), 0xEE, memory.size());
  EXPECT_EQ(build(&out, 11, 3, 0, odd, scratch.data()), ErrScaleOption);
  const auto* header = reinterpret_cast<const FftPlanRecord*>(
      (reinterpret_cast<uintptr_t>(odd) + 31) & ~uintptr_t{31});
  EXPECT_EQ(header->id, 0);
  EXPECT_EQ(header->twiddles, nullptr);
  EXPECT_EQ(header->order, 11);
  EXPECT_EQ(build(&out, 11, FftScaleNone, 0, odd, nullptr), ErrNullPointer);
  EXPECT_EQ(out, kSentinel);
  ASSERT_EQ(build(&out, 11, FftScaleForward, 9, odd, scratch.data() + 3), StatusOk);
  EXPECT_EQ(out, header);
  EXPECT_EQ(out->id, 5);
  EXPECT_EQ(out->owned, 0);
  EXPECT_EQ(out->hint, 9);
  EXPECT_EQ(out->workBytes, 16384);
  // Order 10 needs no scratch.
  ASSERT_EQ(build(&out, 10, FftScaleNone, 0, memory.data(), nullptr), StatusOk);
}

INSTANTIATE_TEST_SUITE_P(Columns, ColumnPlans, testing::Values(1, 2, 3),
                         [](const testing::TestParamInfo<int32_t>& info) {
                           return "Column" + std::to_string(info.param);
                         });

}  // namespace
