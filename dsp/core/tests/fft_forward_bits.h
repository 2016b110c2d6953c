// The bit-for-bit check of column 0's ComplexFftForward against the scalar
// model: the kinds of input it is fed and the array layouts it is called
// with, for the regular and the large-order tests.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "dsp/core/fft_plan_record.h"

namespace fft_forward_bits {

enum class Kind {
  kOrdinary,      // uniform in [-1, 1)
  kWideRange,     // random exponents from the subnormals to 2^43: every rounding case
  kSignedZeros,   // +0 and -0 but one small integer: exact results, signs of zero
  kSubnormal,     // subnormals and zeros, the results partly subnormal
  kNearOverflow,  // sums overflow in the last passes: finite, inf and NaN outputs
  kOneInfinity,   // ordinary values and one infinity: ±inf and NaN outputs
  kAnyBits,       // random bit patterns: NaNs of every payload (all-NaN results
                  // from a few hundred points on), infinities, subnormals
};
inline constexpr Kind kKinds[] = {Kind::kOrdinary,  Kind::kWideRange,    Kind::kSignedZeros,
                                  Kind::kSubnormal, Kind::kNearOverflow, Kind::kOneInfinity,
                                  Kind::kAnyBits};

// Where the destination arrays lie: each apart from its source or the
// source itself, at a byte offset from a 64-byte boundary.
struct Layout {
  int32_t index;
  bool reInPlace;
  bool imInPlace;
  int32_t srcOffset;
  int32_t dstOffset;
};
inline constexpr Layout kLayouts[] = {
    {0, false, false, 0, 0}, {1, false, false, 4, 12}, {2, true, true, 0, 0},
    {3, true, true, 8, 8},   {4, true, false, 4, 0},   {5, false, true, 0, 8},
};

std::string Describe(Kind kind, int32_t input, int32_t scaled, Layout layout);

// One input of the kind into the arrays, the transform of it by
// column0::ComplexFftForward in the layout, and the gtest failures for any
// output float whose bits differ from the model's (NaN payloads aside), for
// guards overwritten and for a source that the call changed.
void Check(const FftPlanRecord* plan, int64_t n, Kind kind, Layout layout, std::mt19937& random);

}  // namespace fft_forward_bits
