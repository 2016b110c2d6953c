// Floats by their bits, for tests that compare results bit for bit, and
// values of every kind that the arithmetic treats apart.
#pragma once

#include <cstdint>
#include <cstring>
#include <random>

namespace float_bits {

inline uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

inline float FromBits(uint32_t b) {
  float f;
  std::memcpy(&f, &b, sizeof f);
  return f;
}

// About one value in `oneIn` is special: a subnormal or signed zero, an
// infinity, or a NaN with its own payload and sign, quiet or signalling. The
// others are ordinary values of either sign from 2^-27 to 2^23.
inline float AnyFloat(std::mt19937& generator, uint32_t oneIn) {
  const uint32_t bits = static_cast<uint32_t>(generator());
  const uint32_t sign = bits & 0x80000000u, mantissa = bits & 0x007fffffu;
  if (generator() % oneIn == 0) {
    switch (generator() % 3) {
      case 0: return FromBits(sign | (mantissa >> (generator() % 24)));
      case 1: return FromBits(sign | 0x7f800000u);
      default: return FromBits(sign | 0x7f800000u | mantissa | 1u);
    }
  }
  return FromBits(sign | (uint32_t(100 + generator() % 50) << 23) | mantissa);
}

}  // namespace float_bits
