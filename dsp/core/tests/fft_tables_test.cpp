// Plan tables against their definitions: exact bits where the tables are
// copies of sines, and the layout facts the plan sizing relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "dsp/core/fft_tables.h"

namespace {

using namespace column0;

// Copies the bits out so that tests can tell +0 from -0, which compare equal as floats.
uint32_t Bits(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  return u;
}

// Reversal of k over `bits` bits.
int32_t Reverse(int32_t k, int32_t bits) {
  // For example, 1 over 3 bits gives 4. With 0 bits the loop does not run and the result is 0.
  int32_t r = 0;
  for (int32_t b = 0; b < bits; ++b) r |= ((k >> b) & 1) << (bits - 1 - b);
  return r;
}

template <typename T>
uintptr_t Offset(const T* end, const T* begin) {
  // The distance is in bytes, not elements, since the builders round their end pointers up to
  // 32-byte boundaries.
  return reinterpret_cast<uintptr_t>(end) - reinterpret_cast<uintptr_t>(begin);
}

// Storage whose start sits `skew` bytes past a 32-byte boundary.
struct Arena {
  // The 64 extra bytes cover up to 31 lost to alignment plus the skew. The base points into the
  // vector's own storage, so an arena should not be copied.
  explicit Arena(size_t bytes, size_t skew = 0) : storage(bytes + 64) {
    const uintptr_t at = (reinterpret_cast<uintptr_t>(storage.data()) + 31) & ~uintptr_t{31};
    base = reinterpret_cast<uint8_t*>(at + skew);
  }
  template <typename T>
  T* As() { return reinterpret_cast<T*>(base); }
  std::vector<uint8_t> storage;
  uint8_t* base;
};

TEST(SineTable1024, IsDoubleSineRoundedToFloat) {
  for (int32_t k = 0; k <= 256; ++k) {
    // The table covers a quarter turn in 257 entries. The sine is taken in double and rounded
    // once, which is what makes a comparison of bits possible.
    const float expect = static_cast<float>(std::sin(2.0 * M_PI * k / 1024.0));
    EXPECT_EQ(Bits(SineTable1024[k]), Bits(expect)) << k;
  }
  EXPECT_EQ(SineTable1024[256], 1.0f);
  EXPECT_EQ(Bits(SineTable1024[0]), 0u);
}

TEST(BuildSineTable, SmallOrdersCopyTheBuiltInTableWithAStride) {
  for (int32_t order = 2; order <= 10; ++order) {
    const int32_t q = (1 << order) / 4;
    Arena arena(4096);
    float* table = arena.As<float>();
    float* end = BuildSineTable(order, table);
    // The table has q + 1 entries and its end is rounded up: at order 2 two floats take 8 bytes
    // and the returned end is 32 bytes on.
    EXPECT_EQ(end, reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(table + q + 1) + 31) & ~uintptr_t{31}));
    for (int32_t k = 0; k <= q; ++k) {
      // The stride is 2^(10 - order), so at order 9 entry k is entry 2k of the built-in table.
      EXPECT_EQ(Bits(table[k]), Bits(SineTable1024[k << (10 - order)])) << order << " " << k;
    }
  }
}

TEST(BuildSineTable, LargeOrdersUseSineThenCosineOfTheComplement) {
  for (int32_t order : {11, 12, 16}) {
    const int64_t n = int64_t{1} << order;
    const int64_t q = n / 4;
    Arena arena(static_cast<size_t>(4 * (q + 1)));
    float* table = arena.As<float>();
    float* end = BuildSineTable(order, table);
    EXPECT_EQ(Offset(end, table), static_cast<uintptr_t>((4 * (q + 1) + 31) & ~31));
    // The bit comparison depends on this form: the step is computed first and then multiplied by
    // k. Another grouping could round differently.
    const double x = 6.283185307179586 / static_cast<double>(n);
    for (int64_t k = 0; k <= n / 8; ++k) {
      ASSERT_EQ(Bits(table[k]), Bits(static_cast<float>(std::sin(static_cast<double>(k) * x)))) << k;
    }
    // Past an eighth of a turn the value is the cosine of the remaining angle. At k = q that angle
    // is 0, so the last entry is exactly 1.
    for (int64_t k = n / 8 + 1; k <= q; ++k) {
      ASSERT_EQ(Bits(table[k]), Bits(static_cast<float>(std::cos(static_cast<double>(q - k) * x)))) << k;
    }
    EXPECT_EQ(table[q], 1.0f);
  }
}

