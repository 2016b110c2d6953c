// The small vocabulary of four-float and two-double operations that the IIR
// kernels of columns 1 to 3 are written in. Included only by those columns'
// files; sample arrays may have any alignment, so every access to them goes
// through these loads and stores.
#pragma once

#include <pmmintrin.h>

#include <cstdint>
#include <cstring>

#include "dsp/core/byte_access.h"
#include "dsp/core/float_access.h"

namespace {

// Typed forms of the byte routines' unaligned access.
template <typename T>
inline T LoadValue(const T* p) {
  return LoadAs<T>(reinterpret_cast<const uint8_t*>(p));
}

template <typename T>
inline void StoreValue(T* p, T v) {
  StoreAs(reinterpret_cast<uint8_t*>(p), v);
}

inline __m128 Load4(const float* p) { return _mm_loadu_ps(p); }
inline void Store4(float* p, __m128 v) { _mm_storeu_ps(p, v); }

// Four int16 values converted exactly to float.
inline __m128 Load4(const int16_t* p) {
  int64_t bits;
  std::memcpy(&bits, p, sizeof bits);
  const __m128i v = _mm_cvtsi64_si128(bits);
  return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16));
}

inline float Load1(const float* p) { return LoadF32(p); }
inline float Load1(const int16_t* p) { return static_cast<float>(LoadValue(p)); }

// Two floats (one complex value) in lanes 0 and 1, zeros above.
inline __m128 LoadPair(const float* p) {
  double bits;
  std::memcpy(&bits, p, sizeof bits);
  return _mm_castpd_ps(_mm_set_sd(bits));
}

inline __m128 LoadPair(const int16_t* p) {
  int32_t bits;
  std::memcpy(&bits, p, sizeof bits);
  const __m128i v = _mm_cvtsi32_si128(bits);
  return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16));
}

inline void StorePair(float* p, __m128 v) {
  const double bits = _mm_cvtsd_f64(_mm_castps_pd(v));
  std::memcpy(p, &bits, sizeof bits);
}

template <int Lane>
inline __m128 Broadcast(__m128 v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(Lane, Lane, Lane, Lane));
}

template <int Lane>
inline float LaneOf(__m128 v) {
  return _mm_cvtss_f32(Broadcast<Lane>(v));
}

// (v1, v0, v3, v2): the real and imaginary parts of each complex pair
// exchanged.
inline __m128 SwapParts(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)); }

inline __m128 LoadMask(const int32_t (&mask)[4]) {
  return _mm_castsi128_ps(_mm_load_si128(reinterpret_cast<const __m128i*>(mask)));
}

// The lane operations of one element type, so that one body serves the
// float and the double state.
template <typename T>
struct Lanes;

template <>
struct Lanes<float> {
  using Vector = __m128;
  static constexpr int32_t kWidth = 4;
  static Vector Load(const float* p) { return _mm_loadu_ps(p); }
  static void Store(float* p, Vector v) { _mm_storeu_ps(p, v); }
  static Vector Set1(float v) { return _mm_set1_ps(v); }
  static Vector Add(Vector a, Vector b) { return _mm_add_ps(a, b); }
  static Vector Sub(Vector a, Vector b) { return _mm_sub_ps(a, b); }
  static Vector Mul(Vector a, Vector b) { return _mm_mul_ps(a, b); }
};

template <>
struct Lanes<double> {
  using Vector = __m128d;
  static constexpr int32_t kWidth = 2;
  static Vector Load(const double* p) { return _mm_loadu_pd(p); }
  static void Store(double* p, Vector v) { _mm_storeu_pd(p, v); }
  static Vector Set1(double v) { return _mm_set1_pd(v); }
  static Vector Add(Vector a, Vector b) { return _mm_add_pd(a, b); }
  static Vector Sub(Vector a, Vector b) { return _mm_sub_pd(a, b); }
  static Vector Mul(Vector a, Vector b) { return _mm_mul_pd(a, b); }
};

}  // namespace
