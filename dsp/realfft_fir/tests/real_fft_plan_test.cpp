// Real plans: byte counts, layout and header, the statuses of create, build,
// destroy and work size in their order, and memory handling on failure.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "dsp/core/fft_tables.h"
#include "dsp/core/tests/support/counting_memory_table.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/core/fft_complex_column.h"
#include "dsp/dsp.h"
#include "dsp/fft_sse3/split_fft_plan.h"
#include "dsp/realfft_fir/tests/real_fft_columns.h"

namespace {

FftPlanRecord* const kSentinel = reinterpret_cast<FftPlanRecord*>(uintptr_t{0x5e771e});

struct Sizes {
  int32_t plan = -1, scratch = -1, work = -1;
  bool operator==(const Sizes&) const = default;
};

void PrintTo(const Sizes& s, std::ostream* os) {
  *os << s.plan << " / " << s.scratch << " / " << s.work;
}

int32_t SizesOf(const RealFftColumn& c, int32_t order, Sizes& s, int32_t option = FftScaleNone) {
  return c.sizes(order, option, 0, &s.plan, &s.scratch, &s.work);
}

const RealFftColumn& Column0() { return kRealFftColumns[0]; }

// The figures of column 0 the interface documents.
TEST(RealFftPlanSizes, Column0Counts) {
  const struct {
    int32_t order;
    Sizes want;
  } cases[] = {
      {0, {168, 0, 0}},  {1, {168, 0, 0}},        {2, {168, 0, 0}},        {3, {168, 0, 0}},
      {4, {384, 0, 0}},  {11, {17664, 2112, 0}}, {12, {30976, 4160, 0}},
  };
  for (const auto& c : cases) {
    for (int32_t option : {FftScaleForward, FftScaleInverse, FftScaleSqrt, FftScaleNone}) {
      Sizes s;
      ASSERT_EQ(SizesOf(Column0(), c.order, s, option), StatusOk) << c.order;
      EXPECT_EQ(s, c.want) << "order " << c.order;
    }
  }
  Sizes s;
  ASSERT_EQ(SizesOf(Column0(), 14, s), StatusOk);
  EXPECT_EQ(s.work, 1056);
  ASSERT_EQ(SizesOf(Column0(), 27, s), StatusOk);
  EXPECT_GT(s.plan, 1'000'000'000);
}

// Within their direct limits columns 1 to 3 count like column 0 and add the
// work buffer of their complex part, (8M + 31) rounded down to 32, plus 32.
TEST(RealFftPlanSizes, SimdColumnsWithinTheirDirectLimits) {
  SKIP_UNLESS_COLUMN_RUNS(3);
  for (const RealFftColumn* c = kSimdRealColumnsBegin; c != kSimdRealColumnsEnd; ++c) {
    Sizes s;
    ASSERT_EQ(SizesOf(*c, 4, s), StatusOk);
    EXPECT_EQ(s, (Sizes{384, 0, 64 + 32})) << c->column;
    ASSERT_EQ(SizesOf(*c, 11, s), StatusOk);
    EXPECT_EQ(s, (Sizes{17664, 2112, 8192 + 32})) << c->column;
    ASSERT_EQ(SizesOf(*c, 17, s), StatusOk);
    EXPECT_EQ(s.work, 8 * 65536 + 32) << c->column;
    ASSERT_EQ(SizesOf(*c, 0, s), StatusOk);
    EXPECT_EQ(s, (Sizes{168, 0, 0}));
  }
  Sizes s;
  ASSERT_EQ(SizesOf(kRealFftColumns[2], 18, s), StatusOk);
  EXPECT_EQ(s.work, 8 * 131072 + 32);
}

using ComplexSizesFn = int32_t (*)(int32_t, int32_t, int32_t, int32_t*, int32_t*, int32_t*);
constexpr ComplexSizesFn kComplexSizes[] = {nullptr, SplitFftPlans<column1::Column>::SplitFftPlanSizes,
                                            SplitFftPlans<column2::Column>::SplitFftPlanSizes,
                                            SplitFftPlans<column3::Column>::SplitFftPlanSizes};

// From the first order above the direct limit up to complex order 27, a
// column's real plan of N points holds the tables of the column's complex
// plan of N/2 points laid out alike (the same counts), and adds 4N bytes of
// split and merge twiddles; its scratch is the sine table of N (N + 64
// bytes); its work is the complex plan's. Counts beyond the int32 range are
// refused.
TEST(RealFftPlanSizes, SimdColumnsAboveTheirDirectLimits) {
  SKIP_UNLESS_COLUMN_RUNS(3);
  const int32_t firstLarge[] = {0, 18, 19, 19};
  for (const RealFftColumn* c = kSimdRealColumnsBegin; c != kSimdRealColumnsEnd; ++c) {
    for (int32_t order = firstLarge[c->column]; order <= 28; ++order) {
      Sizes complex, s;
      ASSERT_EQ(kComplexSizes[c->column](order - 1, FftScaleNone, 0, &complex.plan, &complex.scratch,
                                         &complex.work),
                StatusOk);
      const int64_t n = int64_t{1} << order, plan = int64_t{complex.plan} + 4 * n;
      if (plan > INT32_MAX) {
        EXPECT_EQ(SizesOf(*c, order, s), ErrNoMemory) << c->column << " " << order;
        EXPECT_EQ(s, Sizes{});
        continue;
      }
      ASSERT_EQ(SizesOf(*c, order, s), StatusOk) << c->column << " " << order;
      EXPECT_EQ(s, (Sizes{int32_t(plan), int32_t(n + 64), complex.work})) << c->column << " " << order;
    }
  }
  // The complex part of order 25 in columns 2 and 3: 303038720 bytes.
  for (int32_t column : {2, 3}) {
    Sizes s;
    ASSERT_EQ(SizesOf(kRealFftColumns[column], 26, s), StatusOk);
    EXPECT_EQ(s.plan, 303038720 + 4 * (1 << 26)) << column;
  }
}

// Fault mended: the counts of orders 28 to 30 leave the int32 range (as int32
// they wrap, to negative at 28 and to small positive counts at 29 and 30);
// they are counted in 64 bits and refused after the argument checks.
TEST(RealFftPlanSizes, RefusesCountsBeyondInt32) {
  for (int32_t order : {28, 29, 30}) {
    Sizes s;
    EXPECT_EQ(SizesOf(Column0(), order, s), ErrNoMemory) << order;
    EXPECT_EQ(s, Sizes{});
    EXPECT_EQ(SizesOf(Column0(), order, s, 3), ErrScaleOption);
    int32_t p = 0, w = 0;
    EXPECT_EQ(Column0().sizes(order, FftScaleNone, 0, &p, nullptr, &w), ErrNullPointer);
  }
  // Fault mended: the large-order drivers of columns 1 to 3 copied 8M bytes
  // with a count that wrapped for complex orders 28 and 29 and reported the
  // wrong result as success. Complex parts above 2^27 points are refused, in
  // every column and before any other count.
  for (const RealFftColumn& c : kRealFftColumns) {
    for (int32_t order : {29, 30}) {
      Sizes s;
      EXPECT_EQ(SizesOf(c, order, s), ErrNoMemory) << c.column << " " << order;
      EXPECT_EQ(s, Sizes{});
      EXPECT_EQ(SizesOf(c, order, s, 3), ErrScaleOption);
    }
  }
}

TEST(RealFftPlanSizes, ChecksOrderThenPointersThenOption) {
  for (const RealFftColumn& c : kRealFftColumns) {
    int32_t p = 0, s = 0, w = 0;
    EXPECT_EQ(c.sizes(31, 3, 0, nullptr, &s, &w), ErrOrderRange);
    EXPECT_EQ(c.sizes(-1, FftScaleNone, 0, &p, &s, &w), ErrOrderRange);
    EXPECT_EQ(c.sizes(5, 3, 0, nullptr, &s, &w), ErrNullPointer);
    EXPECT_EQ(c.sizes(5, 3, 0, &p, nullptr, &w), ErrNullPointer);
    EXPECT_EQ(c.sizes(5, 3, 0, &p, &s, nullptr), ErrNullPointer);
    for (int32_t option : {0, 3, 5, 16, -8}) {
      EXPECT_EQ(c.sizes(5, option, 0, &p, &s, &w), ErrScaleOption);
    }
  }
}

// Every table of a plan lies inside the counted block and every temporary
// inside the counted scratch, whatever the alignment of the memory given.
TEST(RealFftBuildPlan, StaysInsideTheCountedMemory) {
  for (int32_t order = 0; order <= 20; ++order) {
    Sizes s;
    ASSERT_EQ(SizesOf(Column0(), order, s), StatusOk);
    // The counts include the slack for a block that starts off a boundary;
    // one byte past a boundary leaves the least room.
    GuardedBuffer memory(s.plan, order % 2 == 0 ? 1 : 12);
    GuardedBuffer scratch(std::max(s.scratch, 1), 0);
    FftPlanRecord* plan = kSentinel;
    ASSERT_EQ(Column0().build(&plan, order, FftScaleSqrt, 7, memory.Bytes(),
                              s.scratch > 0 ? scratch.Bytes() : nullptr),
              StatusOk);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(plan) % 32, 0u);
    EXPECT_EQ(plan->owned, 0);
    EXPECT_EQ(plan->id, 6);
    EXPECT_TRUE(memory.GuardsIntact()) << order;
    EXPECT_TRUE(scratch.GuardsIntact()) << order;
  }
}

// The tables of an order-9 plan: the 256-point complex part and the real
// plan's split and merge twiddles, each from the previous one's aligned end.
TEST(RealFftCreate, Order9Tables) {
  memory_probe::Scope probe;
  OwnedPlan plan;
  ASSERT_EQ(RealFftCreate(plan.Out(), 9, FftScaleNone, 3), StatusOk);
  EXPECT_EQ(memory_probe::Get().allocations, 1);
  Sizes s;
  ASSERT_EQ(SizesOf(Column0(), 9, s), StatusOk);
  EXPECT_EQ(memory_probe::Get().lastRequest, uint64_t(s.plan) + 40);
  EXPECT_EQ(plan->id, 6);
  EXPECT_EQ(plan->order, 9);
  EXPECT_EQ(plan->hint, 3);
  EXPECT_EQ(plan->owned, 1);
  EXPECT_EQ(plan->workBytes, 0);
  const uint8_t* base = reinterpret_cast<const uint8_t*>(plan.Get());
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(plan->bitReverseTable), base + FftPlanHeaderBytes);

