// Orders 23 to 27 of the real transforms of every column: minutes and
// gigabytes, so outside CI (label opt-in). Columns 1 to 3 skip, saying so,
// on processors without their instruction set.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "dsp/dsp.h"
#include "dsp/realfft_fir/tests/real_fft_columns.h"
#include "dsp/realfft_fir/tests/real_fft_reference.h"

namespace {

using real_reference::Layout;

class RealLargeOrders : public testing::TestWithParam<std::tuple<RealFftColumn, int32_t>> {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(std::get<0>(GetParam()).column); }
};

// Forward against the reference, in place bit for bit as out of place, the
// other layout the same bins, and the round trip with the inverse scaling;
// columns 1 to 3 within the bound of column 0, column 3 column 2's bits.
TEST_P(RealLargeOrders, ForwardInverseAndLayouts) {
  const RealFftColumn& c = std::get<0>(GetParam());
  const int32_t order = std::get<1>(GetParam());
  const int64_t n = int64_t{1} << order;
  const real_reference::Samples x = real_reference::RandomSamples(n, uint32_t(order));
  const std::vector<float> xf(x.begin(), x.end());
  OwnedPlan plan;
  ASSERT_EQ(c.create(plan.Out(), order, FftScaleInverse, 0), StatusOk);
  int32_t workBytes = 0;
  ASSERT_EQ(c.workSize(plan.Get(), &workBytes), StatusOk);
  std::vector<uint8_t> work(size_t(workBytes) + 1);

  std::vector<float> spectrum(static_cast<size_t>(n));
  ASSERT_EQ(c.forward(xf.data(), spectrum.data(), plan.Get(), work.data() + 1), StatusOk);
  EXPECT_LT(real_reference::RelativeL2(real_reference::Unpack(spectrum.data(), n, Layout::NyquistLast),
                                       real_reference::Forward(x)),
            real_reference::ErrorBound(order));

  std::vector<float> data = xf;
  ASSERT_EQ(c.forwardNyquistSecond(data.data(), data.data(), plan.Get(), nullptr), StatusOk);
  EXPECT_EQ(data[1], spectrum[size_t(n - 1)]);
  EXPECT_EQ(std::memcmp(data.data() + 2, spectrum.data() + 1, 4 * size_t(n - 2)), 0);
  ASSERT_EQ(c.inverseNyquistSecond(data.data(), data.data(), plan.Get(), nullptr), StatusOk);
  EXPECT_LT(real_reference::RelativeL2(data.data(), x), 2 * real_reference::ErrorBound(order));

  ASSERT_EQ(c.forward(xf.data(), data.data(), plan.Get(), nullptr), StatusOk);
  data = xf;
  ASSERT_EQ(c.forward(data.data(), data.data(), plan.Get(), work.data()), StatusOk);
  EXPECT_EQ(std::memcmp(data.data(), spectrum.data(), 4 * size_t(n)), 0);
  ASSERT_EQ(c.inverse(data.data(), data.data(), plan.Get(), work.data()), StatusOk);
  EXPECT_LT(real_reference::RelativeL2(data.data(), x), 2 * real_reference::ErrorBound(order));

  // The other columns' forward results of the same samples.
  if (c.column == 0) return;
  const RealFftColumn& other = kRealFftColumns[c.column == 3 ? 2 : 0];
  OwnedPlan otherPlan;
  ASSERT_EQ(other.create(otherPlan.Out(), order, FftScaleInverse, 0), StatusOk);
  ASSERT_EQ(other.forward(xf.data(), data.data(), otherPlan.Get(), nullptr), StatusOk);
  if (c.column == 3) {
    EXPECT_EQ(std::memcmp(data.data(), spectrum.data(), 4 * size_t(n)), 0) << "column 3 against column 2";
  } else {
    const real_reference::Samples base(data.begin(), data.end());
    EXPECT_LT(real_reference::RelativeL2(spectrum.data(), base), 2 * real_reference::ErrorBound(order));
  }
}

std::string LargeName(const testing::TestParamInfo<std::tuple<RealFftColumn, int32_t>>& info) {
  return "Column" + std::to_string(std::get<0>(info.param).column) + "Order" +
         std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Orders, RealLargeOrders,
                         testing::Combine(testing::ValuesIn(kRealFftColumns), testing::Range(23, 28)),
                         LargeName);

}  // namespace
