// The split, merge and half-spectrum product of every column: the four-bin
// forms of columns 1 to 3 against column 0's one-bin form, the product
// against a complex reference.
#include <gtest/gtest.h>

#include <complex>
#include <cstring>
#include <random>
#include <vector>

#include "dsp/core/fft_tables.h"
#include "dsp/dsp.h"
#include "dsp/realfft_fir/tests/real_fft_columns.h"

namespace {

// Column 0's twiddles of N = 2m points, one (re, im) pair per bin from k = 0.
std::vector<float> PairTwiddles(int32_t order, bool merge) {
  std::vector<float> t(size_t(int64_t{1} << order) / 2 + 8);
  (merge ? column0::BuildQuarterTwiddles : column0::BuildRealSplitTwiddles)(
      order, column0::SineTable1024, 10, t.data());
  return t;
}

// The layout of columns 1 to 3: blocks of bins 4j+1..4j+4, four first
// components then four second components, the last lane of the last block
// being bin N/4 (cos = 0, sin = 1).
std::vector<float> BlockTwiddles(const std::vector<float>& pairs, int32_t m, bool merge) {
  std::vector<float> blocks(static_cast<size_t>(m));
  for (int32_t k = 1; k <= m / 2; ++k) {
    const int32_t j = (k - 1) / 4, lane = (k - 1) % 4;
    const bool middle = k == m / 2;
    blocks[size_t(8 * j + lane)] = middle ? 0.0f : pairs[size_t(2 * k)];
    blocks[size_t(8 * j + 4 + lane)] = middle ? (merge ? -1.0f : 0.0f) : pairs[size_t(2 * k + 1)];
  }
  return blocks;
}

std::vector<float> RandomFloats(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-4.0f, 4.0f);
  std::vector<float> v(n);
  for (float& x : v) x = d(rng);
  return v;
}

class FourBinSteps : public testing::TestWithParam<RealFftColumn> {};

// Bit for bit column 0's result, bin 0 left alone, in place (split) and in
// place and out of place (merge).
TEST_P(FourBinSteps, EqualTheOneBinForm) {
  const RealFftColumn& c = GetParam();
  for (int32_t order : {4, 5, 6, 9, 10}) {
    const int32_t m = 1 << (order - 1);
    for (bool merge : {false, true}) {
      const std::vector<float> pairs = PairTwiddles(order, merge);
      const std::vector<float> blocks = BlockTwiddles(pairs, m, merge);
      const std::vector<float> data = RandomFloats(size_t(2 * m), uint32_t(order));
      std::vector<float> want = data, got = data;
      if (merge) {
        column0::RealSpectrumKernels::RealMergeInverse(data.data(), want.data(), m, pairs.data());
        c.merge(got.data(), got.data(), m, blocks.data());
        std::vector<float> separate(size_t(2 * m), 99.0f);
        c.merge(data.data(), separate.data(), m, blocks.data());
        EXPECT_EQ(std::memcmp(separate.data() + 2, want.data() + 2, 4 * size_t(2 * m - 2)), 0);
        EXPECT_EQ(separate[0], 99.0f);
        EXPECT_EQ(separate[1], 99.0f);
      } else {
        column0::RealSpectrumKernels::RealSplitForward(want.data(), m, pairs.data());
        c.split(got.data(), m, blocks.data());
      }
      EXPECT_EQ(std::memcmp(got.data(), want.data(), 4 * size_t(2 * m)), 0)
          << (merge ? "merge" : "split") << " order " << order;
      EXPECT_EQ(got[0], data[0]);
      EXPECT_EQ(got[1], data[1]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Columns, FourBinSteps,
                         testing::ValuesIn(kSimdRealColumnsBegin, kSimdRealColumnsEnd),
                         RealColumnName);

// The split then the merge of its result give twice the input (bin 0 aside).
TEST(RealSpectrumSteps, MergeUndoesSplitTimesTwo) {
  for (int32_t order : {1, 2, 3, 4, 10}) {
    const int32_t m = 1 << (order - 1);
    const std::vector<float> split = PairTwiddles(order, false), merge = PairTwiddles(order, true);
    const std::vector<float> data = RandomFloats(size_t(2 * m), 3);
    std::vector<float> z = data;
    column0::RealSpectrumKernels::RealSplitForward(z.data(), m, split.data());
    column0::RealSpectrumKernels::RealMergeInverse(z.data(), z.data(), m, merge.data());
    for (int32_t i = 2; i < 2 * m; ++i) EXPECT_NEAR(z[size_t(i)], 2 * data[size_t(i)], 1e-5) << i;
  }
  float one[2] = {1, 2};
  column0::RealSpectrumKernels::RealSplitForward(one, 1, nullptr);
  column0::RealSpectrumKernels::RealMergeInverse(one, one, 1, nullptr);
  EXPECT_EQ(one[0], 1.0f);
  EXPECT_EQ(one[1], 2.0f);
}

class HalfSpectrumProduct : public testing::TestWithParam<RealFftColumn> {};

TEST_P(HalfSpectrumProduct, MatchesComplexProducts) {
  const RealFftColumn& c = GetParam();
  for (int32_t n : {1, 2, 3, 4, 5, 6, 9, 16, 17, 34, 1024}) {
    const std::vector<float> filter = RandomFloats(size_t(n), uint32_t(n)), data = RandomFloats(size_t(n), 77);
    std::vector<float> got = data;
    ASSERT_EQ(c.mulHalfSpectrum(filter.data(), got.data(), n), StatusOk);
    EXPECT_NEAR(got[0], double(filter[0]) * data[0], 1e-5);
    int32_t first = 1;
    if (n % 2 == 0) {
      EXPECT_NEAR(got[1], double(filter[1]) * data[1], 1e-5);
      first = 2;
    }
    for (int32_t k = first; k + 1 < n; k += 2) {
      const std::complex<double> want = std::complex<double>(filter[size_t(k)], filter[size_t(k + 1)]) *
                                        std::complex<double>(data[size_t(k)], data[size_t(k + 1)]);
      EXPECT_NEAR(got[size_t(k)], want.real(), 1e-5) << "n " << n << " k " << k;
      EXPECT_NEAR(got[size_t(k + 1)], want.imag(), 1e-5) << "n " << n << " k " << k;
    }
    // Every column gives column 0's bits.
    std::vector<float> base = data;
    column0::RealSpectrumKernels::MulHalfSpectrum(filter.data(), base.data(), n);
    EXPECT_EQ(got, base) << n;
  }
}

TEST_P(HalfSpectrumProduct, ChecksPointersThenCount) {
  const RealFftColumn& c = GetParam();
  float filter[4] = {1, 2, 3, 4}, data[4] = {5, 6, 7, 8};
  EXPECT_EQ(c.mulHalfSpectrum(nullptr, data, 0), ErrNullPointer);
  EXPECT_EQ(c.mulHalfSpectrum(filter, nullptr, 4), ErrNullPointer);
  EXPECT_EQ(c.mulHalfSpectrum(filter, data, 0), ErrSize);
  EXPECT_EQ(c.mulHalfSpectrum(filter, data, -3), ErrSize);
  EXPECT_EQ(data[0], 5.0f);
  EXPECT_EQ(data[3], 8.0f);
}

INSTANTIATE_TEST_SUITE_P(Columns, HalfSpectrumProduct, testing::ValuesIn(kRealFftColumns),
                         RealColumnName);

}  // namespace
