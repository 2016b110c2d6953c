// Orders 23 to 27 of ComplexFftForward in every column (column 1 on
// processors with SSE3, columns 2 and 3 with SSSE3; column 3 bit for bit
// column 2; column 0 bit for bit its scalar model), and the interleaved
// drivers at their first two-level order: minutes and gigabytes, so outside
// CI (label opt-in).
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <tuple>
#include <vector>

#include "dsp/core/fft_complex_column.h"
#include "dsp/core/fft_complex_plan.h"
#include "dsp/core/fft_complex_forward.h"
#include "dsp/core/fft_interleaved_kernels.h"
#include "dsp/core/tests/fft_forward_bits.h"
#include "dsp/core/tests/fft_reference.h"
#include "dsp/core/tests/fft_split_signal.h"
#include "dsp/core/tests/fft_test_plan.h"
#include "dsp/core/tests/support/guarded_buffer.h"
#include "dsp/dsp.h"
#include "dsp/fft_sse3/interleaved_large_fft.h"

namespace {

using fft_reference::Spectrum;

using CreateFn = int32_t (*)(FftPlanRecord**, int32_t, int32_t, int32_t);
using ForwardFn = int32_t (*)(const float*, const float*, float*, float*, const FftPlanRecord*,
                              uint8_t*);
const CreateFn kCreate[] = {column0::ComplexFftCreate, column1::ComplexFft::ComplexFftCreate,
                            column2::ComplexFft::ComplexFftCreate,
                            column3::ComplexFft::ComplexFftCreate};
const ForwardFn kForward[] = {column0::ComplexFftForward, column1::ComplexFft::ComplexFftForward,
                              column2::ComplexFft::ComplexFftForward,
                              column3::ComplexFft::ComplexFftForward};

class LargeOrders : public testing::TestWithParam<std::tuple<int32_t, int32_t>> {};

// Out of place with one option, in place with another, bit for bit the same
// up to the scaling; both against the reference. The caller's work buffer
// is exactly workBytes + 32 bytes with guards around it.
TEST_P(LargeOrders, ForwardMatchesTheReference) {
  const auto [column, order] = GetParam();
  if (column == 1 && !__builtin_cpu_supports("sse3")) GTEST_SKIP() << "column 1 needs SSE3";
  if (column >= 2 && !__builtin_cpu_supports("ssse3")) GTEST_SKIP() << "column " << column << " needs SSSE3";
  const int64_t n = int64_t{1} << order;
  const Spectrum x = fft_reference::RandomSignal(n, uint32_t(order));
  const Spectrum want = fft_reference::Dft(x, -1);
  FftPlanRecord* none = nullptr;
  FftPlanRecord* inverse = nullptr;
  ASSERT_EQ(kCreate[column](&none, order, FftScaleNone, 0), StatusOk);
  ASSERT_EQ(kCreate[column](&inverse, order, FftScaleInverse, 0), StatusOk);
  GuardedBuffer work(none->workBytes + 32, 7);
  SplitSignal in(n, 4), out(n, 8);
  in.Set(x);
  ASSERT_EQ(kForward[column](in.re.Floats(), in.im.Floats(), out.re.Floats(), out.im.Floats(),
                             none, work.Bytes()),
            StatusOk);
  EXPECT_TRUE(work.GuardsIntact());
  EXPECT_LT(fft_reference::RelativeL2(out.Get(), want), fft_reference::ErrorBound(order));
  ASSERT_EQ(kForward[column](in.re.Floats(), in.im.Floats(), in.re.Floats(), in.im.Floats(),
                             inverse, nullptr),
            StatusOk);
  EXPECT_TRUE(std::memcmp(in.re.Bytes(), out.re.Bytes(), size_t(4 * n)) == 0 &&
              std::memcmp(in.im.Bytes(), out.im.Bytes(), size_t(4 * n)) == 0);
  EXPECT_TRUE(in.GuardsIntact() && out.GuardsIntact());
  EXPECT_EQ(ComplexFftDestroy(none), StatusOk);
  EXPECT_EQ(ComplexFftDestroy(inverse), StatusOk);
}

INSTANTIATE_TEST_SUITE_P(Orders, LargeOrders,
                         testing::Combine(testing::Values(0, 1, 2, 3), testing::Range(23, 28)));

// Column 0 bit for bit against the scalar model at the orders the regular
// suite leaves out: one kind of input, one layout and one scaling per order.
class LargeOrderBits : public testing::TestWithParam<int32_t> {};

TEST_P(LargeOrderBits, MatchesTheScalarModel) {
  using fft_forward_bits::Kind;
  const int32_t order = GetParam();
  const Kind kinds[] = {Kind::kOrdinary, Kind::kWideRange, Kind::kNearOverflow, Kind::kSignedZeros,
                        Kind::kSubnormal};
  const Kind kind = kinds[order - 23];
  const fft_forward_bits::Layout layout = fft_forward_bits::kLayouts[order % 6];
  // Not order % 2, which would tie the scaling to the layout's parity.
  const int32_t scaled = (order / 2) % 2;
  FftPlanRecord* plan = nullptr;
  ASSERT_EQ(column0::ComplexFftCreate(&plan, order, scaled != 0 ? FftScaleForward : FftScaleNone, 0),
            StatusOk);
  SCOPED_TRACE(fft_forward_bits::Describe(kind, 0, scaled, layout));
  std::mt19937 random{uint32_t(order)};
  fft_forward_bits::Check(plan, int64_t{1} << order, kind, layout, random);
  EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
}

INSTANTIATE_TEST_SUITE_P(Orders, LargeOrderBits, testing::Range(23, 28));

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

// Columns 2 and 3's interleaved drivers at order 25 (rows of 2^17 points in
// one piece) and 26 (the first order with a second level, whose rows stay
// in SoaBlocks for the outer passes): forward, then the inverse in place of
// its result, on column-2 plan tables; column 3 gives column 2's bits.
TEST(LargeOrders, Column23InterleavedDrivers) {
  if (!__builtin_cpu_supports("ssse3")) GTEST_SKIP() << "columns 2 and 3 need SSSE3";
  for (int32_t order : {25, 26}) {
    const int64_t n = int64_t{1} << order;
    const Spectrum x = fft_reference::RandomSignal(n, uint32_t(order + 9));
    FftPlanRecord* plan = nullptr;
    ASSERT_EQ(column2::ComplexFft::ComplexFftCreate(&plan, order, FftScaleNone, 0), StatusOk);
    std::vector<float> work(size_t(plan->workBytes) / 4 + 8);
    float* aligned = reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(work.data()) + 31) & ~uintptr_t{31});
    std::vector<float> data(size_t(2 * n)), other(size_t(2 * n));
    for (int64_t i = 0; i < n; ++i) {
      data[size_t(2 * i)] = float(x[size_t(i)].real()), data[size_t(2 * i + 1)] = float(x[size_t(i)].imag());
    }
    InterleavedLargeFft<column3::Column>::LargeFftForward(plan, data.data(), other.data(), order, aligned);
    InterleavedLargeFft<column2::Column>::LargeFftForward(plan, data.data(), data.data(), order, aligned);
    EXPECT_EQ(std::memcmp(data.data(), other.data(), size_t(8 * n)), 0) << "column 3, order " << order;
    auto spectrum = [&](const std::vector<float>& v) {
      Spectrum s(static_cast<size_t>(n));
      for (int64_t i = 0; i < n; ++i) s[size_t(i)] = {v[size_t(2 * i)], v[size_t(2 * i + 1)]};
      return s;
    };
    EXPECT_LT(fft_reference::RelativeL2(spectrum(data), fft_reference::Dft(x, -1)),
              fft_reference::ErrorBound(order)) << order;
    InterleavedLargeFft<column2::Column>::LargeFftInverse(plan, data.data(), data.data(), order, aligned);
    Spectrum back = x;
    for (auto& v : back) v *= double(n);
    EXPECT_LT(fft_reference::RelativeL2(spectrum(data), back), 2 * fft_reference::ErrorBound(order)) << order;
    EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
  }
}

}  // namespace