TEST(BuildBitReversePairs, ListsTheDocumentedTables) {
  // Entries are four times a group number. At order 5 the groups 1 and 4, then 3 and 6, swap,
  // giving 4, 16, 12, 24. After the 0 come the self-reversed groups 7, 5 and 2 as 28, 20, 8, and a
  // closing 0.
  const std::vector<std::pair<int32_t, std::vector<int32_t>>> cases = {
      {2, {0, 0}},
      {3, {0, 4, 0}},
      {4, {4, 8, 0, 12, 0}},
      {5, {4, 16, 12, 24, 0, 28, 20, 8, 0}},
  };
  for (const auto& [order, expect] : cases) {
    Arena arena(256);
    int32_t* table = arena.As<int32_t>();
    std::fill(table, table + 64, -1);
    int32_t* end = BuildBitReversePairs(order, table);
    EXPECT_EQ(std::vector<int32_t>(table, table + expect.size()), expect) << order;
    EXPECT_EQ(Offset(end, table), static_cast<uintptr_t>((4 * expect.size() + 31) & ~size_t{31}));
  }
}

TEST(BuildBitReversePairs, WritesNothingBelowOrderTwo) {
  Arena arena(64);
  int32_t* table = arena.As<int32_t>();
  table[0] = -1;
  // Below order 2 there is not one whole group of four, so the builder returns its argument and
  // leaves the memory alone.
  EXPECT_EQ(BuildBitReversePairs(0, table), table);
  EXPECT_EQ(BuildBitReversePairs(1, table), table);
  EXPECT_EQ(table[0], -1);
}

// Every order: the pairs are exactly the groups with k < r(k), then the 0
// of group 0, then the self-reversed groups from the back.
TEST(BuildBitReversePairs, DescribesTheGroupPermutation) {
  for (int32_t order = 2; order <= 16; ++order) {
    const int32_t groups = 1 << (order - 2);
    std::vector<int32_t> table(static_cast<size_t>(groups) + 1 + 8);
    BuildBitReversePairs(order, table.data());
    int32_t at = 0;
    std::set<int32_t> paired, selves;
    // Group 0 is its own reversal and so appears in no pair, which lets its 0 serve as the end
    // mark of the pairs.
    for (; table[size_t(at)] != 0; at += 2) {
      const int32_t k = table[size_t(at)] / 4, r = table[size_t(at) + 1] / 4;
      ASSERT_EQ(Reverse(k, order - 2), r);
      ASSERT_LT(k, r);
      paired.insert(k);
    }
    const int32_t zeroAt = at;
    // The pairs, group 0 and the self-reversed groups make up all groups, so the last of them ends
    // at groups - 1 and the closing 0 is at index groups. At order 9 that is 112 + 1 + 15 = 128.
    for (++at; at < groups; ++at) selves.insert(table[size_t(at)] / 4);
    EXPECT_EQ(table[size_t(groups)], 0);
    int32_t expectPairs = 0, expectSelves = 0;
    for (int32_t k = 1; k < groups; ++k) {
      const int32_t r = Reverse(k, order - 2);
      expectPairs += k < r;
      if (k == r) {
        ++expectSelves;
        EXPECT_TRUE(selves.count(k)) << order << " " << k;
      }
    }
    EXPECT_EQ(int32_t(paired.size()), expectPairs);
    EXPECT_EQ(int32_t(selves.size()), expectSelves);
    EXPECT_EQ(zeroAt, 2 * expectPairs);
    // Stored from the back, smallest last.
    for (int32_t i = zeroAt + 1; i + 1 < groups; ++i) EXPECT_GT(table[size_t(i)], table[size_t(i) + 1]);
    if (order == 9) {
      EXPECT_EQ(expectPairs, 56);
      EXPECT_EQ(zeroAt, 112);
      EXPECT_EQ(expectSelves, 15);
    }
  }
}

