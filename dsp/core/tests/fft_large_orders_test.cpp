// Orders 23 to 27 of ComplexFftForward, and the interleaved drivers at their
// first two-level order: minutes and gigabytes, so outside CI (label opt-in).
#include <gtest/gtest.h>

#include <vector>

#include "dsp/core/fft_interleaved_kernels.h"
#include "dsp/core/tests/fft_reference.h"
#include "dsp/core/tests/fft_split_signal.h"
#include "dsp/core/tests/fft_test_plan.h"
#include "dsp/dsp.h"

namespace {

using fft_reference::Spectrum;

class LargeOrders : public testing::TestWithParam<int32_t> {};

// Out of place with one option, in place with another, bit for bit the same
// up to the scaling; both against the reference.
TEST_P(LargeOrders, ForwardMatchesTheReference) {
  const int32_t order = GetParam();
  const int64_t n = int64_t{1} << order;
  const Spectrum x = fft_reference::RandomSignal(n, uint32_t(order));
  const Spectrum want = fft_reference::Dft(x, -1);
  FftPlanRecord* none = nullptr;
  FftPlanRecord* inverse = nullptr;
  ASSERT_EQ(ComplexFftCreate(&none, order, FftScaleNone, 0), StatusOk);
  ASSERT_EQ(ComplexFftCreate(&inverse, order, FftScaleInverse, 0), StatusOk);
  std::vector<uint8_t> work(size_t(none->workBytes) + 32);
  SplitSignal in(n, 4), out(n, 8);
  in.Set(x);
  ASSERT_EQ(ComplexFftForward(in.re.Floats(), in.im.Floats(), out.re.Floats(), out.im.Floats(),
                              none, work.data()),
            StatusOk);
  EXPECT_LT(fft_reference::RelativeL2(out.Get(), want), fft_reference::ErrorBound(order));
  ASSERT_EQ(ComplexFftForward(in.re.Floats(), in.im.Floats(), in.re.Floats(), in.im.Floats(),
                              inverse, nullptr),
            StatusOk);
  EXPECT_TRUE(std::memcmp(in.re.Bytes(), out.re.Bytes(), size_t(4 * n)) == 0 &&
              std::memcmp(in.im.Bytes(), out.im.Bytes(), size_t(4 * n)) == 0);
  EXPECT_TRUE(in.GuardsIntact() && out.GuardsIntact());
  EXPECT_EQ(ComplexFftDestroy(none), StatusOk);
  EXPECT_EQ(ComplexFftDestroy(inverse), StatusOk);
}

INSTANTIATE_TEST_SUITE_P(Orders, LargeOrders, testing::Range(23, 28));

TEST(LargeOrders, InterleavedDriversWithTwoLevels) {
  const int32_t order = 23;
  const int64_t n = int64_t{1} << order;
  const Spectrum x = fft_reference::RandomSignal(n, 5);
  TablePlan tables(order);
  for (int32_t sign : {-1, +1}) {
    std::vector<float> data(size_t(2 * n));
    for (int64_t i = 0; i < n; ++i) {
      data[size_t(2 * i)] = float(x[size_t(i)].real()), data[size_t(2 * i + 1)] = float(x[size_t(i)].imag());
    }
    sign < 0 ? column0::LargeFftForward(tables.Plan(), data.data(), data.data(), order, tables.Work())
             : column0::LargeFftInverse(tables.Plan(), data.data(), data.data(), order, tables.Work());
    Spectrum got(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) got[size_t(i)] = {data[size_t(2 * i)], data[size_t(2 * i + 1)]};
    EXPECT_LT(fft_reference::RelativeL2(got, fft_reference::Dft(x, sign)),
              fft_reference::ErrorBound(order));
  }
}

}  // namespace
