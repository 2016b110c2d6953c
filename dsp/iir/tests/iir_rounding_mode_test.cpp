// Integer and float outputs follow the caller's rounding mode. Built with
// -frounding-math, so that the compiler keeps the mode changes in place.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>

#include "dsp/iir/iir_sample_block_kernels.h"
#include "dsp/iir/iir_sample_kernels.h"
#include "dsp/iir/tests/iir_kernel_states.h"
#include "dsp/iir/tests/iir_kernel_test_support.h"

namespace {

template <typename Column>
class IirRoundingModeTest : public testing::Test {
 protected:
  using Kernels = IirSampleKernelSet<Column>;
  using BlockKernels = IirSampleBlockKernelSet<Column>;
  static constexpr int32_t kColumn = Column::kIndex;

  // The rounding mode belongs to the thread and outlives a test body, so it is saved here and put
  // back in TearDown, which runs even after a failed ASSERT.
  void SetUp() override { saved_ = std::fegetround(); }
  void TearDown() override { std::fesetround(saved_); }

 private:
  int saved_ = FE_TONEAREST;
};

TYPED_TEST_SUITE(IirRoundingModeTest, KernelColumns);

// One sample through an order-0 state with b0 = y and the input 1.
template <typename Kernel>
int64_t OneOutput(Kernel kernel, double y, Precision precision) {
  KernelState state = KernelState::OrderN({y}, {}, precision);
  // The pointer types tell the S16 kernels from the S32 kernels, and only the matching branch is
  // compiled. The final 0 is the scale exponent, so the output is y itself, converted to an
  // integer.
  if constexpr (std::is_invocable_v<Kernel, const int16_t*, int16_t*, IirState*, int32_t>) {
    const int16_t x = 1;
    int16_t out = 0;
    kernel(&x, &out, state.Get(), 0);
    return out;
  } else {
    const int32_t x = 1;
    int32_t out = 0;
    kernel(&x, &out, state.Get(), 0);
    return out;
  }
}

TYPED_TEST(IirRoundingModeTest, IntegerOutputsRoundInTheCurrentMode) {
  struct Case {
    int mode;
    double y;
    int64_t expected;
  };
  // The halves separate the modes: 2.5 gives 2 to nearest even but 3 upward. -2.7 gives -2 only
  // toward zero or upward. The last two round onto the ends of the 16-bit range without passing
  // them, so the S32 kernel shares the expected values.
  const Case cases[] = {{FE_TONEAREST, 2.5, 2},      {FE_UPWARD, 2.5, 3},
                        {FE_DOWNWARD, 2.5, 2},       {FE_UPWARD, -2.5, -2},
                        {FE_DOWNWARD, -2.5, -3},     {FE_TOWARDZERO, -2.7, -2},
                        {FE_UPWARD, 32766.2, 32767}, {FE_DOWNWARD, -32767.5, -32768}};
  for (const Case& c : cases) {
    ASSERT_EQ(std::fesetround(c.mode), 0);
    EXPECT_EQ(OneOutput(TestFixture::Kernels::IirStepS16, c.y, Precision::Float), c.expected)
        << "float state, y " << c.y << " mode " << c.mode;
    EXPECT_EQ(OneOutput(TestFixture::Kernels::IirStepS16ViaF64, c.y, Precision::Double), c.expected)
        << "double state, y " << c.y << " mode " << c.mode;
    EXPECT_EQ(OneOutput(TestFixture::Kernels::IirStepS32ViaF64, c.y, Precision::Double), c.expected)
        << "S32, y " << c.y << " mode " << c.mode;
  }
}

TYPED_TEST(IirRoundingModeTest, FloatOutputsOfDoubleStateRoundInTheCurrentMode) {
  // 1 + 2^-30 is exact in double but lies between 1 and the next float, 1 + 2^-23. The narrowing
  // must therefore round, and only the upward mode leaves 1.
  const double y = 1.0 + std::ldexp(1.0, -30);
  const std::pair<int, float> cases[] = {
      {FE_TONEAREST, 1.0f}, {FE_DOWNWARD, 1.0f}, {FE_UPWARD, std::nextafter(1.0f, 2.0f)}};
  for (const auto& [mode, expected] : cases) {
    ASSERT_EQ(std::fesetround(mode), 0);
    KernelState state = KernelState::OrderN({y}, {}, Precision::Double);
    const float x = 1.0f;
    float out = 0.0f;
    TestFixture::Kernels::IirStepF32ViaF64(&x, &out, state.Get());
    EXPECT_EQ(out, expected) << "mode " << mode;
  }
}

TYPED_TEST(IirRoundingModeTest, BlockRecursionOutputsRoundInTheCurrentMode) {
  const IirTaps noFeedback{{1.0f, 0.0f}, {1.0f, 0.0f}};
  // The record is built before the mode changes, so its tables are computed in the mode the test
  // started with.
  ColumnRecord record(this->kColumn, noFeedback);
  // Four outputs of one step, then one single output.
  Padded<float> w(5), y(6);
  Padded<int16_t> out(6);
  // With zero feedback each output equals its w. Upward, 2.5 gives 3 where the nearest mode would
  // give 2, so the positive entries tell the modes apart. Index 4 is positive, which lets the
  // single output after the four-output step show the mode too.
  for (int64_t i = 0; i < 5; ++i) w.Set(i, i % 2 == 0 ? 2.5f : -2.5f);
  y.Set(0, 0.0f);
  ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
  TestFixture::BlockKernels::IirBlockRecursionS16(w.Data(), y.Data(), 5, record->lookAheadRows, 1,
                                                  out.Data(), 0);
  // Element 0 of y and out stands for the one history sample, so output i is at i + 1.
  for (int64_t i = 0; i < 5; ++i) EXPECT_EQ(out.Get(i + 1), i % 2 == 0 ? 3 : -2) << i;
}

}  // namespace