  std::vector<int32_t> reverse(65 + 8);
  const uint8_t* twiddles = reinterpret_cast<const uint8_t*>(
      column0::BuildBitReversePairs(8, reverse.data()));
  EXPECT_EQ(std::memcmp(reverse.data(), plan->bitReverseTable, 65 * 4), 0);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(plan->twiddles) - base,
            (FftPlanHeaderBytes + 65 * 4 + 31) / 32 * 32);
  (void)twiddles;
  std::vector<float> expect(65 * 6);
  column0::BuildRadix4Twiddles(8, column0::SineTable1024, 10, expect.data());
  EXPECT_EQ(std::memcmp(expect.data(), plan->twiddles, 65 * 24), 0);
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(plan->splitTwiddles),
            reinterpret_cast<const uint8_t*>(plan->twiddles) + (65 * 24 + 31) / 32 * 32);
  expect.assign(256, 0.0f);
  column0::BuildRealSplitTwiddles(9, column0::SineTable1024, 10, expect.data());
  EXPECT_EQ(std::memcmp(expect.data(), plan->splitTwiddles, 128 * 8), 0);
  EXPECT_EQ(plan->splitTwiddles[0], 0.5f);
  EXPECT_EQ(plan->splitTwiddles[1], 0.5f);
  EXPECT_EQ(plan->mergeTwiddles, plan->splitTwiddles + 256);
  column0::BuildQuarterTwiddles(9, column0::SineTable1024, 10, expect.data());
  EXPECT_EQ(std::memcmp(expect.data(), plan->mergeTwiddles, 128 * 8), 0);
  EXPECT_EQ(plan->combineTwiddles, nullptr);
  EXPECT_EQ(plan->crossBlockTwiddles, nullptr);
  for (int32_t d = 0; d < FftMaxDepth; ++d) {
    EXPECT_EQ(plan->columnTwiddles[d], nullptr);
    EXPECT_EQ(plan->crossTwiddles[d], nullptr);
  }
}