TEST(BuildRadix4Twiddles, Order9EntriesFromTheBuiltInTable) {
  Arena arena(8192);
  float* w = arena.As<float>();
  float* end = BuildRadix4Twiddles(9, SineTable1024, 10, w);
  EXPECT_EQ(Offset(end, w), uintptr_t{(129 * 24 + 31) & ~31});
  // Entry 0 has angle 0 for all three factors. Entry 128 of 512 is a quarter turn, so its factors
  // lie at 90, 180 and 270 degrees, stored as cosine and negated sine.
  const float first[6] = {1, 0, 1, 0, 1, 0};
  const float middle[6] = {0, -1, -1, 0, 0, 1};
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(Bits(w[i]), Bits(first[i])) << i;
    EXPECT_EQ(Bits(w[6 * 128 + i]), Bits(middle[i])) << i;
  }
}

// Every entry is (cos, -sin) of l, 2l and 3l steps; every zero is +0, and
// every value is bit for bit an entry of the sine source or its negation.
TEST(BuildRadix4Twiddles, MatchTheirAnglesWithPositiveZeros) {
  std::set<uint32_t> sources;
  // Subtracting from 0 gives +0 for a zero sine, where a plain negation would give -0 and let a
  // wrong sign through.
  for (float s : SineTable1024) sources.insert(Bits(s)), sources.insert(Bits(0.0f - s));
  for (int32_t order = 2; order <= 10; ++order) {
    const int32_t n = 1 << order;
    std::vector<float> w(size_t(6 * (n / 4 + 1)) + 8);
    BuildRadix4Twiddles(order, SineTable1024, 10, w.data());
    for (int32_t l = 0; l <= n / 4; ++l) {
      for (int32_t m = 1; m <= 3; ++m) {
        const double t = 2.0 * M_PI * m * l / n;
        const float c = w[size_t(6 * l + 2 * (m - 1))], s = w[size_t(6 * l + 2 * (m - 1) + 1)];
        EXPECT_NEAR(c, std::cos(t), 1e-7) << order << " " << l << " " << m;
        EXPECT_NEAR(s, -std::sin(t), 1e-7) << order << " " << l << " " << m;
        // 0x80000000 is the bit pattern of -0. The near comparisons above cannot see it.
        EXPECT_NE(Bits(c), 0x80000000u);
        EXPECT_NE(Bits(s), 0x80000000u);
        EXPECT_TRUE(sources.count(Bits(c)) && sources.count(Bits(s)));
      }
    }
  }
}

TEST(BuildRealSplitTwiddles, HalvedCosineAndComplementOfSine) {
  Arena arena(256);
  float* w = arena.As<float>();
  float* end = BuildRealSplitTwiddles(4, SineTable1024, 10, w);
  EXPECT_EQ(Offset(end, w), 32u);
  EXPECT_EQ(w[0], 0.5f);
  EXPECT_EQ(w[1], 0.5f);
  for (int32_t i = 0; i < 4; ++i) {
    // The 16-point angles are 64 steps apart in the 1024-point table. The cosine is read as the
    // sine of the complement, hence the index 4 - i.
    const float c = SineTable1024[(4 - i) * 64], s = SineTable1024[i * 64];
    EXPECT_EQ(Bits(w[2 * i]), Bits(0.5f * c));
    // The second value is formed in double and rounded once at the end.
    EXPECT_EQ(Bits(w[2 * i + 1]), Bits(static_cast<float>(0.5 - double(s) * 0.5)));
  }
  // N <= 4 reserves one entry.
  EXPECT_EQ(Offset(BuildRealSplitTwiddles(2, SineTable1024, 10, w), w), 32u);
  // A single pair of 8 bytes is rounded up to 32.
  EXPECT_EQ(Offset(BuildRealSplitTwiddles(1, SineTable1024, 10, w), w), 32u);
}

