/*
 * Checks the smoothing factors of the two time constant forms, exp(-1000 / (ms * rate)) and
 * 0.01^(1000 / (ms * rate)), and of AttackRelease, which pairs an attack with a release. Factors
 * are compared with fixed values, with the closed formula, or by raising them to the number of
 * samples in their time. Setters recompute at once, so a coefficient can be read right after the
 * call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effectlib/kzorvosurr/post/attack_release.h"
#include "effectlib/kzorvosurr/post/time_constant.h"

namespace {

struct FactorCase {
  bool pow;  // PowTimeConstant, else TimeConstant
  float ms;
  float rate;
  double expected;
};

TEST(TimeConstant, FactorsOfTheDynamicsStages) {
  const FactorCase cases[] = {
      {false, 10.0f, 44100.0f, 0.997735},   // compressor attack
      {false, 100.0f, 44100.0f, 0.999773},  // compressor release
      {true, 1.0f, 44100.0f, 0.900842},     // limiter attack
      {true, 10.0f, 44100.0f, 0.989612},    // limiter release
      {true, 1.0f, 48000.0f, 0.908518},
  };
  for (const FactorCase& c : cases) {
    TimeConstant exponential(c.ms, c.rate);
    PowTimeConstant percent(c.ms, c.rate);
    // Both forms are built for each case and the flag picks the one compared. For 10 ms at 44100
    // Hz the exponential form gives exp(-1000 / 441000), about 0.997735.
    const TimeConstant& factor = c.pow ? static_cast<TimeConstant&>(percent) : exponential;
    EXPECT_NEAR(factor.coefficient, c.expected, 1e-6) << c.ms << " ms at " << c.rate;
  }
}

// A time or a rate below 0, or NaN, gives the factor of 0 ms, 0: the
// formulas would give factors above 1 (1.023 for -1 ms at 44100 Hz) that
// make the smoothing run away, or NaN.
TEST(TimeConstant, TimesAndRatesBelowZeroOrNanGiveTheFactorOfZero) {
  const float cases[][2] = {{-1.0f, 44100.0f}, {-100.0f, 48000.0f}, {NAN, 44100.0f}, {10.0f, -44100.0f},
                            {10.0f, NAN},      {0.0f, 44100.0f},    {-INFINITY, 44100.0f}};
  for (const auto& c : cases) {
    TimeConstant exponential(c[0], c[1]);
    PowTimeConstant percent(c[0], c[1]);
    // Exact equality holds because the product is replaced by 0 unless it is above 0, which NaN
    // never is, and exp(-infinity) and 0.01^infinity are both exactly 0.
    EXPECT_EQ(exponential.coefficient, 0.0f) << c[0] << " ms at " << c[1];
    EXPECT_EQ(percent.coefficient, 0.0f) << c[0] << " ms at " << c[1];
  }
  TimeConstant endless(INFINITY, 44100.0f);
  EXPECT_EQ(endless.coefficient, 1.0f) << "an endless time holds";
}

TEST(TimeConstant, PowFormLeavesOnePercentAfterItsTime) {
  PowTimeConstant factor(5.0f, 48000.0f);
  // 5 ms at 48000 Hz is 240 samples, hence the power. It also magnifies the float rounding of the
  // factor, so the tolerance is wider than for a single factor.
  EXPECT_NEAR(std::pow(double(factor.coefficient), 240.0), 0.01, 1e-5);
  TimeConstant exponential(5.0f, 48000.0f);
  EXPECT_NEAR(std::pow(double(exponential.coefficient), 240.0), std::exp(-1.0), 1e-5);
}

TEST(TimeConstant, RateChangeRecomputesThroughTheVirtualForm) {
  PowTimeConstant factor(1.0f, 44100.0f);
  TimeConstant& base = factor;
  // Called through the base on purpose: the base's own formula would give exp(-1000 / 48000),
  // about 0.979, instead of 0.908518.
  base.SetSampleRate(48000.0f);
  EXPECT_EQ(base.GetSampleRate(), 48000.0f);
  EXPECT_NEAR(factor.coefficient, 0.908518, 1e-6);
}

TEST(AttackRelease, SettersRecomputeTheirOwnFactor) {
  AttackRelease timing(10.0f, 100.0f, 44100.0f);
  const float release = timing.release.coefficient;
  timing.SetAttack(1.0f);
  EXPECT_EQ(timing.GetAttack(), 1.0f);
  EXPECT_NEAR(timing.attack.coefficient, std::exp(-1000.0 / 44100.0), 1e-7);
  EXPECT_EQ(timing.release.coefficient, release);

  timing.SetRelease(50.0f);
  EXPECT_EQ(timing.GetRelease(), 50.0f);
  EXPECT_NEAR(timing.release.coefficient, std::exp(-1000.0 / (50.0 * 44100.0)), 1e-7);

  timing.SetSampleRate(32000.0f);
  EXPECT_EQ(timing.GetSampleRate(), 32000.0f);
  // The new rate has to reach both constants, while the attack keeps its 1 ms.
  EXPECT_EQ(timing.release.GetSampleRate(), 32000.0f);
  EXPECT_NEAR(timing.attack.coefficient, std::exp(-1000.0 / 32000.0), 1e-7);
}

}  // namespace
