// Complex plans: byte counts, header contents, the statuses of create, build
// and destroy in their documented order, and memory handling on failure.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/core/fft_complex_column.h"
#include "dsp/core/fft_complex_plan.h"
#include "dsp/core/fft_tables.h"
#include "dsp/core/tests/support/counting_memory_table.h"
#include "dsp/dsp.h"

namespace {

using CreateFn = int32_t (*)(FftPlanRecord**, int32_t, int32_t, int32_t);

// A non-null address placed in the out pointer before calls that must fail. Null would not tell an
// untouched pointer from one the call had cleared. It is compared but not dereferenced.
FftPlanRecord* const kSentinel = reinterpret_cast<FftPlanRecord*>(uintptr_t{0x5e771e});

// The fields start at -1, which is not a possible byte count, so a refused call that writes an
// output shows up.
struct Sizes {
  int32_t plan = -1, scratch = -1, work = -1;
};

int32_t SizesOf(int32_t order, Sizes& s, int32_t option = FftScaleNone) {
  return column0::SplitFftPlanSizes(order, option, 0, &s.plan, &s.scratch, &s.work);
}

TEST(SplitFftPlanSizes, CountsOfTheDocumentedOrders) {
  for (int32_t order = 0; order <= 3; ++order) {
    Sizes s;
    ASSERT_EQ(SizesOf(order, s), StatusOk);
    EXPECT_EQ(s.plan, 168);
    EXPECT_EQ(s.scratch, 0);
    EXPECT_EQ(s.work, 0);
  }
  Sizes s;
  ASSERT_EQ(SizesOf(9, s), StatusOk);
  EXPECT_EQ(s.plan, 4864);
  EXPECT_EQ(s.scratch, 0);
  EXPECT_EQ(s.work, 0);
  ASSERT_EQ(SizesOf(4, s), StatusOk);
  // The count is written as the sum of its parts, 384 bytes in all, where orders 0 to 3 stay at
  // 168 because they hold no tables.
  EXPECT_EQ(s.plan, 160 + 32 + 192);
  ASSERT_EQ(SizesOf(11, s), StatusOk);
  // 14592 is 160 + 2080 bytes up to the twiddles, the 12320 that LargeFftTableSize counts for
  // order 11, and 32 more. The scratch of 2112 is likewise 32 above the 2080 bytes of an order 11
  // sine table.
  EXPECT_EQ(s.plan, 14592);
  EXPECT_EQ(s.scratch, 2112);
  EXPECT_EQ(s.work, 0);
  ASSERT_EQ(SizesOf(13, s), StatusOk);
  // LargeFftTableSize gives 1024 bytes of work for order 13, and the plan size adds 32 to it.
  // Order 27 below follows the same rule with 32768.
  EXPECT_EQ(s.work, 1024 + 32);
  ASSERT_EQ(SizesOf(27, s), StatusOk);
  // Order 27 is the largest that is accepted: its plan exceeds a billion bytes but still fits an
  // int32.
  EXPECT_GT(s.plan, 1'000'000'000);
  EXPECT_EQ(s.work, 32768 + 32);
}

// The counts of order 28 and up leave the int32 range: refused after the
// argument checks, the outputs left as they were.
TEST(SplitFftPlanSizes, RefusesCountsBeyondInt32) {
  // At order 28 the cross twiddles of the first level alone take 8 * 2^28 = 2^31 bytes, one more
  // than INT32_MAX. The call with option 3 shows that the option is checked before the size.
  for (int32_t order : {28, 29, 30}) {
    Sizes s;
    EXPECT_EQ(SizesOf(order, s), ErrNoMemory) << order;
    EXPECT_EQ(s.plan, -1);
    EXPECT_EQ(s.scratch, -1);
    EXPECT_EQ(s.work, -1);
    EXPECT_EQ(SizesOf(order, s, 3), ErrScaleOption);
  }
}

TEST(SplitFftPlanSizes, ChecksOrderThenPointersThenOption) {
  int32_t p = 0, s = 0, w = 0;
  // The calls carry several faults at once, so the status tells which check comes first. Here the
  // order 31, the option 3 and the plan pointer are all bad, and the order wins.
  EXPECT_EQ(column0::SplitFftPlanSizes(31, 3, 0, nullptr, &s, &w), ErrOrderRange);
  EXPECT_EQ(column0::SplitFftPlanSizes(-1, FftScaleNone, 0, &p, &s, &w), ErrOrderRange);
  // With a valid order, a null pointer is reported ahead of the bad option 3, whichever of the
  // three pointers is null.
  EXPECT_EQ(column0::SplitFftPlanSizes(5, 3, 0, &p, nullptr, &w), ErrNullPointer);
  EXPECT_EQ(column0::SplitFftPlanSizes(5, 3, 0, &p, &s, nullptr), ErrNullPointer);
  EXPECT_EQ(column0::SplitFftPlanSizes(5, 3, 0, nullptr, &s, &w), ErrNullPointer);
  for (int32_t option : {0, 3, 5, 16, -8}) {
    EXPECT_EQ(column0::SplitFftPlanSizes(5, option, 0, &p, &s, &w), ErrScaleOption);
  }
}

TEST(ComplexFftCreate, Order9PlanOfTheEffect) {
  memory_probe::Scope probe;
  FftPlanRecord* plan = nullptr;
  ASSERT_EQ(ComplexFftCreate(&plan, 9, FftScaleNone, 0), StatusOk);
  // Order 9 needs no init scratch, so the plan block is the single allocation. The request is the
  // plan count plus 40 bytes.
  EXPECT_EQ(memory_probe::Get().allocations, 1);
  EXPECT_EQ(memory_probe::Get().lastRequest, 4864u + 40);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(plan) % 32, 0u);
  EXPECT_EQ(plan->id, 5);
  EXPECT_EQ(plan->order, 9);
  EXPECT_EQ(plan->scaleForward, 0);
  EXPECT_EQ(plan->scaleInverse, 0);
  // Without scaling the factor is stored as 0, not 1, so code that reads it must look at the scale
  // flags first.
  EXPECT_EQ(plan->scaleFactor, 0.0f);
  EXPECT_EQ(plan->hint, 0);
  EXPECT_EQ(plan->workBytes, 0);
  EXPECT_EQ(plan->owned, 1);
  uint8_t* base = reinterpret_cast<uint8_t*>(plan);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(plan->bitReverseTable), base + FftPlanHeaderBytes);
  // 129 bit-reversal entries, then the twiddles from the next boundary.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(plan->twiddles), base + 672);
  // At order 9 the table holds 56 pairs in entries 0 to 111, the 0 of group 0 at 112, 15
  // self-reversed groups, and a closing 0 at 128.
  EXPECT_EQ(plan->bitReverseTable[112], 0);
  EXPECT_EQ(plan->bitReverseTable[128], 0);
  std::vector<int32_t> reverse(129);
  // The tables are built again in separate memory and compared as bytes, so the plan must hold
  // exactly what the table builders write. The sine source has order 10, twice as fine as this
  // transform.
  column0::BuildBitReversePairs(9, reverse.data());
  EXPECT_EQ(std::memcmp(reverse.data(), plan->bitReverseTable, 129 * 4), 0);
  std::vector<float> twiddles(129 * 6);
  column0::BuildRadix4Twiddles(9, column0::SineTable1024, 10, twiddles.data());
  EXPECT_EQ(std::memcmp(twiddles.data(), plan->twiddles, 129 * 24), 0);
  EXPECT_EQ(plan->combineTwiddles, nullptr);
  EXPECT_EQ(plan->crossBlockTwiddles, nullptr);
  EXPECT_EQ(plan->splitTwiddles, nullptr);
  EXPECT_EQ(plan->mergeTwiddles, nullptr);
  // FourStepTable is 0 at order 9, so there is no four-step level and the pointers of every depth
  // stay null.
  for (int32_t d = 0; d < FftMaxDepth; ++d) {
    EXPECT_EQ(plan->columnTwiddles[d], nullptr);
    EXPECT_EQ(plan->crossTwiddles[d], nullptr);
  }
  EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
  EXPECT_EQ(memory_probe::Get().releases, 1);
}

