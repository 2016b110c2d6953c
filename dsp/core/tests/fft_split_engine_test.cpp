// The split-array bit reversal against its definition and the documented
// examples. (The passes, the four-step levels and the combines are tested
// through ComplexFftForward against the reference.)
#include <gtest/gtest.h>

#include <vector>

#include "dsp/core/fft_split_engine.h"
#include "dsp/core/fft_tables.h"

namespace {

TEST(BitReversePairsF32, SixteenPointExample) {
  // Entries are four times a group number. Groups 1 and 2 swap, the 0 ends the pairs, and group 3
  // maps to itself.
  const int32_t table[5] = {4, 8, 0, 12, 0};
  // The -1 fill is not an input value, so a skipped element stands out.
  std::vector<float> src(16), dst(16, -1.0f);
  for (int32_t i = 0; i < 16; ++i) src[size_t(i)] = float(i);
  column0::BitReversePairsCopyF32(src.data(), dst.data(), 16, table);
  // Index 1 is 0001 in four bits and reverses to 1000, which is 8.
  EXPECT_EQ(dst[8], 1.0f);
  EXPECT_EQ(dst[4], 2.0f);
  EXPECT_EQ(dst[12], 3.0f);
  for (int32_t fixed : {0, 6, 9, 15}) EXPECT_EQ(dst[size_t(fixed)], float(fixed));
  column0::BitReversePairsInPlaceF32(src.data(), 16, table);
  EXPECT_EQ(src, dst);
}

TEST(BitReversePairsF32, SmallLengths) {
  const int32_t table[2] = {0, 0};
  std::vector<float> v = {5, 6, 7, 8};
  // One bit reversed is itself, so two points stay in place. Four points swap indices 1 and 2, and
  // the copy that follows swaps them back.
  column0::BitReversePairsInPlaceF32(v.data(), 2, table);
  EXPECT_EQ(v, (std::vector<float>{5, 6, 7, 8}));
  column0::BitReversePairsInPlaceF32(v.data(), 4, table);
  EXPECT_EQ(v, (std::vector<float>{5, 7, 6, 8}));
  std::vector<float> out(4, -1.0f);
  column0::BitReversePairsCopyF32(v.data(), out.data(), 4, table);
  EXPECT_EQ(out, (std::vector<float>{5, 6, 7, 8}));
}

TEST(BitReversePairsF32, EveryIndexGoesToItsReversal) {
  for (int32_t order = 3; order <= 16; ++order) {
    const int32_t n = 1 << order;
    std::vector<int32_t> table(size_t(n / 4 + 1) + 8);
    column0::BuildBitReversePairs(order, table.data());
    // Indices up to 65535 are exact in float, so the values identify their source positions.
    std::vector<float> src(static_cast<size_t>(n)), dst(static_cast<size_t>(n), -1.0f);
    for (int32_t i = 0; i < n; ++i) src[size_t(i)] = float(i);
    column0::BitReversePairsCopyF32(src.data(), dst.data(), n, table.data());
    for (int32_t i = 0; i < n; ++i) {
      int32_t r = 0;
      // Reverses the bits of i: at order 3, 3 = 011 becomes 110 = 6.
      for (int32_t b = 0; b < order; ++b) r |= ((i >> b) & 1) << (order - 1 - b);
      ASSERT_EQ(dst[size_t(r)], float(i)) << order << " " << i;
    }
    column0::BitReversePairsInPlaceF32(src.data(), n, table.data());
    EXPECT_EQ(src, dst) << order;
  }
}

}  // namespace