TEST(RealFftCreate, ScaleFieldsOfEveryOption) {
  for (int32_t order : {0, 4, 12}) {
    const float n = float(1 << order);
    const struct {
      int32_t option, forward, inverse;
      float factor;
    } cases[] = {
        {FftScaleForward, 1, 0, 1.0f / n},
        {FftScaleInverse, 0, 1, 1.0f / n},
        {FftScaleSqrt, 1, 1, float(1.0 / std::sqrt(double(1 << order)))},
        {FftScaleNone, 0, 0, 0.0f},
    };
    for (const auto& c : cases) {
      OwnedPlan plan;
      ASSERT_EQ(RealFftCreate(plan.Out(), order, c.option, 0), StatusOk);
      EXPECT_EQ(plan->scaleForward, c.forward);
      EXPECT_EQ(plan->scaleInverse, c.inverse);
      EXPECT_EQ(plan->scaleFactor, c.factor) << order << " " << c.option;
    }
  }
  OwnedPlan sqrt4;
  ASSERT_EQ(RealFftCreate(sqrt4.Out(), 4, FftScaleSqrt, 0), StatusOk);
  EXPECT_EQ(sqrt4->scaleFactor, 0.25f);
}

// Orders 0 to 3 are a header alone in every column, whose small kernels run
// them.
TEST(RealFftCreate, SmallOrdersHoldNoTables) {
  for (const RealFftColumn& c : kRealFftColumns) {
    for (int32_t order = 0; order <= 3; ++order) {
      memory_probe::Scope probe;
      OwnedPlan plan;
      ASSERT_EQ(c.create(plan.Out(), order, FftScaleInverse, 0), StatusOk);
      EXPECT_EQ(memory_probe::Get().allocations, 1);
      EXPECT_EQ(memory_probe::Get().lastRequest, 168u + 40);
      EXPECT_EQ(plan->id, 6);
      EXPECT_EQ(plan->workBytes, 0);
      EXPECT_EQ(plan->bitReverseTable, nullptr);
      EXPECT_EQ(plan->twiddles, nullptr);
      EXPECT_EQ(plan->splitTwiddles, nullptr);
      EXPECT_EQ(plan->mergeTwiddles, nullptr);
    }
  }
}