TEST(ComplexFftCreate, SmallOrdersHoldNoTables) {
  for (int32_t order = 0; order <= 3; ++order) {
    memory_probe::Scope probe;
    FftPlanRecord* plan = nullptr;
    ASSERT_EQ(ComplexFftCreate(&plan, order, FftScaleForward, 0), StatusOk);
    EXPECT_EQ(memory_probe::Get().lastRequest, 168u + 40);
    EXPECT_EQ(plan->bitReverseTable, nullptr);
    EXPECT_EQ(plan->twiddles, nullptr);
    EXPECT_EQ(plan->workBytes, 0);
    // The factor is a power of two, 0.125 at order 3 for example, so it is exact in float and can
    // be compared for equality.
    EXPECT_EQ(plan->scaleFactor, 1.0f / float(1 << order));
    EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
  }
}

TEST(ComplexFftCreate, ScaleFieldsOfEveryOption) {
  struct Case {
    int32_t option, forward, inverse;
    float factor;
  };
  // Orders 0 and 3 run without tables, 9 has a plain row and 12 needs the larger tables. The
  // factor must come out the same way on each of these paths.
  for (int32_t order : {0, 3, 9, 12}) {
    const float n = float(1 << order);
    const Case cases[] = {
        {FftScaleForward, 1, 0, 1.0f / n},
        {FftScaleInverse, 0, 1, 1.0f / n},
        {FftScaleSqrt, 1, 1, static_cast<float>(1.0 / std::sqrt(double(n)))},
        {FftScaleNone, 0, 0, 0.0f},
    };
    for (const Case& c : cases) {
      FftPlanRecord* plan = nullptr;
      ASSERT_EQ(ComplexFftCreate(&plan, order, c.option, 0), StatusOk);
      EXPECT_EQ(plan->scaleForward, c.forward);
      EXPECT_EQ(plan->scaleInverse, c.inverse);
      EXPECT_EQ(plan->scaleFactor, c.factor) << order << " " << c.option;
      EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
    }
  }
  FftPlanRecord* plan = nullptr;
  ASSERT_EQ(ComplexFftCreate(&plan, 9, FftScaleSqrt, 0), StatusOk);
  EXPECT_EQ(plan->scaleFactor, static_cast<float>(1.0 / std::sqrt(512.0)));
  EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
}

