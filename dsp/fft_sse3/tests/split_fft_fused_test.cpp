// Column 1's split fused kernels called directly: the inverse twin against
// the reference, forward then inverse, the 8-point path without tables or
// work buffer, and the analytic impulse of both directions. The forward
// kernel behind ComplexFftForward is tested through it with every option,
// alignment and work buffer (dsp/core/tests/fft_forward_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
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
using Kernels = SplitFusedFft<column1::Column>;
using KernelFn = void (*)(const float*, const float*, float*, float*, int32_t, const float*,
                          const int32_t*, float*);

class Column1Plan {
 public:
  explicit Column1Plan(int32_t order) {
    EXPECT_EQ(column1::ComplexFft::ComplexFftCreate(&plan_, order, FftScaleNone, 0), StatusOk);
    work_.resize(size_t(plan_->workBytes) / 4 + 8);
  }
  ~Column1Plan() { ComplexFftDestroy(plan_); }
  Column1Plan(const Column1Plan&) = delete;
  Column1Plan& operator=(const Column1Plan&) = delete;
  const FftPlanRecord* operator->() const { return plan_; }
  float* Work() { return reinterpret_cast<float*>((reinterpret_cast<uintptr_t>(work_.data()) + 31) & ~uintptr_t{31}); }

 private:
  FftPlanRecord* plan_ = nullptr;
  std::vector<float> work_;
};

void RunKernel(KernelFn kernel, Column1Plan& plan, const SplitSignal& in, SplitSignal& out) {
  const int32_t n = int32_t{1} << plan->order;
  kernel(const_cast<SplitSignal&>(in).re.Floats(), const_cast<SplitSignal&>(in).im.Floats(),
         out.re.Floats(), out.im.Floats(), n, plan->twiddles, plan->bitReverseTable, plan.Work());
}

class FusedKernels : public testing::TestWithParam<int32_t> {
 protected:
  void SetUp() override { SKIP_UNLESS_COLUMN_RUNS(1); }
};

// Inverse against the reference at unaligned arrays, and back: forward then
// inverse gives n x.
TEST_P(FusedKernels, InverseAndRoundTrip) {
  const int32_t order = GetParam();
  const int64_t n = int64_t{1} << order;
  Column1Plan plan(order);
  const Spectrum x = fft_reference::RandomSignal(n, uint32_t(order + 900));
  SplitSignal in(n, 4), out(n, 8), back(n, 0);
  in.Set(x);
  RunKernel(Kernels::SplitFftFusedInverse, plan, in, out);
  EXPECT_LT(fft_reference::RelativeL2(out.Get(), fft_reference::Dft(x, +1)),
            fft_reference::ErrorBound(order));
  RunKernel(Kernels::SplitFftFusedForward, plan, in, out);
  RunKernel(Kernels::SplitFftFusedInverse, plan, out, back);
  Spectrum want = x;
  for (auto& v : want) v *= double(n);
  EXPECT_LT(fft_reference::RelativeL2(back.Get(), want), 2 * fft_reference::ErrorBound(order));
  EXPECT_TRUE(in.GuardsIntact() && out.GuardsIntact() && back.GuardsIntact());
}

// An impulse at element 1 gives exp(-+2 pi i k / n), in place.
TEST_P(FusedKernels, ImpulseAtOneIsARootOfUnityRamp) {
  const int32_t order = GetParam();
  const int64_t n = int64_t{1} << order;
  Column1Plan plan(order);
  for (int32_t sign : {-1, +1}) {
    SplitSignal data(n, 12);
    Spectrum x(static_cast<size_t>(n));
    x[1] = 1.0;
    data.Set(x);
    RunKernel(sign < 0 ? Kernels::SplitFftFusedForward : Kernels::SplitFftFusedInverse, plan, data, data);
    const Spectrum got = data.Get();
    double worst = 0;
    for (int64_t k = 0; k < n; ++k) {
      worst = std::max(worst, std::abs(got[size_t(k)] - std::polar(1.0, sign * 2 * M_PI * double(k) / double(n))));
    }
    EXPECT_LT(worst, 1e-6) << sign;
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, FusedKernels, testing::Range(4, 16));

// n = 8: no table, no work buffer, any float alignment, in place allowed.
TEST(FusedKernels, EightPointsWithoutTables) {
  SKIP_UNLESS_COLUMN_RUNS(1);
  const Spectrum x = fft_reference::RandomSignal(8, 3);
  for (int32_t sign : {-1, +1}) {
    const KernelFn kernel = sign < 0 ? Kernels::SplitFftFusedForward : Kernels::SplitFftFusedInverse;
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
TEST(PassesKernels, ForwardAndInverseOnBitReversedData) {
  SKIP_UNLESS_COLUMN_RUNS(1);
  using Passes = SplitFftPasses<column1::Column>;
  using Reverse = BitReverseKernels<column1::Column>;
  for (int32_t order : {6, 7, 10, 16}) {
    const int64_t n = int64_t{1} << order;
    Column1Plan plan(order);
    const Spectrum x = fft_reference::RandomSignal(n, uint32_t(order + 40));
    for (int32_t offset : {0, 4, 8}) {
      SplitSignal data(n, offset);
      data.Set(x);
      Reverse::BitReverseBlocksInPlaceF32(data.re.Floats(), n, plan->bitReverseTable);
      Reverse::BitReverseBlocksInPlaceF32(data.im.Floats(), n, plan->bitReverseTable);
      Passes::SplitFftPassesForward(data.re.Floats(), data.im.Floats(), uint64_t(n), plan->twiddles, plan.Work());
      EXPECT_LT(fft_reference::RelativeL2(data.Get(), fft_reference::Dft(x, -1)),
                fft_reference::ErrorBound(order)) << order << " " << offset;
      Reverse::BitReverseBlocksInPlaceF32(data.re.Floats(), n, plan->bitReverseTable);
      Reverse::BitReverseBlocksInPlaceF32(data.im.Floats(), n, plan->bitReverseTable);
      Passes::SplitFftPassesInverse(data.re.Floats(), data.im.Floats(), uint64_t(n), plan->twiddles, plan.Work());
      Spectrum want = x;
      for (auto& v : want) v *= double(n);
      EXPECT_LT(fft_reference::RelativeL2(data.Get(), want), 2 * fft_reference::ErrorBound(order))
          << order << " " << offset;
      EXPECT_TRUE(data.GuardsIntact());
    }
  }
}

}  // namespace
