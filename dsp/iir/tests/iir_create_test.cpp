// Making IIR records: layout, normalisation, look-ahead rows, checks and
// the sizing limits, in every column.
#include "dsp/iir/iir_create.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "dsp/core/tests/support/counting_memory_table.h"
#include "dsp/dsp.h"
#include "dsp/iir/iir_state.h"
#include "dsp/iir/tests/iir_reference.h"
#include "dsp/iir/tests/iir_test_columns.h"
#include "dsp/iir/tests/support/iir_cascade_record.h"

namespace {

class IirCreateTest : public testing::TestWithParam<IirColumnOps> {};

bool Aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

// The byte count of an II01 record as the record's description gives it.
int64_t DocumentedBytes(int64_t n, bool blockTables) {
  // Adding 19 before masking rounds 4 * (2n + 1) and 4 * (n + 1) bytes up to a multiple of 16. For
  // order 1, 12 and 8 bytes both become 16, which gives 144 bytes, and the block tables add 32 +
  // 64 + 4096 + 40 for 4376. The 64-bit sum stays exact for the huge orders used further down.
  int64_t bytes = 96 + 16 + ((8 * n + 19) & ~int64_t{15}) + ((4 * n + 19) & ~int64_t{15});
  if (blockTables) bytes += 16 * (n + 1) + 16 * (n + 3) + 4096 + 40;
  return bytes;
}

// The taps come as b0, b1, a0, a1. With a0 = 2 the factor is 0.5, so 1, 0.5 and -1 are stored as
// 0.5, 0.25 and -0.5, and a0 itself is not among the 2N + 1 coefficients. These values are exact
// in binary, so plain equality is enough.
TEST_P(IirCreateTest, OrderOneTapsBecomeCoefficientsTimesTheReciprocal) {
  const IirColumnOps& ops = GetParam();
  memory_probe::Scope probe;
  const float taps[4] = {1.0f, 0.5f, 2.0f, -1.0f};
  IirState* state = nullptr;
  ASSERT_EQ(ops.create(&state, taps, 1, nullptr), StatusOk);
  EXPECT_EQ(memory_probe::Get().allocations, 1);
  // An owned record asks for 40 bytes beyond its sizing: 184 without block tables and 4416 with
  // them.
  EXPECT_EQ(memory_probe::Get().lastRequest, uint64_t(DocumentedBytes(1, ops.blockTables) + 40));
  EXPECT_EQ(state->tag, 0x49493031);
  EXPECT_EQ(state->order, 1);
  EXPECT_EQ(state->sectionCount, 0);
  EXPECT_EQ(state->owned, 1);
  EXPECT_EQ(state->stepTable, nullptr);
  EXPECT_EQ(state->secondBuffer, nullptr);
  EXPECT_EQ(state->coefficients[0], 0.5f);
  EXPECT_EQ(state->coefficients[1], 0.25f);
  EXPECT_EQ(state->coefficients[2], -0.5f);
  EXPECT_EQ(state->delayLine[0], 0.0f);
  EXPECT_EQ(state->delayLine[1], 0.0f);
  if (ops.blockTables) {
    for (int32_t lane = 0; lane < 4; ++lane) {
      // Each tap fills a whole four-lane row, so b1 starts at float 4.
      EXPECT_EQ(state->tapsX4[lane], 0.5f);
      EXPECT_EQ(state->tapsX4[4 + lane], 0.25f);
    }
    EXPECT_NE(state->workBuffer, nullptr);
  } else {
    EXPECT_EQ(state->tapsX4, nullptr);
    EXPECT_EQ(state->lookAheadRows, nullptr);
    EXPECT_EQ(state->workBuffer, nullptr);
  }
  EXPECT_EQ(IirDestroy(state), StatusOk);
  EXPECT_EQ(memory_probe::Get().releases, 1);
}

// The areas follow the record in their order, each on a 16-byte boundary,
// inside the block the sizing asked for.
TEST_P(IirCreateTest, AreasLieInOrderInsideTheBlock) {
  const IirColumnOps& ops = GetParam();
  for (int32_t n : {1, 2, 3, 4, 5, 7, 9, 100, 1000}) {
    memory_probe::Scope probe;
    const IirTaps taps = StableRandomTaps(n, uint32_t(n));
    IirState* state = nullptr;
    ASSERT_EQ(ops.create(&state, taps.Packed().data(), n, nullptr), StatusOk);
    const uint8_t* block = static_cast<const uint8_t*>(memory_probe::Get().lastBlock);
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(state);
    const uint8_t* end = begin + DocumentedBytes(n, ops.blockTables);
    // The record need not start where the allocation does, so the areas are measured from the
    // record and the block only gives a lower bound.
    ASSERT_GE(begin, block);
    std::vector<std::pair<const void*, int64_t>> areas = {{state->coefficients, 4 * (2 * n + 1)},
                                                          {state->delayLine, 4 * (n + 1)}};
    if (ops.blockTables) {
      areas.push_back({state->tapsX4, 16 * (n + 1)});
      areas.push_back({state->lookAheadRows, 16 * (n + 3)});
      areas.push_back({state->workBuffer, 4096});
    }
    const uint8_t* previousEnd = begin + sizeof(IirState);
    // Each area must begin at or after the end of the one before it, so one forward pass shows
    // that none overlap; gaps from rounding are allowed.
    for (const auto& [area, bytes] : areas) {
      const uint8_t* at = static_cast<const uint8_t*>(area);
      EXPECT_TRUE(Aligned16(at)) << "order " << n;
      EXPECT_GE(at, previousEnd) << "order " << n;
      previousEnd = at + bytes;
    }
    EXPECT_LE(previousEnd, end) << "order " << n;
    IirDestroy(state);
  }
}

// stateSize reports the record without the 40 bytes that create adds. Orders 15 and 16 lie on
// either side of a rounding step: the delay line takes 64 bytes at 15, while its 68 bytes at 16
// round up to 80.
TEST_P(IirCreateTest, SizingFollowsTheDocumentedCounts) {
  const IirColumnOps& ops = GetParam();
  for (int32_t n : {1, 2, 3, 15, 16, 17, 255, 256, 4096}) {
    int32_t bytes = -1;
    ASSERT_EQ(ops.stateSize(n, &bytes, IirTagOrderN), StatusOk);
    EXPECT_EQ(bytes, DocumentedBytes(n, ops.blockTables)) << "order " << n;
  }
}

TEST_P(IirCreateTest, ChecksPointersThenOrderAndWritesNothing) {
  const IirColumnOps& ops = GetParam();
  memory_probe::Scope probe;
  const float taps[4] = {1.0f, 0.5f, 2.0f, -1.0f};
  IirState sentinel{};
  // The out pointer starts at a stack record, so that even a null stored by a failing call would
  // show.
  IirState* state = &sentinel;
  EXPECT_EQ(ops.create(&state, nullptr, 1, nullptr), ErrNullPointer);
  // Order 0 together with a null pointer still reports the pointer, which fixes the order of the
  // two checks.
  EXPECT_EQ(ops.create(&state, nullptr, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(ops.create(nullptr, taps, 1, nullptr), ErrNullPointer);
  EXPECT_EQ(ops.create(nullptr, taps, 0, nullptr), ErrNullPointer);
  EXPECT_EQ(ops.create(&state, taps, 0, nullptr), ErrIirOrder);
  EXPECT_EQ(ops.create(&state, taps, -3, nullptr), ErrIirOrder);
  EXPECT_EQ(ops.create(&state, taps, std::numeric_limits<int32_t>::min(), nullptr), ErrIirOrder);
  EXPECT_EQ(state, &sentinel);
  EXPECT_EQ(memory_probe::Get().allocations, 0);
}

// The refusal comes after the block has been allocated, hence one allocation matched by one
// release, and the out pointer must not be left at the freed block. Negative zero is tried because
// it compares equal to zero although its bits differ.
TEST_P(IirCreateTest, ZeroLeadingCoefficientIsRefusedAndFreed) {
  const IirColumnOps& ops = GetParam();
  for (float a0 : {0.0f, -0.0f}) {
    memory_probe::Scope probe;
    const float taps[6] = {1.0f, 2.0f, 3.0f, a0, 0.5f, 0.25f};
    IirState sentinel{};
    IirState* state = &sentinel;
    EXPECT_EQ(ops.create(&state, taps, 2, nullptr), ErrZeroLeadingCoefficient);
    EXPECT_EQ(state, &sentinel);
    EXPECT_EQ(memory_probe::Get().allocations, 1);
    EXPECT_EQ(memory_probe::Get().releases, 1);
  }
}

// NaN compares unequal to zero, so it passes the check on a0, and its reciprocal turns all five
// coefficients of order 2 into NaN.
TEST_P(IirCreateTest, NanLeadingCoefficientIsAccepted) {
  const IirColumnOps& ops = GetParam();
  const float taps[6] = {1.0f, 2.0f, 3.0f, std::nanf(""), 0.5f, 0.25f};
  IirState* state = nullptr;
  ASSERT_EQ(ops.create(&state, taps, 2, nullptr), StatusOk);
  for (int32_t i = 0; i < 5; ++i) EXPECT_TRUE(std::isnan(state->coefficients[i])) << i;
  IirDestroy(state);
}

TEST_P(IirCreateTest, FailedAllocationLeavesTheOutPointer) {
  const IirColumnOps& ops = GetParam();
  memory_probe::Scope probe;
  // With the allocation refused there is no block to give back, so a release would free something
  // never obtained.
  memory_probe::FailAfter(0);
  const float taps[4] = {1.0f, 0.5f, 2.0f, -1.0f};
  IirState sentinel{};
  IirState* state = &sentinel;
  EXPECT_EQ(ops.create(&state, taps, 1, nullptr), ErrNoMemory);
  EXPECT_EQ(state, &sentinel);
  EXPECT_EQ(memory_probe::Get().releases, 0);
}

// The delay line supplies cells 0..N-1; cell N is 0 whatever the memory held.
TEST_P(IirCreateTest, GivenDelayLineAndTheSentinelCell) {
  const IirColumnOps& ops = GetParam();
  const int32_t n = 5;
  const IirTaps taps = StableRandomTaps(n, 7);
  const float delay[n] = {1.5f, -2.0f, 3.25f, 4.0f, -5.5f};
  int32_t bytes = 0;
  ASSERT_EQ(ops.stateSize(n, &bytes, IirTagOrderN), StatusOk);
  // The fill makes an unwritten cell show up as a huge float instead of a lucky zero. The three
  // extra bytes only make up for the shifted start, so the sizing itself has to cover the move to
  // the boundary.
  std::vector<uint8_t> memory(static_cast<size_t>(bytes) + 3, 0x7F);
  IirState* state = nullptr;
  // An odd start: the record goes to the first 16-byte boundary.
  uint8_t* start = memory.data() + 3;
  ASSERT_EQ(ops.buildState(&state, taps.Packed().data(), n, delay, start, IirTagOrderN), StatusOk);
  EXPECT_TRUE(Aligned16(state));
  EXPECT_LT(reinterpret_cast<uint8_t*>(state) - start, 16);
  for (int32_t k = 0; k < n; ++k) EXPECT_EQ(state->delayLine[k], delay[k]);
  // A step of order N reads cell N when it updates cell N-1, so leftovers here would leak into
  // later outputs.
  EXPECT_EQ(state->delayLine[n], 0.0f);
  EXPECT_EQ(state->owned, 0);

  // Filling again wipes the first record, so the zeros below must come from the second build.
  std::fill(memory.begin(), memory.end(), 0x7F);
  ASSERT_EQ(ops.buildState(&state, taps.Packed().data(), n, nullptr, start, IirTagOrderN),
            StatusOk);
  for (int32_t k = 0; k <= n; ++k) EXPECT_EQ(state->delayLine[k], 0.0f);
  // Not owned: destroy frees nothing.
  memory_probe::Scope probe;
  EXPECT_EQ(IirDestroy(state), StatusOk);
  EXPECT_EQ(memory_probe::Get().releases, 0);
}

TEST_P(IirCreateTest, CoefficientsAreTapsTimesTheReciprocalNotQuotients) {
  const IirColumnOps& ops = GetParam();
  // 3 is no power of two, so tap x (1/3) and tap / 3 differ for some taps.
  const std::vector<float> taps = {0.1f, 0.7f, 1.3f, 3.0f, 0.9f, 2.2f};
  IirState* state = nullptr;
  ASSERT_EQ(ops.create(&state, taps.data(), 2, nullptr), StatusOk);
  // The reciprocal is rounded to float first and each product is rounded again, whereas a quotient
  // rounds once.
  const float r = 1.0f / 3.0f;
  const float expected[5] = {0.1f * r, 0.7f * r, 1.3f * r, 0.9f * r, 2.2f * r};
  // Guards the test itself: if every quotient equalled its product, the comparison could not tell
  // the two methods apart.
  bool someQuotientDiffers = false;
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(state->coefficients[i], expected[i]) << i;
    // Index 3 is a0 and is skipped, so coefficient 3 comes from tap 4, which is a1.
    const float tap = taps[size_t(i < 3 ? i : i + 1)];
    someQuotientDiffers = someQuotientDiffers || tap / 3.0f != expected[i];
  }
  EXPECT_TRUE(someQuotientDiffers);
  IirDestroy(state);
}

// This also reaches the IirCreateTest cases defined further down, since googletest expands the
// parameters when it is initialised.
INSTANTIATE_FOR_IIR_COLUMNS(IirCreateTest);

// ---- Look-ahead rows of columns 1 to 3 ------------------------------------

class IirLookAheadTest : public testing::TestWithParam<IirColumnOps> {};

// Row 0 weighs the last output and rows 1 to 3 weigh w[m] to w[m+2]. Within the block w[m+3]
// reaches only y[m+3], with weight 1, so it has no row. Since a0 is 1, c stays exactly -0.7f.
TEST_P(IirLookAheadTest, OrderOneRowsArePowersOfTheFeedback) {
  const IirColumnOps& ops = GetParam();
  const float taps[4] = {1.0f, 0.0f, 1.0f, 0.7f};
  IirState* state = nullptr;
  ASSERT_EQ(ops.create(&state, taps, 1, nullptr), StatusOk);
  const float c = -0.7f;
  // The comparison below is exact, so the powers are built by repeated multiplication; c2 * c2 may
  // round differently from c3 * c.
  const float c2 = c * c, c3 = c2 * c, c4 = c3 * c;
  const float expected[4][4] = {{c, c2, c3, c4}, {1, c, c2, c3}, {0, 1, c, c2}, {0, 0, 1, c}};
  for (int32_t row = 0; row < 4; ++row) {
    for (int32_t lane = 0; lane < 4; ++lane) {
      EXPECT_EQ(state->lookAheadRows[4 * row + lane], expected[row][lane]) << row << "," << lane;
    }
  }
  IirDestroy(state);
}

// Row j lane t is the weight of y[m-1-j] in y[m+t]; rows N..N+2 those of
// w[m..m+2]: computed here by running the recursion on unit histories.
TEST_P(IirLookAheadTest, RowsWeighThePastOutputsAndNumerators) {
  const IirColumnOps& ops = GetParam();
  for (int32_t n : {2, 3, 4, 5, 6, 9, 13}) {
    const IirTaps taps = StableRandomTaps(n, uint32_t(100 + n));
    IirState* state = nullptr;
    ASSERT_EQ(ops.create(&state, taps.Packed().data(), n, nullptr), StatusOk);
    // history[i] = y[m-1-i]; then y[m..m+3] with w = unit at position u.
    const auto run = [&](int32_t pastIndex, int32_t numeratorIndex) {
      std::vector<double> y(static_cast<size_t>(n + 4), 0.0);
      // Index n stands for time m, so y[m-1-j] sits at n-1-j. For order 2, row 0 begins with -a1
      // and a1^2 - a2, and row 1 with -a2 and a1 a2.
      if (pastIndex >= 0) y[size_t(n - 1 - pastIndex)] = 1.0;
      for (int32_t t = 0; t < 4; ++t) {
        double acc = t == numeratorIndex ? 1.0 : 0.0;
        for (int32_t k = 1; k <= n; ++k) acc -= double(taps.a[size_t(k)]) * y[size_t(n + t - k)];
        y[size_t(n + t)] = acc;
      }
      return std::vector<double>(y.end() - 4, y.end());
    };
    for (int32_t row = 0; row < n + 3; ++row) {
      // An index of -1 switches off that kind of input, so each row is the response to a single
      // unit value. The recursion is linear, so these responses add up to the full block.
      const std::vector<double> weights = row < n ? run(row, -1) : run(-1, row - n);
      for (int32_t lane = 0; lane < 4; ++lane) {
        EXPECT_NEAR(state->lookAheadRows[4 * row + lane], weights[size_t(lane)], 1e-6)
            << "order " << n << " row " << row << " lane " << lane;
      }
    }
    IirDestroy(state);
  }
}

// The end of the range is excluded, so this takes columns 1, 2 and 3. Column 0 has no look-ahead
// rows to read.
INSTANTIATE_TEST_SUITE_P(BlockColumns, IirLookAheadTest,
                         testing::ValuesIn(kIirColumns + 1, kIirColumns + 4), IirColumnName);

// ---- Destroy --------------------------------------------------------------

TEST(IirDestroy, ChecksTheRecordAndFreesOnlyOwnedOnes) {
  memory_probe::Scope probe;
  EXPECT_EQ(IirDestroy(nullptr), ErrNullPointer);
  // A FIR state's tag.
  IirState fir{};
  fir.tag = 0x46493031;
  // Marked as owned, so that the tag check alone keeps this stack record from being freed.
  fir.owned = 1;
  EXPECT_EQ(IirDestroy(&fir), ErrTagMismatch);
  EXPECT_EQ(memory_probe::Get().releases, 0);
  for (const IirColumnOps& ops : kIirColumns) {
    IirState* cascade = nullptr;
    ASSERT_EQ(MakeCascadeRecord(ops, {{1, 0, 0, -0.5f, 0}}, &cascade), StatusOk);
    // The count is taken after the record is made, so the difference belongs to this destroy.
    const int64_t before = memory_probe::Get().releases;
    EXPECT_EQ(IirDestroy(cascade), StatusOk);
    EXPECT_EQ(memory_probe::Get().releases, before + 1);
  }
}

// ---- Sizing limits --------------------------------------------------------

// The largest order whose record fits in INT32_MAX bytes.
int32_t LargestOrder(bool blockTables) {
  // The byte count never falls as the order grows, so halving the interval keeps the property of
  // both ends until they are neighbours. At about 12 bytes per order the result is near 179
  // million, and at about 44 with block tables near 48.8 million.
  int64_t lo = 1, hi = std::numeric_limits<int32_t>::max();  // lo fits, hi does not
  while (hi - lo > 1) {
    const int64_t mid = (lo + hi) / 2;
    (DocumentedBytes(mid, blockTables) <= std::numeric_limits<int32_t>::max() ? lo : hi) = mid;
  }
  return static_cast<int32_t>(lo);
}

// Orders whose byte count passes INT32_MAX are refused before anything is
// allocated; the count wrapped in 32 bits before (order 2^30 asked for 144
// bytes and then wrote 2^31 coefficients into them).
TEST_P(IirCreateTest, OrdersBeyondTheByteLimitAreRefused) {
  const IirColumnOps& ops = GetParam();
  const int32_t largest = LargestOrder(ops.blockTables);
  int32_t bytes = -1;
  ASSERT_EQ(ops.stateSize(largest, &bytes, IirTagOrderN), StatusOk);
  EXPECT_EQ(bytes, DocumentedBytes(largest, ops.blockTables));
  // The first entry tests the exact edge, and 2^28 lies above the limit with or without block
  // tables.
  for (int32_t n : {largest + 1, 1 << 28, 1 << 30, std::numeric_limits<int32_t>::max()}) {
    bytes = -1;
    EXPECT_EQ(ops.stateSize(n, &bytes, IirTagOrderN), ErrNoMemory) << n;
    EXPECT_EQ(bytes, -1);
    memory_probe::Scope probe;
    // Four taps are enough because the call must fail before it reads them; normalising an order
    // this large would run far past the array.
    const float taps[4] = {1, 0, 1, 0};
    IirState* state = nullptr;
    EXPECT_EQ(ops.create(&state, taps, n, nullptr), ErrNoMemory) << n;
    EXPECT_EQ(memory_probe::Get().allocations, 0) << n;
    EXPECT_EQ(state, nullptr);
  }
  // The largest order still asks the allocator for its whole block.
  memory_probe::Scope probe;
  // The request of nearly 2 GiB is to be refused by the probe, so the test sees its size without
  // using that memory.
  memory_probe::RefuseAbove(1 << 20);
  const float taps[4] = {1, 0, 1, 0};
  IirState* state = nullptr;
  EXPECT_EQ(ops.create(&state, taps, largest, nullptr), ErrNoMemory);
  EXPECT_EQ(memory_probe::Get().allocations, 1);
  EXPECT_EQ(memory_probe::Get().lastRequest,
            uint64_t(DocumentedBytes(largest, ops.blockTables)) + 40);
}

// II02 records hold five coefficients, two cells and two step rows per
// section and, in columns 1 to 3, three tap groups and five look-ahead rows
// per section and two work buffers: their byte count covers all of it (the
// II01 formula fell short from two sections on).
TEST_P(IirCreateTest, CascadeSizingCoversItsArrays) {
  const IirColumnOps& ops = GetParam();
  for (int64_t sections : {1, 2, 3, 5, 8, 64, 1000}) {
    // For one section this is 112 + 20 + 8 + 32 = 172 bytes, and the block tables add 48 + 80 +
    // 8192 for 8492.
    int64_t need = 96 + 16 + 4 * 5 * sections + 4 * 2 * sections + 32 * sections;
    if (ops.blockTables) need += 48 * sections + 80 * sections + 2 * 4096;
    int32_t bytes = 0;
    // A section counts as order 2, so a cascade is sized by twice its number of sections.
    ASSERT_EQ(ops.stateSize(int32_t(2 * sections), &bytes, IirTagCascade), StatusOk);
    EXPECT_GE(bytes, need) << sections << " sections";
  }
}

}  // namespace