// The hint is stored and changes nothing else in the header or the tables.
TEST(ComplexFftCreate, HintChangesOnlyItsOwnField) {
  // The three orders cover a plan without tables, one with a single row, and one with a four-step
  // level and its cross twiddles.
  for (int32_t order : {2, 9, 13}) {
    FftPlanRecord *a = nullptr, *b = nullptr;
    ASSERT_EQ(ComplexFftCreate(&a, order, FftScaleSqrt, 0), StatusOk);
    ASSERT_EQ(ComplexFftCreate(&b, order, FftScaleSqrt, -77), StatusOk);
    EXPECT_EQ(b->hint, -77);
    // The headers are compared through copies, because the pointers in one of them get changed and
    // the real plan must still be usable and destroyable afterwards.
    std::vector<uint8_t> ta(FftPlanHeaderBytes), tb(FftPlanHeaderBytes);
    std::memcpy(ta.data(), a, ta.size());
    std::memcpy(tb.data(), b, tb.size());
    // Pointers into each block differ by the blocks' distance.
    const auto shift = reinterpret_cast<uintptr_t>(b) - reinterpret_cast<uintptr_t>(a);
    // Unsigned subtraction wraps, so the shift is right even when b lies below a. A pointer left
    // out of this list is compared as it stands, so a further table filled at these orders has to
    // be added here.
    auto rebase = [&](FftPlanRecord* h) {
      for (float** p : {&h->twiddles, &h->combineTwiddles, &h->columnTwiddles[0],
                        &h->columnTwiddles[1], &h->crossTwiddles[0], &h->crossTwiddles[1]}) {
        // A null pointer marks an absent table and has to stay null. Shifting it would make equal
        // headers differ.
        if (*p != nullptr) *p = reinterpret_cast<float*>(reinterpret_cast<uintptr_t>(*p) - shift);
      }
      if (h->bitReverseTable != nullptr) {
        h->bitReverseTable = reinterpret_cast<int32_t*>(reinterpret_cast<uintptr_t>(h->bitReverseTable) - shift);
      }
      h->hint = 0;
    };
    rebase(reinterpret_cast<FftPlanRecord*>(tb.data()));
    EXPECT_EQ(std::memcmp(ta.data(), tb.data(), FftPlanHeaderBytes), 0) << order;
    if (order > 3) {
      const int64_t n = int64_t{1} << order;
      // Up to order 10 the whole transform is one row. Order 13 splits into 2^5 rows of 2^8
      // points, so its row twiddles are those of 256 points.
      const int64_t rowN = order <= 10 ? n : 256;
      // n + 4 bytes are the n/4 + 1 table entries of 4 bytes. In the same way 6 * rowN + 24 below
      // is rowN/4 + 1 entries of 24 bytes.
      EXPECT_EQ(std::memcmp(a->bitReverseTable, b->bitReverseTable, size_t(n + 4)), 0);
      EXPECT_EQ(std::memcmp(a->twiddles, b->twiddles, size_t(6 * rowN + 24)), 0);
      if (a->crossTwiddles[0] != nullptr) {
        EXPECT_EQ(std::memcmp(a->crossTwiddles[0], b->crossTwiddles[0], size_t(8 * n)), 0);
      }
    }
    EXPECT_EQ(ComplexFftDestroy(a), StatusOk);
    EXPECT_EQ(ComplexFftDestroy(b), StatusOk);
  }
}