// Every failure in the order of the checks, nothing left allocated and the
// caller's pointer as it was.
TEST(RealFftCreate, FailuresInTheirOrder) {
  for (const RealFftColumn& c : kRealFftColumns) {
    memory_probe::Scope probe;
    EXPECT_EQ(c.create(nullptr, 4, FftScaleNone, 0), ErrNullPointer);
    FftPlanRecord* plan = kSentinel;
    EXPECT_EQ(c.create(&plan, -1, FftScaleNone, 0), ErrOrderRange);
    EXPECT_EQ(c.create(&plan, 31, 3, 0), ErrOrderRange);
    EXPECT_EQ(c.create(&plan, 4, 3, 0), ErrScaleOption);
    EXPECT_EQ(c.create(&plan, 0, 0, 0), ErrScaleOption);
    for (int32_t order : {28, 29, 30}) EXPECT_LT(c.create(&plan, order, FftScaleNone, 0), 0);
    EXPECT_EQ(memory_probe::Get().allocations, 0) << c.column;
    EXPECT_EQ(plan, kSentinel);
  }
  memory_probe::Scope probe;
  FftPlanRecord* plan = kSentinel;
  for (int32_t order : {28, 29, 30}) EXPECT_EQ(RealFftCreate(&plan, order, FftScaleNone, 0), ErrNoMemory);
  EXPECT_EQ(memory_probe::Get().allocations, 0);
  EXPECT_EQ(plan, kSentinel);
}

