// Column 0's ComplexFftForward bit for bit against the one-at-a-time scalar
// model, for every order the regular suite runs (0..22), over random inputs
// of several kinds (ordinary values, signed zeros, subnormals, values that
// overflow within the passes, random bit patterns with NaNs and infinities),
// out of place, in place and with one array in place, at two alignments, with
// and without scaling. A NaN must be a NaN, of any payload.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "dsp/core/fft_complex_plan.h"
#include "dsp/core/tests/fft_forward_bits.h"
#include "dsp/dsp.h"

namespace {

using fft_forward_bits::Kind;

// Random inputs of each kind: fewer as the orders grow long.
int32_t InputsPerKind(int32_t order) { return order <= 10 ? 40 : order <= 14 ? 4 : 1; }

// Destroys the plan however the test leaves, a fatal failure included.
struct PlanDestroyer {
  void operator()(FftPlanRecord* plan) const { EXPECT_EQ(ComplexFftDestroy(plan), StatusOk); }
};
using OwnedPlan = std::unique_ptr<FftPlanRecord, PlanDestroyer>;

OwnedPlan CreatePlan(int32_t order, int32_t scaleOption) {
  FftPlanRecord* plan = nullptr;
  EXPECT_EQ(column0::ComplexFftCreate(&plan, order, scaleOption, 0), StatusOk);
  return OwnedPlan(plan);
}

class ForwardBits : public testing::TestWithParam<int32_t> {};

TEST_P(ForwardBits, MatchesTheScalarModel) {
  const int32_t order = GetParam();
  const int64_t n = int64_t{1} << order;
  const OwnedPlan plans[2] = {CreatePlan(order, FftScaleNone), CreatePlan(order, FftScaleForward)};
  ASSERT_TRUE(plans[0] && plans[1]);
  // Up to order 12 every input runs every layout and scaling; above, each
  // input one layout in turn, the scaling switching every six inputs and
  // with the order, so that every layout meets both.
  const bool thorough = order <= 12;
  int32_t run = 0;
  for (Kind kind : fft_forward_bits::kKinds) {
    for (int32_t input = 0; input < InputsPerKind(order); ++input, ++run) {
      std::mt19937 random(uint32_t(order * 1000 + run));
      for (int32_t scaled = 0; scaled < 2; ++scaled) {
        if (!thorough && scaled != (run / 6 + order) % 2) continue;
        for (fft_forward_bits::Layout layout : fft_forward_bits::kLayouts) {
          if (!thorough && layout.index != run % 6) continue;
          SCOPED_TRACE(fft_forward_bits::Describe(kind, input, scaled, layout));
          fft_forward_bits::Check(plans[scaled].get(), n, kind, layout, random);
          if (HasFatalFailure()) return;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, ForwardBits, testing::Range(0, 23));

}  // namespace
