// The plan-table builders of columns 1 to 3: the documented bit-reversal
// tables, the tile table of the blocked format, and every SimdTwiddleRecord
// value against the double-precision twiddle of the documented stage plans.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/core/fft_tables.h"
#include "dsp/fft_sse3/fft_table_builders.h"
#include "dsp/fft_sse3/tests/column_guard.h"

namespace {

using Column1 = FftTableBuilders<column1::Column>;
using Column23 = FftTableBuilders<column2::Column>;

// The value is odd while every entry these tests expect is even, so a table entry written past the
// end can't pass for an intact guard.
constexpr int32_t kCanary = 0x7fc0dead;

// Moves bit b to bit bits - 1 - b and drops higher bits: Reverse(1, 3) is 4. With bits = 0 the
// loop doesn't run and the result is 0, which the single-entry and single-tile tables rely on.
int32_t Reverse(int32_t x, int32_t bits) {
  int32_t r = 0;
  for (int32_t b = 0; b < bits; ++b) r |= ((x >> b) & 1) << (bits - 1 - b);
  return r;
}

uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

class TableBuilders : public testing::Test {
 protected:
  // Each test here runs the column 1 build too, so the stricter check is made: SSSE3 processors
  // also have SSE3.
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(2); }
};

TEST_F(TableBuilders, BitReverseIndexOfTheDocumentedOrders) {
  // Indexed by order - 2. For order 4, entry 1 is 2 rev_2(1) = 4; the last 0 in each row is the
  // closing entry.
  const std::vector<std::vector<int32_t>> want = {
      {0, 0}, {0, 2, 0}, {0, 4, 2, 6, 0}, {0, 8, 4, 12, 2, 10, 6, 14, 0}};
  for (int32_t order = 0; order <= 5; ++order) {
    for (auto build : {Column1::BuildBitReverseIndex, Column23::BuildBitReverseIndex}) {
      std::vector<int32_t> table(64, kCanary);
      int32_t* start = table.data() + 1;  // not on a 32-byte boundary
      int32_t* end = build(order, start);
      // Orders 0 and 1 get no table, not even a closing entry, and the start comes back as it was
      // passed, without rounding up.
      if (order < 2) {
        EXPECT_EQ(end, start);
        EXPECT_EQ(table[1], kCanary);
        continue;
      }
      const std::vector<int32_t>& w = want[size_t(order - 2)];
      for (size_t i = 0; i < w.size(); ++i) EXPECT_EQ(start[i], w[i]) << order << " " << i;
      EXPECT_EQ(start[w.size()], kCanary);
      // The end is the first 32-byte boundary at or behind the last entry. With start 4 bytes past
      // a boundary, order 5's 9 entries stop at byte 40 and the end is at byte 64.
      EXPECT_EQ(Address(end) % 32, 0u);
      EXPECT_GE(Address(end), Address(start + w.size()));
      EXPECT_LT(Address(end), Address(start + w.size()) + 32);
    }
  }
}

// entry i = 2 rev_(a-2)(i), the closing entry 0, nothing else 0; both builds
// alike.
TEST_F(TableBuilders, BitReverseIndexOfEveryOrder) {
  for (int32_t order = 2; order <= 18; ++order) {
    const int32_t m = 1 << (order - 2);
    // m entries, the closing 0 and 8 guard values; comparing the whole vectors below therefore
    // covers the guards of both builds as well.
    std::vector<int32_t> one(size_t(m) + 9, kCanary), two(size_t(m) + 9, kCanary);
    Column1::BuildBitReverseIndex(order, one.data());
    Column23::BuildBitReverseIndex(order, two.data());
    for (int32_t i = 0; i < m; ++i) ASSERT_EQ(one[size_t(i)], 2 * Reverse(i, order - 2)) << order;
    EXPECT_EQ(one[size_t(m)], 0);
    EXPECT_EQ(one[size_t(m) + 1], kCanary);
    EXPECT_EQ(one, two) << order;
  }
}

