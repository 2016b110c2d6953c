// Column 1's split and merge twiddles of the real FFT: the documented N = 16
// records exactly, every value of every order against the double-precision
// cosine and sine, the records' placement and the tables' sizes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "dsp/core/fft_tables.h"
#include "dsp/fft_sse3/real_fft_twiddles.h"
#include "dsp/fft_sse3/split_fft_plan.h"
#include "dsp/fft_sse3/tests/column_guard.h"

namespace {

using Twiddles = RealFftTwiddles<column1::Column>;

uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// 32-byte aligned room for a table of 2N bytes and what follows it.
struct Region {
  explicit Region(int64_t floats) : storage(size_t(floats) + 64, -7.0f) {}
  float* Start() {
    return reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(storage.data()) + 31) & ~uintptr_t{31});
  }
  std::vector<float> storage;
};

class RealTwiddles : public testing::Test {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(1); }
};

// N = 16, one record each: split (0.5 cos(k pi/8), k = 1..3, then 0) and
// (0.5 - 0.5 sin(k pi/8), then 0); merge (cos(k pi/8), then 0) and
// (-sin(k pi/8), then -1). The split's second half is computed in double
// from the float sine; halving a float is exact.
TEST_F(RealTwiddles, SixteenPointRecords) {
  Region split(16), merge(16);
  EXPECT_EQ(Twiddles::BuildRealSplitTwiddles(4, column0::SineTable1024, 10, split.Start()), split.Start() + 8);
  EXPECT_EQ(Twiddles::BuildQuarterTwiddles(4, column0::SineTable1024, 10, merge.Start()), merge.Start() + 8);
  const float* s = split.Start();
  const float* m = merge.Start();
  for (int32_t k = 1; k <= 3; ++k) {
    const float c = float(std::cos(k * M_PI / 8)), sine = float(std::sin(k * M_PI / 8));
    EXPECT_EQ(Bits(s[k - 1]), Bits(0.5f * c)) << k;
    EXPECT_EQ(Bits(s[4 + k - 1]), Bits(float(0.5 - 0.5 * double(sine)))) << k;
    EXPECT_EQ(Bits(m[k - 1]), Bits(c)) << k;
    EXPECT_EQ(Bits(m[4 + k - 1]), Bits(-sine)) << k;
  }
  EXPECT_EQ(Bits(s[3]), Bits(0.0f));
  EXPECT_EQ(Bits(s[7]), Bits(0.0f));
  EXPECT_EQ(Bits(m[3]), Bits(0.0f));
  EXPECT_EQ(Bits(m[7]), Bits(-1.0f));
}

// Record g holds bins i = 4g + 1 .. 4g + 4; both tables take exactly 2N
// bytes; the last bin, N/4, is (0, 0) and (0, -1). The sine source is the
// built-in table up to order 10, the computed quarter wave above, and a
// finer table read with a stride gives the same values.
TEST_F(RealTwiddles, EveryOrderAgainstTheCosineAndSine) {
  for (int32_t order = 4; order <= 20; ++order) {
    const int64_t n = int64_t{1} << order;
    std::vector<float> computed(size_t(n / 4) + 16);
    const float* sine = column0::SineTable1024;
    int32_t sineOrder = 10;
    if (order > 10) {
      SplitFftPlans<column1::Column>::BuildSineTable(order, computed.data());
      sine = computed.data(), sineOrder = order;
    }
    Region split(n / 2), merge(n / 2);
    float* splitEnd = Twiddles::BuildRealSplitTwiddles(order, sine, sineOrder, split.Start());
    float* mergeEnd = Twiddles::BuildQuarterTwiddles(order, sine, sineOrder, merge.Start());
    ASSERT_EQ(splitEnd, split.Start() + n / 2) << order;
    ASSERT_EQ(mergeEnd, merge.Start() + n / 2) << order;
    EXPECT_EQ(splitEnd[0], -7.0f) << order;
    for (int64_t i = 1; i <= n / 4; ++i) {
      const int64_t g = (i - 1) / 4, lane = (i - 1) % 4;
      const double t = 2 * M_PI * double(i) / double(n);
      const float* s = split.Start() + 8 * g;
      const float* m = merge.Start() + 8 * g;
      ASSERT_NEAR(s[lane], 0.5 * std::cos(t), 3e-8) << order << " " << i;
      ASSERT_NEAR(s[4 + lane], 0.5 - 0.5 * std::sin(t), 3e-8) << order << " " << i;
      ASSERT_NEAR(m[lane], std::cos(t), 6e-8) << order << " " << i;
      ASSERT_NEAR(m[4 + lane], -std::sin(t), 6e-8) << order << " " << i;
    }
    const float* lastSplit = split.Start() + n / 2 - 8;
    const float* lastMerge = merge.Start() + n / 2 - 8;
    EXPECT_TRUE(lastSplit[3] == 0.0f && lastSplit[7] == 0.0f && lastMerge[3] == 0.0f && lastMerge[7] == -1.0f)
        << order;
  }
  std::vector<float> fine((1 << 14) / 4 + 1);
  column0::BuildSineTable(14, fine.data());
  Region strided(128), plain(128);
  Twiddles::BuildQuarterTwiddles(8, fine.data(), 14, strided.Start());
  Twiddles::BuildQuarterTwiddles(8, column0::SineTable1024, 10, plain.Start());
  EXPECT_EQ(std::memcmp(strided.Start(), plain.Start(), 2 * 256), 0);
}

}  // namespace