TEST(RealFftCreate, AllocationFailuresReleaseWhatWasTaken) {
  memory_probe::Scope probe;
  FftPlanRecord* plan = kSentinel;
  memory_probe::FailAfter(0);
  EXPECT_EQ(RealFftCreate(&plan, 9, FftScaleNone, 0), ErrNoMemory);
  EXPECT_EQ(memory_probe::Get().releases, 0);
  // Order 11: the plan block, then the scratch for the sine table.
  memory_probe::Reset();
  memory_probe::FailAfter(1);
  EXPECT_EQ(RealFftCreate(&plan, 11, FftScaleNone, 0), ErrNoMemory);
  EXPECT_EQ(memory_probe::Get().allocations, 2);
  EXPECT_EQ(memory_probe::Get().releases, 1);
  EXPECT_EQ(plan, kSentinel);
  // Success: the scratch goes back before the create returns.
  memory_probe::Reset();
  ASSERT_EQ(RealFftCreate(&plan, 11, FftScaleNone, 0), StatusOk);
  EXPECT_EQ(memory_probe::Get().allocations, 2);
  EXPECT_EQ(memory_probe::Get().lastRequest, 2112u + 40);
  EXPECT_EQ(memory_probe::Get().releases, 1);
  EXPECT_EQ(RealFftDestroy(plan), StatusOk);
  EXPECT_EQ(memory_probe::Get().releases, 2);
}