// The pair list of one 64 x 64 tile, from its definition: pairs (4k, 4r) with
// k < r = rev_10(k) in increasing k, a 0, the self-reversed 4k from the
// largest k down, a closing 0.
std::vector<int32_t> TilePairs() {
  std::vector<int32_t> pairs, self;
  // k = 0 is its own reverse but is left out: its entry would be 0, the same as the separators.
  for (int32_t k = 1; k < 1024; ++k) {
    const int32_t r = Reverse(k, 10);
    // k < r takes each swap once: k = 1 gives r = 512 and the entries 4, 2048. Inserting the
    // self-reversed k at the front puts them in decreasing order.
    if (k < r) pairs.push_back(4 * k), pairs.push_back(4 * r);
    if (k == r) self.insert(self.begin(), 4 * k);
  }
  pairs.push_back(0);
  pairs.insert(pairs.end(), self.begin(), self.end());
  pairs.push_back(0);
  return pairs;
}

TEST_F(TableBuilders, BlockedBitReverseTables) {
  const std::vector<int32_t> pairs = TilePairs();
  // Of the 1024 indices 2^5 = 32 are self-reversed, leaving 496 pairs or 992 entries; with a 0,
  // the 31 self-reversed k above 0 and the closing 0 that makes 1025.
  ASSERT_EQ(pairs.size(), 1025u);
  ASSERT_EQ(pairs[992], 0);
  for (int32_t order : {12, 19, 20, 24}) {
    const int32_t tiles = 1 << (order - 12);
    for (auto build : {Column1::BuildBlockedBitReverseTable, Column23::BuildBlockedBitReverseTable}) {
      std::vector<int32_t> table(size_t(tiles) + 1025 + 16, kCanary);
      int32_t* end = build(order, 6, table.data() + 3);
      const int32_t* t = table.data() + 3;
      for (int32_t i = 0; i < tiles; ++i) ASSERT_EQ(t[i], 64 * Reverse(i, order - 12)) << order;
      for (size_t i = 0; i < pairs.size(); ++i) ASSERT_EQ(t[size_t(tiles) + i], pairs[i]) << order;
      EXPECT_EQ(t[size_t(tiles) + 1025], kCanary);
      EXPECT_EQ(Address(end) % 32, 0u);
      EXPECT_GE(Address(end), Address(t + tiles + 1025));
      EXPECT_LT(Address(end), Address(t + tiles + 1025) + 32);
    }
  }
  // Literal values, independent of Reverse: order 20 has 256 tiles, and entry 1 is 64 rev_8(1) =
  // 64 * 128 = 8192.
  std::vector<int32_t> table(1281 + 8);
  Column1::BuildBlockedBitReverseTable(20, 6, table.data());
  const int32_t first[8] = {0, 8192, 4096, 12288, 2048, 10240, 6144, 14336};
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(table[size_t(i)], first[i]);
}

struct Stage {
  int32_t span, radix;
};

