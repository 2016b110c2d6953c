// The constant vectors of the four-lane kernels, one copy per column (each
// instantiation is its own data). r is 0x3f3504f4, one unit in the last
// place above the float nearest sqrt(1/2) (0x3f3504f3, which the column-0
// scalar kernels use); it only moves rounding.
#pragma once

#include <bit>
#include <cstdint>

template <typename Column>
struct SimdFftConstants {
  static constexpr float r = std::bit_cast<float>(0x3f3504f4u);
  static constexpr float z = 0.0f;
  static constexpr float nz = -0.0f;
  // W8^k for k = 0..3, real and imaginary parts (the 8-point case).
  alignas(16) static constexpr float W8Re[4] = {1.0f, r, 0.0f, -r};
  alignas(16) static constexpr float W8Im[4] = {0.0f, -r, -1.0f, -r};
  // The radix-8 stages' rotation by W8 and W8^3.
  alignas(16) static constexpr float PlusR[4] = {r, r, r, r};
  alignas(16) static constexpr float MinusR[4] = {-r, -r, -r, -r};
  // Sign flips, applied by exclusive-or to the marked lanes.
  alignas(16) static constexpr float SignLane2[4] = {z, z, nz, z};
  alignas(16) static constexpr float SignLane3[4] = {z, z, z, nz};
  alignas(16) static constexpr float SignLanes02[4] = {nz, z, nz, z};
};
