// The table steps that every column's plan builders share: the quarter-wave
// lookup of one twiddle, the computed sine table, and the BitReversePairTable
// walk. Templates over the column, so that each column's object has its own
// copy of the code.
#pragma once

#include <cmath>
#include <cstdint>

#include "dsp/core/fft_align.h"

namespace {

// 2 pi as the plan tables have always used it.
inline constexpr double kTwoPi = 6.283185307179586;

struct Twiddle {
  float re;  // cos
  float im;  // -sin
};

// (cos, -sin) of the angle 2 pi a / n, 0 <= a < n, read by quadrant from a
// quarter-wave table whose stride for n is `stride`; negation is 0 - x, so a
// zero entry stays +0.
inline Twiddle TwiddleAt(const float* sine, int64_t stride, int64_t n, int64_t a) {
  const int64_t q = n / 4;
  if (a <= q) return {sine[(q - a) * stride], 0.0f - sine[a * stride]};
  if (a <= n / 2) return {0.0f - sine[(a - q) * stride], 0.0f - sine[(n / 2 - a) * stride]};
  if (a <= 3 * q) return {0.0f - sine[(3 * q - a) * stride], sine[(a - n / 2) * stride]};
  return {sine[(a - 3 * q) * stride], sine[(n - a) * stride]};
}

// The quarter wave of 2^order points computed in double: sines up to N/8,
// cosines of the complement beyond, the last entry cos 0 = 1. Returns the
// first 32-byte boundary at or after its N/4 + 1 entries.
template <typename Column>
float* ComputeSineTable(int32_t order, float* destination) {
  const int64_t n = int64_t{1} << order;
  const int64_t q = n / 4;
  const double x = kTwoPi / static_cast<double>(n);
  for (int64_t k = 0; k <= n / 8; ++k) {
    destination[k] = static_cast<float>(std::sin(static_cast<double>(k) * x));
  }
  for (int64_t k = n / 8 + 1; k <= q; ++k) {
    destination[k] = static_cast<float>(std::cos(static_cast<double>(q - k) * x));
  }
  return AlignedEnd<float>(destination, 4 * (q + 1));
}

// The BitReversePairTable of 2^order points (order >= 2): M = N/4 + 1
// entries, the pairs 4k, 4r(k) with k < r(k), a 0 for group 0, the
// self-reversed 4k stored from the back, and a final 0. Orders 0 and 1 write
// nothing and return the destination.
template <typename Column>
int32_t* BitReversePairsOf(int32_t order, int32_t* destination) {
  if (order < 2) return destination;
  const int32_t groups = int32_t{1} << (order - 2);
  int32_t front = 0;
  int32_t back = groups - 1;
  int32_t reversed = 0;
  for (int32_t k = 1; k < groups; ++k) {
    int32_t bit = groups >> 1;
    while ((reversed & bit) != 0) {
      reversed ^= bit;
      bit >>= 1;
    }
    reversed |= bit;
    if (k < reversed) {
      destination[front++] = 4 * k;
      destination[front++] = 4 * reversed;
    } else if (k == reversed) {
      destination[back--] = 4 * k;
    }
  }
  destination[front] = 0;
  destination[groups] = 0;
  return AlignedEnd<int32_t>(destination, 4 * (int64_t{groups} + 1));
}

}  // namespace
