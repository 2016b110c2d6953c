// The split fused kernels of columns 1 to 3 called directly (each column's
// own stage plan and orders: up to 15 in column 1, 17 in columns 2 and 3):
// the inverse twin against the reference, forward then inverse, the 8-point
// path without tables or work buffer, the analytic impulse of both
// directions, and the passes kernels on bit-reversed data. The forward
// kernel behind ComplexFftForward is tested through it with every option,
// alignment and work buffer (dsp/core/tests/fft_forward_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <tuple>
#include <vector>

#include "dsp/core/fft_complex_column.h"
#include "dsp/core/tests/fft_reference.h"
#include "dsp/core/tests/fft_split_signal.h"
#include "dsp/dsp.h"
#include "dsp/fft_sse3/bit_reverse_kernels.h"
#include "dsp/fft_sse3/split_fft_fused.h"
#include "dsp/fft_sse3/tests/column_guard.h"

namespace {

using fft_reference::Spectrum;
using KernelFn = void (*)(const float*, const float*, float*, float*, int32_t, const float*,
                          const int32_t*, float*);
using PassesFn = void (*)(float*, float*, uint64_t, const float*, float*);
using ReverseFn = void (*)(float*, int64_t, const int32_t*);

// Each column's kernels, by column index.
struct ColumnKernels {
  KernelFn forward, inverse;
  PassesFn passesForward, passesInverse;
  ReverseFn reverse;
  int32_t (*create)(FftPlanRecord**, int32_t, int32_t, int32_t);
};

template <typename Column>
constexpr ColumnKernels KernelsOf(int32_t (*create)(FftPlanRecord**, int32_t, int32_t, int32_t)) {
  return {SplitFusedFft<Column>::SplitFftFusedForward, SplitFusedFft<Column>::SplitFftFusedInverse,
          SplitFftPasses<Column>::SplitFftPassesForward, SplitFftPasses<Column>::SplitFftPassesInverse,
          BitReverseKernels<Column>::BitReverseBlocksInPlaceF32, create};
}

const ColumnKernels kColumns[] = {
    {},
    KernelsOf<column1::Column>(column1::ComplexFft::ComplexFftCreate),
    KernelsOf<column2::Column>(column2::ComplexFft::ComplexFftCreate),
    KernelsOf<column3::Column>(column3::ComplexFft::ComplexFftCreate),
};

class ColumnPlan {
 public:
  ColumnPlan(int32_t column, int32_t order) {
    EXPECT_EQ(kColumns[column].create(&plan_, order, FftScaleNone, 0), StatusOk);
    work_.resize(size_t(plan_->workBytes) / 4 + 8);
  }
  ~ColumnPlan() { ComplexFftDestroy(plan_); }
  ColumnPlan(const ColumnPlan&) = delete;
  ColumnPlan& operator=(const ColumnPlan&) = delete;
  const FftPlanRecord* operator->() const { return plan_; }
  float* Work() { return reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(work_.data()) + 31) & ~uintptr_t{31}); }

 private:
  FftPlanRecord* plan_ = nullptr;
  std::vector<float> work_;
};

void RunKernel(KernelFn kernel, ColumnPlan& plan, const SplitSignal& in, SplitSignal& out) {
  const int32_t n = int32_t{1} << plan->order;
  kernel(const_cast<SplitSignal&>(in).re.Floats(), const_cast<SplitSignal&>(in).im.Floats(),
         out.re.Floats(), out.im.Floats(), n, plan->twiddles, plan->bitReverseTable, plan.Work());
}

using ColumnOrder = std::tuple<int32_t, int32_t>;

class FusedKernels : public testing::TestWithParam<ColumnOrder> {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(std::get<0>(GetParam())); }
};

// Inverse against the reference at unaligned arrays, and back: forward then
// inverse gives n x.
TEST_P(FusedKernels, InverseAndRoundTrip) {
  const auto [column, order] = GetParam();
  const ColumnKernels& kernels = kColumns[column];
  const int64_t n = int64_t{1} << order;
  ColumnPlan plan(column, order);
  const Spectrum x = fft_reference::RandomSignal(n, uint32_t(order + 900));
  SplitSignal in(n, 4), out(n, 8), back(n, 0);
  in.Set(x);
  RunKernel(kernels.inverse, plan, in, out);
  EXPECT_LT(fft_reference::RelativeL2(out.Get(), fft_reference::Dft(x, +1)),
            fft_reference::ErrorBound(order));
  RunKernel(kernels.forward, plan, in, out);
  EXPECT_LT(fft_reference::RelativeL2(out.Get(), fft_reference::Dft(x, -1)),
            fft_reference::ErrorBound(order));
  RunKernel(kernels.inverse, plan, out, back);
  Spectrum want = x;
  for (auto& v : want) v *= double(n);
  EXPECT_LT(fft_reference::RelativeL2(back.Get(), want), 2 * fft_reference::ErrorBound(order));
  EXPECT_TRUE(in.GuardsIntact() && out.GuardsIntact() && back.GuardsIntact());
}

