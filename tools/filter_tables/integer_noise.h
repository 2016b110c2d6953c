// Noise for the tables' late parts from integer arithmetic alone: a 64-bit
// linear congruential generator (state x 6364136223846793005 +
// 1442695040888963407, modulo 2^64), whose top 24 bits are one uniform
// sample. Only integer multiply and add are involved, so every platform
// produces the same sequence bit for bit from the same seed.
#pragma once

#include <cstdint>

class IntegerNoise {
 public:
  explicit IntegerNoise(uint64_t seed) : state_(seed) {}

  // Uniform in [-2^23, 2^23).
  int32_t NextUniform() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<int32_t>(state_ >> 40) - (1 << 23);
  }

  // Approximately Gaussian with unit variance: the sum of four uniform
  // samples (exact in integers), scaled once. Bounded by 2 sqrt 3.
  double Next() {
    int64_t sum = 0;
    for (int i = 0; i < 4; ++i) sum += NextUniform();
    // A uniform sample of [-2^23, 2^23) has variance 2^46 / 3.
    constexpr double kScale = 1.0 / 9686330.173852496;  // 1 / sqrt(4 x 2^46 / 3)
    return static_cast<double>(sum) * kScale;
  }

 private:
  uint64_t state_;
};