// The documented stage plans of the twiddled stages, by order.
const std::vector<std::vector<Stage>> kColumn1Stages = {
    {{16, 4}},
    {{32, 8}},
    {{16, 4}, {64, 4}},
    {{32, 8}, {128, 4}},
    {{16, 4}, {64, 4}, {256, 4}},
    {{16, 4}, {128, 8}, {512, 4}},
    {{32, 8}, {256, 8}, {1024, 4}},
    {{32, 8}, {256, 8}, {2048, 8}},
    {{16, 4}, {128, 8}, {1024, 8}, {4096, 4}},
    {{32, 8}, {256, 8}, {2048, 8}, {8192, 4}},
    {{32, 8}, {256, 8}, {2048, 8}, {16384, 8}},
    {{16, 4}, {128, 8}, {1024, 8}, {8192, 8}, {32768, 4}},
    {{16, 4}, {128, 8}, {1024, 8}, {8192, 8}, {65536, 8}},
};
// Row order - 4. A stage's span / radix is the span before it, 4 for the first, so its (radix - 1)
// * span / radix factors sum over the plan to N - 4. Order 7: 12 + 112 = 124.
const std::vector<std::vector<Stage>> kColumn23Stages = {
    {{16, 4}},
    {{32, 8}},
    {{16, 4}, {64, 4}},
    {{16, 4}, {128, 8}},
    {{32, 8}, {256, 8}},
    {{16, 4}, {64, 4}, {512, 8}},
    {{16, 4}, {128, 8}, {1024, 8}},
    {{32, 8}, {256, 8}, {2048, 8}},
    {{16, 4}, {64, 4}, {512, 8}, {4096, 8}},
    {{16, 4}, {128, 8}, {1024, 8}, {8192, 8}},
    {{32, 8}, {256, 8}, {2048, 8}, {16384, 8}},
    {{16, 4}, {64, 4}, {512, 8}, {4096, 8}, {32768, 8}},
    {{16, 4}, {128, 8}, {1024, 8}, {8192, 8}, {65536, 8}},
    {{32, 8}, {256, 8}, {2048, 8}, {16384, 8}, {131072, 8}},
};

using BuildTwiddles = float* (*)(int32_t, const float*, int32_t, float*);

// A region of 8N bytes plus guards, filled with a pattern no builder writes.
struct TwiddleRegion {
  // Rounding the start up to 32 bytes uses at most 7 of the 16 extra floats, so at least 9 guard
  // floats stay behind the region.
  explicit TwiddleRegion(int64_t n) : floats(size_t(2 * n) + 16) {
    std::memset(floats.data(), 0xff, floats.size() * 4);
  }
  float* Start() { return reinterpret_cast<float*>((Address(floats.data()) + 31) & ~uintptr_t{31}); }
  // Compares bits, since the fill pattern is a NaN as a float and would not equal itself.
  bool Untouched(const float* p) const {
    uint32_t bits;
    std::memcpy(&bits, p, 4);
    return bits == 0xffffffffu;
  }
  std::vector<float> floats;
};

// Every value against cos(2 pi k j / E) and -sin(2 pi k j / E) of the
// documented stages, records in stage order without gaps; quarter-turn
// angles exact. The table takes 8N - 32 bytes of its 8N-byte region.
void CheckTwiddles(BuildTwiddles build, const std::vector<std::vector<Stage>>& plans, int32_t order,
                   const float* sine, int32_t sineOrder) {
  const int64_t n = int64_t{1} << order;
  TwiddleRegion region(n);
  float* start = region.Start();
  // The returned end covers the full 8N bytes, including the last 8 floats that stay unwritten.
  ASSERT_EQ(build(order, sine, sineOrder, start), start + 2 * n);
  const float* at = start;
  for (const Stage& stage : plans[size_t(order - 4)]) {
    const int32_t s = stage.span / stage.radix;
    for (int32_t c = 0; c < s / 4; ++c) {
      // A record is four cosines, then four negated sines, for positions j = 4c to 4c + 3. The
      // records of all k for the same four positions lie together, so k must be the inner loop.
      for (int32_t k = 1; k < stage.radix; ++k, at += 8) {
        for (int32_t lane = 0; lane < 4; ++lane) {
          const int64_t turn = int64_t{k} * (4 * c + lane);
          const double angle = 2 * M_PI * double(turn) / stage.span;
          // True at multiples of a quarter turn, where lround strips the error of the double
          // cosine: span 16, k = 2, lane 2 gives turn 4, a right angle, and exactly 0 and -1.
          if ((4 * turn) % stage.span == 0) {
            ASSERT_EQ(at[lane], float(std::lround(std::cos(angle)))) << order << " " << turn;
            ASSERT_EQ(at[4 + lane], float(-std::lround(std::sin(angle))) + 0.0f) << order;
          } else {
            ASSERT_NEAR(at[lane], std::cos(angle), 1.2e-7) << order << " " << turn;
            ASSERT_NEAR(at[4 + lane], -std::sin(angle), 1.2e-7) << order << " " << turn;
          }
        }
      }
    }
  }
  EXPECT_EQ(at, start + 2 * n - 8) << order;
  for (int32_t i = 0; i < 8; ++i) EXPECT_TRUE(region.Untouched(at + i)) << order;
}