// The plans of columns 1 to 3: the complex part's tables are those of the
// column's complex plan of the same length, at the same offsets and with the
// same workBytes; then the split twiddles 0.5 cos(2 pi i / N), 0.5 - 0.5
// sin(2 pi i / N) and the merge twiddles cos(2 pi i / N), -sin(2 pi i / N)
// for i = 1 .. N/4 in records of four bins, real parts first. (Order 4's
// complex part, 8 points, has no complex plan with tables to compare.)
TEST(RealFftCreate, SimdColumnsLayOutTheirTables) {
  SKIP_UNLESS_COLUMN_RUNS(3);
  using BuildFn = int32_t (*)(FftPlanRecord**, int32_t, int32_t, int32_t, uint8_t*, uint8_t*);
  const BuildFn complexBuild[] = {nullptr, SplitFftPlans<column1::Column>::SplitFftBuildPlan,
                                  SplitFftPlans<column2::Column>::SplitFftBuildPlan,
                                  SplitFftPlans<column3::Column>::SplitFftBuildPlan};
  for (const RealFftColumn* c = kSimdRealColumnsBegin; c != kSimdRealColumnsEnd; ++c) {
    for (int32_t order : {5, 9, 12, 17, 18, 19, 20, 21}) {
      const int64_t n = int64_t{1} << order;
      const std::string where = "column " + std::to_string(c->column) + " order " + std::to_string(order);
      {
        memory_probe::Scope probe;
        OwnedPlan owned;
        ASSERT_EQ(c->create(owned.Out(), order, FftScaleSqrt, 5), StatusOk);
        EXPECT_EQ(memory_probe::Get().allocations, order > 10 ? 2 : 1) << where;
        EXPECT_EQ(memory_probe::Get().releases, order > 10 ? 1 : 0) << where;
      }
      // Both plans in memory of one byte value, so that the gaps between
      // their tables compare too.
      Sizes s, cs;
      ASSERT_EQ(SizesOf(*c, order, s), StatusOk);
      ASSERT_EQ(kComplexSizes[c->column](order - 1, FftScaleSqrt, 0, &cs.plan, &cs.scratch, &cs.work), StatusOk);
      GuardedBuffer memory(s.plan, 0), scratch(std::max(s.scratch, 1), 0);
      GuardedBuffer complexMemory(cs.plan, 0), complexScratch(std::max(cs.scratch, 1), 0);
      memory.Fill(0xa5);
      complexMemory.Fill(0xa5);
      FftPlanRecord *plan = nullptr, *complex = nullptr;
      ASSERT_EQ(c->build(&plan, order, FftScaleSqrt, 5, memory.Bytes(), scratch.Bytes()), StatusOk);
      ASSERT_EQ(complexBuild[c->column](&complex, order - 1, FftScaleSqrt, 5, complexMemory.Bytes(),
                                        complexScratch.Bytes()),
                StatusOk);
      EXPECT_EQ(plan->id, 6);
      EXPECT_EQ(plan->order, order);
      EXPECT_EQ(plan->hint, 5);
      EXPECT_EQ(plan->workBytes, complex->workBytes) << where;
      const uint8_t* base = reinterpret_cast<const uint8_t*>(plan);
      const uint8_t* complexBase = reinterpret_cast<const uint8_t*>(complex);
      auto offset = [](const void* p, const uint8_t* from) {
        return p == nullptr ? -1 : reinterpret_cast<const uint8_t*>(p) - from;
      };
      EXPECT_EQ(offset(plan->bitReverseTable, base), offset(complex->bitReverseTable, complexBase)) << where;
      EXPECT_EQ(offset(plan->twiddles, base), offset(complex->twiddles, complexBase)) << where;
      for (int32_t d = 0; d < FftMaxDepth; ++d) {
        EXPECT_EQ(offset(plan->crossTwiddles[d], base), offset(complex->crossTwiddles[d], complexBase)) << where;
      }
      const int64_t tables = offset(plan->splitTwiddles, base) - offset(plan->bitReverseTable, base);
      EXPECT_EQ(std::memcmp(plan->bitReverseTable, complex->bitReverseTable, size_t(tables)), 0) << where;

      EXPECT_EQ(plan->mergeTwiddles, plan->splitTwiddles + n / 2) << where;
      double worst = 0;
      for (int64_t i = 1; i <= n / 4; ++i) {
        const int64_t record = 8 * ((i - 1) / 4), lane = (i - 1) % 4;
        const double a = 2 * M_PI * double(i) / double(n);
        const float* split = plan->splitTwiddles + record;
        const float* merge = plan->mergeTwiddles + record;
        worst = std::max({worst, std::abs(split[lane] - 0.5 * std::cos(a)),
                          std::abs(split[4 + lane] - (0.5 - 0.5 * std::sin(a))),
                          std::abs(merge[lane] - std::cos(a)), std::abs(merge[4 + lane] + std::sin(a))});
      }
      EXPECT_LT(worst, 1e-7) << where;
      EXPECT_TRUE(memory.GuardsIntact() && complexMemory.GuardsIntact()) << where;
    }
  }
}

// Fault mended: the builder checked the option and the scratch only after it
// had written the header. It checks everything first and writes nothing on a
// failure.
TEST(RealFftBuildPlan, WritesNothingOnFailure) {
  for (const RealFftColumn& c : kRealFftColumns) {
    Sizes s;
    ASSERT_EQ(SizesOf(Column0(), 12, s), StatusOk);
    GuardedBuffer memory(s.plan, 0), scratch(s.scratch, 0);
    memory.FillPattern(1);
    const std::vector<uint8_t> before(memory.Bytes(), memory.Bytes() + s.plan);
    FftPlanRecord* plan = kSentinel;
    const struct {
      FftPlanRecord** out;
      int32_t order, option;
      uint8_t *memory, *scratch;
      int32_t status;
    } cases[] = {
        {nullptr, 4, FftScaleNone, memory.Bytes(), nullptr, ErrNullPointer},
        {&plan, 31, 3, memory.Bytes(), nullptr, ErrOrderRange},
        {&plan, 4, 3, nullptr, nullptr, ErrNullPointer},
        {&plan, 4, 3, memory.Bytes(), nullptr, ErrScaleOption},
        {&plan, 2, 16, memory.Bytes(), nullptr, ErrScaleOption},
        {&plan, 12, FftScaleNone, memory.Bytes(), nullptr, ErrNullPointer},
        {&plan, 29, FftScaleNone, memory.Bytes(), scratch.Bytes(), ErrNoMemory},
    };
    for (const auto& k : cases) {
      EXPECT_EQ(c.build(k.out, k.order, k.option, 0, k.memory, k.scratch), k.status)
          << "column " << c.column << " order " << k.order;
      EXPECT_EQ(std::memcmp(before.data(), memory.Bytes(), before.size()), 0);
    }
    EXPECT_EQ(plan, kSentinel);
  }
}