// An impulse at element 1 gives exp(-+2 pi i k / n), in place.
TEST_P(FusedKernels, ImpulseAtOneIsARootOfUnityRamp) {
  const auto [column, order] = GetParam();
  const int64_t n = int64_t{1} << order;
  ColumnPlan plan(column, order);
  for (int32_t sign : {-1, +1}) {
    SplitSignal data(n, 12);
    Spectrum x(static_cast<size_t>(n));
    x[1] = 1.0;
    data.Set(x);
    RunKernel(sign < 0 ? kColumns[column].forward : kColumns[column].inverse, plan, data, data);
    const Spectrum got = data.Get();
    double worst = 0;
    for (int64_t k = 0; k < n; ++k) {
      worst = std::max(worst, std::abs(got[size_t(k)] - std::polar(1.0, sign * 2 * M_PI * double(k) / double(n))));
    }
    EXPECT_LT(worst, 1e-6) << sign;
  }
}

std::vector<ColumnOrder> FusedOrders() {
  std::vector<ColumnOrder> cases;
  for (int32_t column = 1; column <= 3; ++column) {
    for (int32_t order = 4; order <= (column == 1 ? 15 : 17); ++order) cases.emplace_back(column, order);
  }
  return cases;
}

std::string ColumnOrderName(const testing::TestParamInfo<ColumnOrder>& info) {
  return "Column" + std::to_string(std::get<0>(info.param)) + "Order" +
         std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Orders, FusedKernels, testing::ValuesIn(FusedOrders()), ColumnOrderName);

class ColumnKernelsTest : public testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(GetParam()); }
};

// n = 8: no table, no work buffer, any float alignment, in place allowed.
TEST_P(ColumnKernelsTest, EightPointsWithoutTables) {
  const Spectrum x = fft_reference::RandomSignal(8, 3);
  for (int32_t sign : {-1, +1}) {
    const KernelFn kernel = sign < 0 ? kColumns[GetParam()].forward : kColumns[GetParam()].inverse;
    const Spectrum want = fft_reference::Dft(x, sign);
    for (int32_t offset : {0, 4, 8, 12}) {
      SplitSignal in(8, offset), out(8, 12 - offset);
      in.Set(x);
      kernel(in.re.Floats(), in.im.Floats(), out.re.Floats(), out.im.Floats(), 8, nullptr, nullptr, nullptr);
      EXPECT_LT(fft_reference::RelativeL2(out.Get(), want), fft_reference::ErrorBound(3)) << offset;
      kernel(in.re.Floats(), in.im.Floats(), in.re.Floats(), in.im.Floats(), 8, nullptr, nullptr, nullptr);
      EXPECT_TRUE(in.SameBits(out)) << offset;
      EXPECT_TRUE(in.GuardsIntact() && out.GuardsIntact());
    }
  }
}

// The passes kernels: bit reversal then the forward passes give the
// transform, bit reversal then the inverse passes bring it back to n x; the
// arrays 4 or 8 bytes off a 16-byte boundary as well as aligned.
TEST_P(ColumnKernelsTest, PassesForwardAndInverseOnBitReversedData) {
  const int32_t column = GetParam();
  const ColumnKernels& kernels = kColumns[column];
  for (int32_t order : {6, 7, 8, 9, 10, 16, 17}) {
    if (column == 1 && order == 17) continue;
    const int64_t n = int64_t{1} << order;
    ColumnPlan plan(column, order);
    const Spectrum x = fft_reference::RandomSignal(n, uint32_t(order + 40));
    for (int32_t offset : {0, 4, 8}) {
      SplitSignal data(n, offset);
      data.Set(x);
      kernels.reverse(data.re.Floats(), n, plan->bitReverseTable);
      kernels.reverse(data.im.Floats(), n, plan->bitReverseTable);
      kernels.passesForward(data.re.Floats(), data.im.Floats(), uint64_t(n), plan->twiddles, plan.Work());
      EXPECT_LT(fft_reference::RelativeL2(data.Get(), fft_reference::Dft(x, -1)),
                fft_reference::ErrorBound(order)) << order << " " << offset;
      kernels.reverse(data.re.Floats(), n, plan->bitReverseTable);
      kernels.reverse(data.im.Floats(), n, plan->bitReverseTable);
      kernels.passesInverse(data.re.Floats(), data.im.Floats(), uint64_t(n), plan->twiddles, plan.Work());
      Spectrum want = x;
      for (auto& v : want) v *= double(n);
      EXPECT_LT(fft_reference::RelativeL2(data.Get(), want), 2 * fft_reference::ErrorBound(order))
          << order << " " << offset;
      EXPECT_TRUE(data.GuardsIntact());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Columns, ColumnKernelsTest, testing::Values(1, 2, 3));

}  // namespace