TEST_F(TableBuilders, SimdTwiddlesOfEveryDirectOrder) {
  std::vector<float> sine((1 << 17) / 4 + 1);
  for (int32_t order = 4; order <= 17; ++order) {
    // Up to order 10 the fixed 1024-point table is fine enough; larger orders need a sine table of
    // their own size.
    const float* source = column0::SineTable1024;
    int32_t sineOrder = 10;
    if (order > 10) {
      column0::BuildSineTable(order, sine.data());
      source = sine.data(), sineOrder = order;
    }
    // Column 1's plan list ends at order 16; order 17 would index past it.
    if (order <= 16) CheckTwiddles(Column1::BuildSimdTwiddles, kColumn1Stages, order, source, sineOrder);
    CheckTwiddles(Column23::BuildSimdTwiddles, kColumn23Stages, order, source, sineOrder);
  }
  // A finer sine table read with a stride gives the same table.
  std::vector<float> fine((1 << 14) / 4 + 1);
  column0::BuildSineTable(14, fine.data());
  CheckTwiddles(Column1::BuildSimdTwiddles, kColumn1Stages, 9, fine.data(), 14);
}

// Stage starts of order 10 (column 1: 0, 224, 2016; columns 2 and 3: 0, 96,
// 992; both ending at 8160): the first record of each stage holds w^j of its
// span.
TEST_F(TableBuilders, SimdTwiddleStageOffsetsOfOrder10) {
  // Offsets are in bytes, a record being 32. Column 1's first stage has 7 records, 224 bytes; its
  // second has 8 * 7 records, 1792 bytes, which leads to 2016.
  struct Case {
    BuildTwiddles build;
    int32_t offsets[3], spans[3];
  };
  for (const Case& c : {Case{Column1::BuildSimdTwiddles, {0, 224, 2016}, {32, 256, 1024}},
                        Case{Column23::BuildSimdTwiddles, {0, 96, 992}, {16, 128, 1024}}}) {
    TwiddleRegion region(1024);
    float* start = region.Start();
    c.build(10, column0::SineTable1024, 10, start);
    for (int32_t stage = 0; stage < 3; ++stage) {
      // Lane 1 of the k = 1 record is used because lane 0 is 1 + 0i in every stage and could not
      // tell the spans apart.
      const float* record = start + c.offsets[stage] / 4;
      EXPECT_NEAR(record[1], std::cos(2 * M_PI / c.spans[stage]), 1.2e-7) << stage;
      EXPECT_NEAR(record[5], -std::sin(2 * M_PI / c.spans[stage]), 1.2e-7) << stage;
    }
    EXPECT_FALSE(region.Untouched(start + 8160 / 4 - 1));
    EXPECT_TRUE(region.Untouched(start + 8160 / 4));
  }
}

// Below order 4 no stage has twiddles, so the start is returned unchanged.
TEST_F(TableBuilders, SimdTwiddlesOfTinyOrdersWriteNothing) {
  for (int32_t order = 0; order <= 3; ++order) {
    for (BuildTwiddles build : {Column1::BuildSimdTwiddles, Column23::BuildSimdTwiddles}) {
      TwiddleRegion region(16);
      float* start = region.Start();
      EXPECT_EQ(build(order, column0::SineTable1024, 10, start), start);
      for (int32_t i = 0; i < 32; ++i) EXPECT_TRUE(region.Untouched(start + i));
    }
  }
}

}  // namespace
