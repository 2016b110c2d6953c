// Sample types of the IIR kernels and the conversions between a sample and
// the state's precision: inputs convert exactly; integer outputs are scaled
// by 2^-scaleExponent, saturated and rounded in the current rounding mode.
#pragma once

#include <pmmintrin.h>

#include <bit>
#include <cstdint>
#include <type_traits>

#include "dsp/iir/iir_kernel_constants.h"
#include "dsp/iir/iir_lanes.h"

namespace {

template <typename T>
struct Complex {
  T re;
  T im;
};

// A sample type: its part (int16, int32, float, double) and whether a
// sample is two parts, real first.
template <typename P, bool IsComplex>
struct SampleType {
  using Part = P;
  static constexpr int32_t kParts = IsComplex ? 2 : 1;
};

using S16 = SampleType<int16_t, false>;
using S32 = SampleType<int32_t, false>;
using F32 = SampleType<float, false>;
using F64 = SampleType<double, false>;
using CS16 = SampleType<int16_t, true>;
using CS32 = SampleType<int32_t, true>;
using CF32 = SampleType<float, true>;
using CF64 = SampleType<double, true>;

// A state value (float, double or a complex of them) as parts.
template <typename V>
struct ValueParts {
  using Part = V;
  static constexpr int32_t kParts = 1;
  static Part Get(const V& v, int32_t) { return v; }
  static void Set(V& v, int32_t, Part p) { v = p; }
};

template <typename T>
struct ValueParts<Complex<T>> {
  using Part = T;
  static constexpr int32_t kParts = 2;
  static Part Get(const Complex<T>& v, int32_t i) { return i == 0 ? v.re : v.im; }
  static void Set(Complex<T>& v, int32_t i, Part p) { (i == 0 ? v.re : v.im) = p; }
};

// 2^-e as the float with bit pattern 0x3F800000 - (e << 23), exact for e in
// -127..126.
inline float FloatScale(int32_t scaleExponent) {
  return std::bit_cast<float>(0x3F800000u - (static_cast<uint32_t>(scaleExponent) << 23));
}

// 2^-e from the bit pattern of the constant 1.0, exact whenever 2^-e is a
// normal double.
inline double DoubleScale(int32_t scaleExponent, const IirKernelConstantBlock& k) {
  const uint64_t shift = static_cast<uint64_t>(static_cast<int64_t>(scaleExponent)) << 52;
  return std::bit_cast<double>(std::bit_cast<uint64_t>(k.scaleBase[0]) - shift);
}

// Saturation by comparison before the conversion, so that no value outside
// the integer range ever reaches it: clamping to integer limits and rounding
// commute. A NaN takes the lower limit in single precision and the upper
// limit in double precision.
inline int32_t RoundSaturated(float v, float lower, float upper) {
  const float clamped = v > lower ? (v < upper ? v : upper) : lower;
  return _mm_cvtss_si32(_mm_set_ss(clamped));
}

inline int32_t RoundSaturated(double v, double lower, double upper) {
  const double clamped = v < upper ? (v > lower ? v : lower) : upper;
  return _mm_cvtsd_si32(_mm_set_sd(clamped));
}

// How a state part of type In becomes a sample part of type Out.
template <typename Out, typename In>
struct OutputConversion {
  In factor = 1;
  In lower = 0;
  In upper = 0;

  OutputConversion(int32_t scaleExponent, const IirKernelConstantBlock& k) {
    if constexpr (std::is_integral_v<Out> && std::is_same_v<In, float>) {
      static_assert(std::is_same_v<Out, int16_t>);
      factor = FloatScale(scaleExponent);
      lower = static_cast<float>(k.s16Limits64[0]);
      upper = static_cast<float>(k.s16Limits64[1]);
    } else if constexpr (std::is_integral_v<Out>) {
      factor = DoubleScale(scaleExponent, k);
      const bool wide = std::is_same_v<Out, int32_t>;
      lower = wide ? k.s32Lower[0] : k.s16Lower[0];
      upper = wide ? k.s32Upper[0] : k.s16Upper[0];
    } else {
      (void)scaleExponent;
      (void)k;
    }
  }

  // Floating outputs are stored as computed, or rounded to float in the
  // current rounding mode.
  Out operator()(In v) const {
    if constexpr (std::is_integral_v<Out>) {
      return static_cast<Out>(RoundSaturated(v * factor, lower, upper));
    } else {
      return static_cast<Out>(v);
    }
  }
};

template <typename Value, typename Sample>
inline Value LoadSample(const typename Sample::Part* src) {
  using Parts = ValueParts<Value>;
  static_assert(Parts::kParts == Sample::kParts);
  Value v{};
  for (int32_t i = 0; i < Parts::kParts; ++i) {
    Parts::Set(v, i, static_cast<typename Parts::Part>(LoadValue(src + i)));
  }
  return v;
}

template <typename Sample, typename Value>
inline void StoreSample(
    typename Sample::Part* dst, const Value& v,
    const OutputConversion<typename Sample::Part, typename ValueParts<Value>::Part>& convert) {
  using Parts = ValueParts<Value>;
  for (int32_t i = 0; i < Parts::kParts; ++i) StoreValue(dst + i, convert(Parts::Get(v, i)));
}

template <typename Value>
inline void StoreStateValue(typename ValueParts<Value>::Part* out, const Value& v) {
  using Parts = ValueParts<Value>;
  for (int32_t i = 0; i < Parts::kParts; ++i) StoreValue(out + i, Parts::Get(v, i));
}

}  // namespace
