// Peak magnitudes of stored responses, and the level scale the renderer's
// fold gains were tuned for. "About x" is read as within 15 % of x.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace table_test {

inline float PeakOf(const float* values, int32_t count) {
  float peak = 0.0f;
  for (int32_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(values[i]));
  return peak;
}

struct Range {
  double low, high;
};

inline constexpr Range About(double x) { return {x * 0.85, x * 1.15}; }

}  // namespace table_test
