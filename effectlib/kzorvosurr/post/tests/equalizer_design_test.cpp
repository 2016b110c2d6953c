#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "effectlib/kzorvosurr/post/equalizer_design.h"

namespace {

// The band's second coefficient is stepped inside the unit circle at once,
// however far beyond the edge |c1| < 1 + a it starts: a bandwidth wider than
// the settings' limit puts a near -1 and c1 up to 2 away, where a search one
// float at a time takes about 10^9 steps per design.
TEST(EqualizerDesign, SecondCoefficientStepsInsideAtOnce) {
  std::vector<float> as = {-1.0f, -0.999f, -0.5f, 0.0f, 0x1p-149f, 0.5f, 0.999f, std::nextafter(1.0f, 0.0f), 1.0f};
  for (int32_t k = 1; k <= 126; k += 5) as.push_back(-1.0f + std::ldexp(1.0f, -k));
  as.push_back(std::nextafter(-1.0f, 0.0f));
  for (float a : as) {
    const double edge = 1.0 + double(a);
    for (float c1 : {2.0f, -2.0f, 1.999f, 1.0f + a, -(1.0f + a), std::nextafter(1.0f + a, 0.0f), 0.25f, 0.0f}) {
      const float got = StableSecondCoefficient(c1, a);
      if (std::fabs(double(c1)) < edge) {
        EXPECT_EQ(got, c1) << "a " << a << ", c1 " << c1 << ": inside already";
        continue;
      }
      if (edge <= 0.0) {
        EXPECT_EQ(got, 0.0f) << "a " << a << ", c1 " << c1 << ": no float lies inside";
        continue;
      }
      EXPECT_LT(std::fabs(double(got)), edge) << "a " << a << ", c1 " << c1;
      EXPECT_EQ(std::signbit(got), std::signbit(c1)) << "a " << a << ", c1 " << c1;
      // The least step: the next float outwards is on the edge or beyond.
      EXPECT_GE(double(std::nextafter(std::fabs(got), 4.0f)), edge) << "a " << a << ", c1 " << c1;
    }
  }
}

}  // namespace