// Every status of every column's create, in the documented order, with
// *out untouched and nothing left allocated.
class ColumnCreate : public testing::TestWithParam<int32_t> {};

// The index is not checked, so the parameter list of the suite must stay within 0 to 3.
CreateFn CreateOf(int32_t column) {
  const CreateFn fns[] = {column0::ComplexFftCreate, column1::ComplexFft::ComplexFftCreate,
                          column2::ComplexFft::ComplexFftCreate, column3::ComplexFft::ComplexFftCreate};
  return fns[column];
}

TEST_P(ColumnCreate, RefusesBadArgumentsInOrder) {
  const CreateFn create = CreateOf(GetParam());
  memory_probe::Scope probe;
  struct Case {
    int32_t order, option, status;
  };
  // The row with order 31 and option 3 has two faults and must report the order. The rows with
  // orders 2 and 9 have a good order, which leaves the option as the fault.
  const Case cases[] = {
      {-1, FftScaleNone, ErrOrderRange}, {31, FftScaleNone, ErrOrderRange},
      {31, 3, ErrOrderRange},            {INT32_MIN, 0, ErrOrderRange},
      {2, 0, ErrScaleOption},            {2, 3, ErrScaleOption},
      {2, 16, ErrScaleOption},           {9, 7, ErrScaleOption},
  };
  for (const Case& c : cases) {
    FftPlanRecord* out = kSentinel;
    EXPECT_EQ(create(&out, c.order, c.option, 0), c.status) << c.order << " " << c.option;
    EXPECT_EQ(out, kSentinel);
  }
  EXPECT_EQ(create(nullptr, 2, FftScaleNone, 0), ErrNullPointer);
  // The out pointer is checked before the order, unlike in SplitFftPlanSizes, where the order
  // comes first.
  EXPECT_EQ(create(nullptr, 40, 3, 0), ErrNullPointer);
  EXPECT_EQ(memory_probe::Get().allocations, 0);
}

TEST_P(ColumnCreate, SmallOrdersMakeTheSamePlanInEveryColumn) {
  const CreateFn create = CreateOf(GetParam());
  for (int32_t order = 0; order <= 3; ++order) {
    memory_probe::Scope probe;
    FftPlanRecord* plan = kSentinel;
    ASSERT_EQ(create(&plan, order, FftScaleSqrt, 3), StatusOk);
    EXPECT_EQ(memory_probe::Get().lastRequest, 168u + 40);
    EXPECT_EQ(plan->id, 5);
    EXPECT_EQ(plan->order, order);
    EXPECT_EQ(plan->hint, 3);
    EXPECT_EQ(plan->owned, 1);
    EXPECT_EQ(plan->scaleForward, 1);
    EXPECT_EQ(plan->scaleInverse, 1);
    EXPECT_EQ(plan->workBytes, 0);
    // Whichever column made the plan, the one public destroy must accept and free it.
    EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
    EXPECT_EQ(memory_probe::Get().releases, 1);
  }
}