TEST(BuildQuarterTwiddles, CosineAndNegatedSine) {
  Arena arena(1024);
  float* w = arena.As<float>();
  float* end = BuildQuarterTwiddles(6, SineTable1024, 10, w);
  // Order 6 has 16 entries of two floats, 128 bytes, which needs no rounding. The source stride is
  // 1024 / 64 = 16.
  EXPECT_EQ(Offset(end, w), 128u);
  for (int32_t i = 0; i < 16; ++i) {
    EXPECT_EQ(Bits(w[2 * i]), Bits(SineTable1024[(16 - i) * 16]));
    EXPECT_EQ(Bits(w[2 * i + 1]), Bits(0.0f - SineTable1024[i * 16]));
  }
  EXPECT_EQ(Bits(w[1]), 0u);  // +0, not -0
}

TEST(FourStepTable, HoldsTheColumnZeroDecompositions) {
  // An entry is the order of the rows split off at that size, and 0 means no split. Order 23
  // splits off 8 and leaves 15, which splits off 7 and leaves a row of order 8.
  const int32_t expect[31] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 6, 7,
                              8, 8, 8, 10, 10, 10, 10, 8, 8, 10, 10, 10, 10, 10, 10};
  for (int32_t order = 0; order <= 30; ++order) EXPECT_EQ(FourStepTable[order], expect[order]) << order;
}

TEST(LargeFftTableSize, CountsOfTheDocumentedOrders) {
  int64_t plan = -1, scratch = -1, work = -1;
  LargeFftTableSize(11, &plan, &scratch, &work);
  // The combine twiddles have n/4 = 512 entries of 8 bytes, giving 4096. The other term is 257 *
  // 32, the count for a 1024-point row.
  EXPECT_EQ(plan, 4096 + 8224);
  EXPECT_EQ(scratch, 0);
  EXPECT_EQ(work, 0);
  LargeFftTableSize(12, &plan, &scratch, &work);
  EXPECT_EQ(plan, 8192 + 8224);
  EXPECT_EQ(work, 0);
  // 32 times the largest row count among the levels.
  const std::vector<std::pair<int32_t, int64_t>> works = {
      {13, 1024}, {14, 2048},  {15, 4096},  {16, 8192},  {17, 8192},  {18, 8192},
      {19, 32768}, {20, 32768}, {21, 32768}, {22, 32768}, {23, 8192},  {24, 8192},
      {25, 32768}, {26, 32768}, {27, 32768}, {28, 32768}, {29, 32768}, {30, 32768}};
  for (const auto& [order, bytes] : works) {
    LargeFftTableSize(order, &plan, &scratch, &work);
    EXPECT_EQ(work, bytes) << order;
  }
  // Order 13: 2^5 rows of 2^8: row twiddles, column twiddles, cross twiddles.
  LargeFftTableSize(13, &plan, &scratch, &work);
  // The row and column terms count 32 bytes an entry, 65 * 32 and 9 * 32, although an entry takes
  // 24. The count is therefore an upper limit on what the builder uses.
  EXPECT_EQ(plan, 2080 + 8 * 8192 + 288);
  EXPECT_EQ(scratch, 64 + 32 * 32);
  // Beyond order 27 the counts leave the int32 range, counted without wrapping.
  LargeFftTableSize(28, &plan, &scratch, &work);
  EXPECT_GT(plan, int64_t{INT32_MAX});
  LargeFftTableSize(30, &plan, &scratch, &work);
  EXPECT_GT(plan, int64_t{8} << 30);
}

// A large-order layout built by hand: the header's table pointers, the
// workBytes of the levels, and the cross twiddles of each level against
// w^(r(j) k) with rows in bit-reversed order.
class LargeLayout : public testing::TestWithParam<int32_t> {};