TEST(RealFftDestroy, RefusesOtherRecordsAndMarksCallerMemory) {
  EXPECT_EQ(RealFftDestroy(nullptr), ErrNullPointer);
  // A complex plan is refused and stays usable.
  FftPlanRecord* complex = nullptr;
  ASSERT_EQ(ComplexFftCreate(&complex, 4, FftScaleNone, 0), StatusOk);
  EXPECT_EQ(RealFftDestroy(complex), ErrTagMismatch);
  EXPECT_EQ(complex->id, 5);
  float re[16] = {1}, im[16] = {}, outRe[16], outIm[16];
  EXPECT_EQ(ComplexFftForward(re, im, outRe, outIm, complex, nullptr), StatusOk);
  EXPECT_EQ(outRe[15], 1.0f);
  EXPECT_EQ(ComplexFftDestroy(complex), StatusOk);

  // A plan in caller memory is only marked destroyed.
  memory_probe::Scope probe;
  std::vector<uint8_t> memory(168 + 32);
  FftPlanRecord* plan = nullptr;
  ASSERT_EQ(column0::RealFft::RealFftBuildPlan(&plan, 2, FftScaleNone, 0, memory.data(), nullptr), StatusOk);
  EXPECT_EQ(plan->owned, 0);
  EXPECT_EQ(RealFftDestroy(plan), StatusOk);
  EXPECT_EQ(plan->id, 0);
  EXPECT_EQ(memory_probe::Get().releases, 0);
  EXPECT_EQ(RealFftDestroy(plan), ErrTagMismatch);
  float x[4] = {1, 2, 3, 4};
  EXPECT_EQ(RealFftForward(x, x, plan, nullptr), ErrTagMismatch);
}

TEST(RealFftWorkSize, CountsTheWorkBufferWithItsSlack) {
  for (const RealFftColumn& c : kRealFftColumns) {
    int32_t bytes = -1;
    EXPECT_EQ(c.workSize(nullptr, &bytes), ErrNullPointer);
    OwnedPlan small;
    ASSERT_EQ(c.create(small.Out(), 3, FftScaleNone, 0), StatusOk);
    EXPECT_EQ(c.workSize(small.Get(), nullptr), ErrNullPointer);
    ASSERT_EQ(c.workSize(small.Get(), &bytes), StatusOk);
    EXPECT_EQ(bytes, 0);
    FftPlanRecord* complex = nullptr;
    ASSERT_EQ(ComplexFftCreate(&complex, 4, FftScaleNone, 0), StatusOk);
    bytes = -1;
    EXPECT_EQ(c.workSize(complex, &bytes), ErrTagMismatch);
    EXPECT_EQ(bytes, -1);
    EXPECT_EQ(complex->id, 5);
    EXPECT_EQ(ComplexFftDestroy(complex), StatusOk);
  }
  for (const auto& [order, want] : {std::pair{11, 0}, {13, 0}, {14, 1056}, {17, 8192 + 32}}) {
    OwnedPlan plan;
    ASSERT_EQ(RealFftCreate(plan.Out(), order, FftScaleNone, 0), StatusOk);
    int32_t bytes = -1;
    ASSERT_EQ(column0::RealFftWorkSize(plan.Get(), &bytes), StatusOk);
    EXPECT_EQ(bytes, want) << order;
    Sizes s;
    ASSERT_EQ(SizesOf(Column0(), order, s), StatusOk);
    EXPECT_EQ(s.work, want);
  }
}

}  // namespace
