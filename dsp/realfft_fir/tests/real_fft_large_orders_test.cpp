// Orders 23 to 27 of the column-0 real transforms: minutes and gigabytes, so
// outside CI (label opt-in).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dsp/dsp.h"
#include "dsp/realfft_fir/tests/real_fft_columns.h"
#include "dsp/realfft_fir/tests/real_fft_reference.h"

namespace {

using real_reference::Layout;

class RealLargeOrders : public testing::TestWithParam<int32_t> {};

// Forward against the reference, in place bit for bit as out of place, the
// other layout the same bins, and the round trip with the inverse scaling.
TEST_P(RealLargeOrders, ForwardInverseAndLayouts) {
  const int32_t order = GetParam();
  const int64_t n = int64_t{1} << order;
  const real_reference::Samples x = real_reference::RandomSamples(n, uint32_t(order));
  const std::vector<float> xf(x.begin(), x.end());
  OwnedPlan plan;
  ASSERT_EQ(RealFftCreate(plan.Out(), order, FftScaleInverse, 0), StatusOk);
  int32_t workBytes = 0;
  ASSERT_EQ(column0::RealFftWorkSize(plan.Get(), &workBytes), StatusOk);
  std::vector<uint8_t> work(size_t(workBytes) + 1);

  std::vector<float> spectrum(static_cast<size_t>(n));
  ASSERT_EQ(RealFftForward(xf.data(), spectrum.data(), plan.Get(), work.data() + 1), StatusOk);
  EXPECT_LT(real_reference::RelativeL2(real_reference::Unpack(spectrum.data(), n, Layout::NyquistLast),
                                       real_reference::Forward(x)),
            real_reference::ErrorBound(order));

  std::vector<float> data = xf;
  ASSERT_EQ(column0::RealFft::RealFftForwardNyquistSecond(data.data(), data.data(), plan.Get(), nullptr),
            StatusOk);
  EXPECT_EQ(data[1], spectrum[size_t(n - 1)]);
  EXPECT_EQ(std::memcmp(data.data() + 2, spectrum.data() + 1, 4 * size_t(n - 2)), 0);
  ASSERT_EQ(column0::RealFft::RealFftInverseNyquistSecond(data.data(), data.data(), plan.Get(), nullptr),
            StatusOk);
  EXPECT_LT(real_reference::RelativeL2(data.data(), x), 2 * real_reference::ErrorBound(order));

  ASSERT_EQ(RealFftForward(xf.data(), data.data(), plan.Get(), nullptr), StatusOk);
  data = xf;
  ASSERT_EQ(RealFftForward(data.data(), data.data(), plan.Get(), work.data()), StatusOk);
  EXPECT_EQ(std::memcmp(data.data(), spectrum.data(), 4 * size_t(n)), 0);
  ASSERT_EQ(RealFftInverse(data.data(), data.data(), plan.Get(), work.data()), StatusOk);
  EXPECT_LT(real_reference::RelativeL2(data.data(), x), 2 * real_reference::ErrorBound(order));
}

INSTANTIATE_TEST_SUITE_P(Orders, RealLargeOrders, testing::Range(23, 28));

}  // namespace