TEST_P(ColumnCreate, FailedAllocationsLeaveNothingBehind) {
  const CreateFn create = CreateOf(GetParam());
  memory_probe::Scope probe;
  // FailAfter gives the number of allocations that still succeed, so 0 makes the first one fail.
  // Nothing was obtained, hence no release is expected.
  memory_probe::FailAfter(0);
  FftPlanRecord* out = kSentinel;
  EXPECT_EQ(create(&out, 2, FftScaleNone, 0), ErrNoMemory);
  EXPECT_EQ(out, kSentinel);
  EXPECT_EQ(memory_probe::Get().releases, 0);
}

INSTANTIATE_TEST_SUITE_P(Columns, ColumnCreate, testing::Values(0, 1, 2, 3));

TEST(ComplexFftCreate, OrdersBeyond27AreRefusedWithoutAllocating) {
  memory_probe::Scope probe;
  for (int32_t order : {28, 29, 30}) {
    FftPlanRecord* out = kSentinel;
    EXPECT_EQ(ComplexFftCreate(&out, order, FftScaleNone, 0), ErrNoMemory);
    EXPECT_EQ(out, kSentinel);
  }
  EXPECT_EQ(memory_probe::Get().allocations, 0);
}

// Order 11 and above take an init scratch: a refused scratch frees the plan
// block; a refused plan block asks for nothing more.
TEST(ComplexFftCreate, RefusedPlanOrScratchIsReleased) {
  for (int32_t order : {11, 14}) {
    Sizes s;
    ASSERT_EQ(SizesOf(order, s), StatusOk);
    for (int64_t allowed : {0, 1}) {
      memory_probe::Scope probe;
      memory_probe::FailAfter(allowed);
      FftPlanRecord* out = kSentinel;
      EXPECT_EQ(ComplexFftCreate(&out, order, FftScaleNone, 0), ErrNoMemory);
      EXPECT_EQ(out, kSentinel);
      // The refused request is counted too: with one allowed, the plan block succeeds and the
      // scratch fails, giving two allocations and one release.
      EXPECT_EQ(memory_probe::Get().allocations, allowed + 1);
      EXPECT_EQ(memory_probe::Get().releases, allowed);
      EXPECT_EQ(memory_probe::Get().lastRequest, uint64_t(allowed == 0 ? s.plan : s.scratch) + 40);
    }
    // A successful create frees its scratch before returning.
    memory_probe::Scope probe;
    FftPlanRecord* plan = nullptr;
    ASSERT_EQ(ComplexFftCreate(&plan, order, FftScaleNone, 0), StatusOk);
    EXPECT_EQ(memory_probe::Get().allocations, 2);
    EXPECT_EQ(memory_probe::Get().releases, 1);
    EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
    EXPECT_EQ(memory_probe::Get().releases, 2);
  }
}