TEST_P(LargeLayout, TablesFitTheirCountsAndHoldTheirAngles) {
  const int32_t order = GetParam();
  const int64_t n = int64_t{1} << order;
  int64_t planBytes = 0, scratchBytes = 0, workBytes = 0;
  LargeFftTableSize(order, &planBytes, &scratchBytes, &workBytes);

  std::vector<float> sine(size_t(n / 4 + 1) + 8);
  BuildSineTable(order, sine.data());
  // The 64 bytes past the counted plan size hold a fill pattern that must survive the build.
  Arena tables(size_t(planBytes) + 64), temporary(size_t(scratchBytes) + 64);
  std::vector<int32_t> reverse(size_t(n / 4 + 1));
  // The record starts zeroed, so a pointer the builder does not set reads as null in the checks
  // below.
  FftPlanRecord plan{};
  plan.bitReverseTable = reverse.data();
  std::memset(tables.base + planBytes, 0x5A, 64);
  uint8_t* end = BuildLargeFftTables(&plan, order, sine.data(), order, tables.base, temporary.base);
  EXPECT_LE(Offset(end, tables.base), uintptr_t(planBytes));
  for (int32_t i = 0; i < 64; ++i) ASSERT_EQ(tables.base[planBytes + i], 0x5A);
  EXPECT_EQ(plan.workBytes, workBytes);
  EXPECT_EQ(plan.twiddles, tables.As<float>());
  EXPECT_EQ(reverse[0], 4);  // group 1 pairs with group N/8
  EXPECT_EQ(reverse[1], 4 * (n / 8));

  // Follows the decomposition as the builder does: each depth splits off a and goes on with the
  // remaining order until the table gives 0.
  int32_t level = order;
  for (int32_t depth = 0; FourStepTable[level] != 0; ++depth) {
    const int32_t a = FourStepTable[level];
    const int32_t rows = 1 << a;
    const int64_t columns = int64_t{1} << (level - a);
    const int64_t levelN = int64_t{1} << level;
    ASSERT_NE(plan.columnTwiddles[depth], nullptr);
    EXPECT_EQ(Offset(plan.crossTwiddles[depth], plan.columnTwiddles[depth]),
              uintptr_t((24 * (rows / 4 + 1) + 31) & ~31));
    const float* cross = plan.crossTwiddles[depth];
    // Checks about 16 groups spread over the level, since testing each one would be slow at order
    // 23.
    for (int64_t g = 0; g < columns / 4; g += std::max<int64_t>(1, columns / 64)) {
      for (int32_t j = 0; j < rows; ++j) {
        for (int32_t c = 0; c < 4; ++c) {
          const int64_t k = 4 * g + c;
          // The reversed row number times k stays below levelN, so the angle is less than one
          // turn. The product is taken in 64 bits.
          const double t = 2.0 * M_PI * double(int64_t{Reverse(j, a)} * k) / double(levelN);
          // A group g covers four columns, and for each row j it stores four pairs of cosine and
          // negated sine, 8 floats in all.
          const float* v = cross + 8 * (g * rows + j) + 2 * c;
          ASSERT_NEAR(v[0], std::cos(t), 2e-7) << depth << " " << g << " " << j << " " << c;
          ASSERT_NEAR(v[1], -std::sin(t), 2e-7) << depth << " " << g << " " << j << " " << c;
        }
      }
    }
    level -= a;
  }
  // Combine twiddles are needed when the row left at the end has more than 1024 points: orders 11
  // and 12 directly, and order 21, which splits off 10 and leaves 11.
  if (FourStepTable[order] == 0 || (level > 10 && FourStepTable[level] == 0)) {
    ASSERT_NE(plan.combineTwiddles, nullptr);
    const int64_t combined = int64_t{1} << level;
    for (int64_t j = 0; j < combined / 4; ++j) {
      const double t = 2.0 * M_PI * double(j) / double(combined);
      ASSERT_NEAR(plan.combineTwiddles[2 * j], std::cos(t), 2e-7);
      ASSERT_NEAR(plan.combineTwiddles[2 * j + 1], -std::sin(t), 2e-7);
    }
  } else {
    EXPECT_EQ(plan.combineTwiddles, nullptr);
  }
  EXPECT_EQ(plan.crossBlockTwiddles, nullptr);
}

// Orders 11 and 12 do not split, 13 to 19 split once, 21 splits once and still combines, and 23
// splits twice.
INSTANTIATE_TEST_SUITE_P(Orders, LargeLayout, testing::Values(11, 12, 13, 15, 16, 19, 21, 23));

}  // namespace
