// The vocabulary that the spectrum kernels and the channel folds are written
// in: Lanes, four floats of an SSE register, and Single, one float, with the
// same operations, so that one body written over the type runs four elements
// a step and the rest one by one with the same bits. SSE2 at most: the code
// is built for the x86-64 baseline.
//
// Sums and products keep their operands in the order written. The compiler
// takes both operations as commutative and may swap the operands of an
// intrinsic or of a float expression as it allocates registers; the value
// cannot change, but where both operands are NaN the processor returns the
// first one (quieted), so the order decides which NaN comes out. Fixed here,
// it is the same in every loop and every kernel, fused or not.
#pragma once

#include <emmintrin.h>

#include <cstdint>

struct Lanes {
  __m128 v;
};

struct Single {
  float v;
};

inline Lanes operator+(Lanes a, Lanes b) {
  asm("addps %1, %0" : "+x"(a.v) : "x"(b.v));
  return a;
}
inline Lanes operator*(Lanes a, Lanes b) {
  asm("mulps %1, %0" : "+x"(a.v) : "x"(b.v));
  return a;
}
inline Lanes operator-(Lanes a, Lanes b) { return {_mm_sub_ps(a.v, b.v)}; }
inline Lanes operator-(Lanes a) { return {_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))}; }

inline Single operator+(Single a, Single b) {
  asm("addss %1, %0" : "+x"(a.v) : "x"(b.v));
  return a;
}
inline Single operator*(Single a, Single b) {
  asm("mulss %1, %0" : "+x"(a.v) : "x"(b.v));
  return a;
}
inline Single operator-(Single a, Single b) { return {a.v - b.v}; }
inline Single operator-(Single a) { return {-a.v}; }

// Loads and stores at any float alignment, and a constant in every lane.
template <typename T>
T Load(const float* p);
template <>
inline Single Load<Single>(const float* p) {
  return {*p};
}
template <>
inline Lanes Load<Lanes>(const float* p) {
  return {_mm_loadu_ps(p)};
}

inline void Store(float* p, Single v) { *p = v.v; }
inline void Store(float* p, Lanes v) { _mm_storeu_ps(p, v.v); }

template <typename T>
T Splat(float c);
template <>
inline Single Splat<Single>(float c) {
  return {c};
}
template <>
inline Lanes Splat<Lanes>(float c) {
  return {_mm_set1_ps(c)};
}

// Interleaved pairs a0, b0, a1, b1, ... at p, split into a and b, and put
// back; for Lanes, four pairs.
template <typename T>
void LoadPairs(const float* p, T& a, T& b);
template <>
inline void LoadPairs<Single>(const float* p, Single& a, Single& b) {
  a.v = p[0];
  b.v = p[1];
}
template <>
inline void LoadPairs<Lanes>(const float* p, Lanes& a, Lanes& b) {
  const __m128 low = _mm_loadu_ps(p), high = _mm_loadu_ps(p + 4);
  a.v = _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
  b.v = _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1));
}

inline void StorePairs(float* p, Single a, Single b) {
  p[0] = a.v;
  p[1] = b.v;
}
inline void StorePairs(float* p, Lanes a, Lanes b) {
  _mm_storeu_ps(p, _mm_unpacklo_ps(a.v, b.v));
  _mm_storeu_ps(p + 4, _mm_unpackhi_ps(a.v, b.v));
}

inline constexpr int32_t LaneCount = 4;

// Runs body<Lanes>(i) on groups of four of the elements 0 .. n-1 and
// body<Single>(i) on the rest.
template <typename Body>
void ForEachElement(int32_t n, Body body) {
  int32_t i = 0;
  for (; i + LaneCount <= n; i += LaneCount) body.template operator()<Lanes>(i);
  for (; i < n; ++i) body.template operator()<Single>(i);
}

// a[i], b[i] = a[i] + b[i], a[i] - b[i] for i = 0 .. n-1: the butterfly
// between a sum and a difference path. a and b are separate arrays.
inline void SumAndDifference(float* a, float* b, int32_t n) {
  ForEachElement(n, [=]<typename T>(int32_t i) {
    const T x = Load<T>(a + i), y = Load<T>(b + i);
    Store(a + i, x + y);
    Store(b + i, x - y);
  });
}