TEST(SplitFftBuildPlan, ChecksAndLaysOutInGivenMemory) {
  Sizes s;
  ASSERT_EQ(SizesOf(11, s), StatusOk);
  // The 32 extra bytes leave room for a start that is off its boundary, as both buffers are passed
  // that way below.
  std::vector<uint8_t> memory(size_t(s.plan) + 32), scratch(size_t(s.scratch) + 32);
  uint8_t* odd = memory.data() + 1;  // used from its first 32-byte boundary
  FftPlanRecord* out = kSentinel;
  EXPECT_EQ(column0::SplitFftBuildPlan(nullptr, 11, FftScaleNone, 0, odd, scratch.data()), ErrNullPointer);
  // Build checks the out pointer, then the order, then the two memory pointers. The null memory
  // therefore goes unnoticed while the order is bad, and in the next call it hides the bad option.
  EXPECT_EQ(column0::SplitFftBuildPlan(&out, 31, FftScaleNone, 0, nullptr, nullptr), ErrOrderRange);
  EXPECT_EQ(column0::SplitFftBuildPlan(&out, 11, 3, 0, nullptr, nullptr), ErrNullPointer);
  EXPECT_EQ(column0::SplitFftBuildPlan(&out, 11, FftScaleNone, 0, odd, nullptr), ErrNullPointer);
  EXPECT_EQ(out, kSentinel);

  // The fill makes the zeros found later count as written by the build. A bad option is refused
  // only after the header has been cleared and the order stored, so this failure changes the
  // caller's memory though not the out pointer.
  std::memset(memory.data(), 0xEE, memory.size());
  EXPECT_EQ(column0::SplitFftBuildPlan(&out, 11, 3, 9, odd, scratch.data()), ErrScaleOption);
  EXPECT_EQ(out, kSentinel);
  uint8_t* header = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(odd) + 31) & ~uintptr_t{31});
  const FftPlanRecord* zeroed = reinterpret_cast<const FftPlanRecord*>(header);
  EXPECT_EQ(zeroed->id, 0);
  EXPECT_EQ(zeroed->scaleFactor, 0.0f);
  EXPECT_EQ(zeroed->twiddles, nullptr);
  EXPECT_EQ(zeroed->order, 11);

  // The scratch is passed off its boundary as well, 3 bytes in, and must be accepted.
  ASSERT_EQ(column0::SplitFftBuildPlan(&out, 11, FftScaleForward, 9, odd, scratch.data() + 3), StatusOk);
  EXPECT_EQ(reinterpret_cast<uint8_t*>(out), header);
  EXPECT_EQ(out->id, 0);  // left for the create call
  EXPECT_EQ(out->owned, 0);
  EXPECT_EQ(out->hint, 9);
  EXPECT_EQ(out->workBytes, 0);
  // The order 11 bit-reversal table has 513 entries, 2052 bytes, which round up to 2080.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(out->twiddles), header + 160 + 2080);
  EXPECT_NE(out->combineTwiddles, nullptr);
  EXPECT_EQ(out->columnTwiddles[0], nullptr);
}

TEST(ComplexFftDestroy, RefusesForeignAndDestroyedRecords) {
  memory_probe::Scope probe;
  EXPECT_EQ(ComplexFftDestroy(nullptr), ErrNullPointer);
  FftPlanRecord* plan = nullptr;
  ASSERT_EQ(ComplexFftCreate(&plan, 5, FftScaleNone, 0), StatusOk);
  // A foreign tag must make destroy back out before it changes or frees anything. The right tag is
  // put back below so that the block can be released.
  plan->id = FftPlanIdReal;
  EXPECT_EQ(ComplexFftDestroy(plan), ErrTagMismatch);
  EXPECT_EQ(plan->id, FftPlanIdReal);
  EXPECT_EQ(plan->owned, 1);
  EXPECT_EQ(memory_probe::Get().releases, 0);
  plan->id = FftPlanIdComplex;
  EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
  EXPECT_EQ(memory_probe::Get().releases, 1);

  // A plan built in the caller's memory is not owned: destroy marks it and
  // frees nothing.
  std::vector<uint8_t> memory(256);
  FftPlanRecord* local = nullptr;
  ASSERT_EQ(column0::SplitFftBuildPlan(&local, 2, FftScaleNone, 0, memory.data(), nullptr), StatusOk);
  // Build leaves the id at 0, which destroy would refuse, so the test sets the tag that create
  // normally writes.
  local->id = FftPlanIdComplex;
  EXPECT_EQ(ComplexFftDestroy(local), StatusOk);
  // Destroy clears the tag, which is what makes a second call fail. This can be read here because
  // the memory belongs to the vector and outlives the plan.
  EXPECT_EQ(local->id, 0);
  EXPECT_EQ(ComplexFftDestroy(local), ErrTagMismatch);
  EXPECT_EQ(memory_probe::Get().releases, 1);
}

// Through the public entry points: row 14 is one function in every column.
TEST(ComplexFftDestroy, IsSharedByEveryColumn) {
  for (int32_t c = 1; c < CpuVariantColumns; ++c) {
    EXPECT_EQ(CpuVariantTable[14][c], CpuVariantTable[14][0]);
  }
}

}  // namespace
