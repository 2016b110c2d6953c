// Column 0's ComplexFftForward bit for bit against the one-at-a-time scalar
// model, for every order the regular suite runs (0..22), over random inputs
// of several kinds (ordinary values, signed zeros, subnormals, values that
// overflow within the passes, random bit patterns with NaNs and infinities),
// out of place, in place and with one array in place, at two alignments, with
// and without scaling. A NaN must be a NaN, of any payload.
#include <gtest/gtest.h>

#include <random>

#include "dsp/core/fft_complex_plan.h"
#include "dsp/core/tests/fft_forward_bits.h"
#include "dsp/dsp.h"

namespace {

using fft_forward_bits::Kind;

// Inputs per kind, and how many of the layout and scaling combinations each
// runs: everything for the short orders, a rotating choice for the long.
int32_t InputsPerKind(int32_t order) { return order <= 10 ? 40 : order <= 14 ? 4 : 1; }

class ForwardBits : public testing::TestWithParam<int32_t> {};

TEST_P(ForwardBits, MatchesTheScalarModel) {
  const int32_t order = GetParam();
  const int64_t n = int64_t{1} << order;
  FftPlanRecord* plans[2] = {};
  ASSERT_EQ(column0::ComplexFftCreate(&plans[0], order, FftScaleNone, 0), StatusOk);
  ASSERT_EQ(column0::ComplexFftCreate(&plans[1], order, FftScaleForward, 0), StatusOk);
  const bool thorough = order <= 12;
  int32_t run = 0;
  for (Kind kind : fft_forward_bits::kKinds) {
    for (int32_t input = 0; input < InputsPerKind(order); ++input, ++run) {
      std::mt19937 random(uint32_t(order * 1000 + run));
      for (int32_t scaled = 0; scaled < 2; ++scaled) {
        if (!thorough && scaled != run % 2) continue;
        for (fft_forward_bits::Layout layout : fft_forward_bits::kLayouts) {
          if (!thorough && layout.index != run % 6) continue;
          SCOPED_TRACE(fft_forward_bits::Describe(kind, input, scaled, layout));
          fft_forward_bits::Check(plans[scaled], n, kind, layout, random);
          if (HasFatalFailure()) return;
        }
      }
    }
  }
  for (FftPlanRecord* plan : plans) EXPECT_EQ(ComplexFftDestroy(plan), StatusOk);
}

INSTANTIATE_TEST_SUITE_P(Orders, ForwardBits, testing::Range(0, 23));

}  // namespace
