#include "effectlib/kzorvosurr/modules/split_complex_kernels.h"

#include <xmmintrin.h>

// Every kernel body is written once over a value type: four elements per step
// as SSE vectors, then the rest one by one as floats. Both run the same
// single-precision operations in the same order, so the results do not
// depend on where an element falls. d shares no array with x or y, so a
// step may load its four elements before storing any.

namespace {

struct Lanes {
  __m128 v;
};

inline Lanes operator*(Lanes a, Lanes b) { return {_mm_mul_ps(a.v, b.v)}; }
inline Lanes operator+(Lanes a, Lanes b) { return {_mm_add_ps(a.v, b.v)}; }
inline Lanes operator-(Lanes a, Lanes b) { return {_mm_sub_ps(a.v, b.v)}; }
inline Lanes operator-(Lanes a) { return {_mm_xor_ps(a.v, _mm_set1_ps(-0.0f))}; }

template <typename T>
T Load(const float* p);
template <>
inline float Load<float>(const float* p) {
  return *p;
}
template <>
inline Lanes Load<Lanes>(const float* p) {
  return {_mm_loadu_ps(p)};
}

// The values at p, p - 1, ..., in ascending element order of the caller.
template <typename T>
T LoadReversed(const float* p);
template <>
inline float LoadReversed<float>(const float* p) {
  return *p;
}
template <>
inline Lanes LoadReversed<Lanes>(const float* p) {
  const __m128 v = _mm_loadu_ps(p - 3);
  return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3))};
}

inline void Store(float* p, float v) { *p = v; }
inline void Store(float* p, Lanes v) { _mm_storeu_ps(p, v.v); }

constexpr int32_t kLanes = 4;

// Runs body<Lanes> on groups of four elements and body<float> on the rest.
template <typename Body>
void ForEachElement(int32_t n, Body body) {
  int32_t i = 0;
  for (; i + kLanes <= n; i += kLanes) body.template operator()<Lanes>(i);
  for (; i < n; ++i) body.template operator()<float>(i);
}

// The six arrays of one call, read from the buffer records once: the stores
// of a step may alias anything as far as the compiler knows, so arrays read
// through the records would be fetched again at every step.
struct Arrays {
  Arrays(SplitComplexBuffer& d, const SplitComplexBuffer& x, const SplitComplexBuffer& y)
      : dRe(d.re), dIm(d.im), xRe(x.re), xIm(x.im), yRe(y.re), yIm(y.im) {}
  float* dRe;
  float* dIm;
  const float* xRe;
  const float* xIm;
  const float* yRe;
  const float* yIm;
};

}  // namespace

void ComplexMul(SplitComplexBuffer& d, const SplitComplexBuffer& x, const SplitComplexBuffer& y,
                int32_t n) {
  const Arrays a(d, x, y);
  ForEachElement(n, [a]<typename T>(int32_t i) {
    const T xr = Load<T>(a.xRe + i), xi = Load<T>(a.xIm + i);
    const T yr = Load<T>(a.yRe + i), yi = Load<T>(a.yIm + i);
    Store(a.dRe + i, yr * xr - yi * xi);
    Store(a.dIm + i, yr * xi + xr * yi);
  });
}

void ComplexMulConj(SplitComplexBuffer& d, const SplitComplexBuffer& x,
                    const SplitComplexBuffer& y, int32_t n) {
  const Arrays a(d, x, y);
  ForEachElement(n, [a]<typename T>(int32_t i) {
    const T xr = Load<T>(a.xRe + i), xi = Load<T>(a.xIm + i);
    const T yr = Load<T>(a.yRe + i), yi = Load<T>(a.yIm + i);
    Store(a.dRe + i, yr * xr + yi * xi);
    Store(a.dIm + i, xr * yi - yr * xi);
  });
}

void ComplexMac(SplitComplexBuffer& d, const SplitComplexBuffer& x, const SplitComplexBuffer& y,
                int32_t n) {
  const Arrays a(d, x, y);
  ForEachElement(n, [a]<typename T>(int32_t i) {
    const T xr = Load<T>(a.xRe + i), xi = Load<T>(a.xIm + i);
    const T yr = Load<T>(a.yRe + i), yi = Load<T>(a.yIm + i);
    Store(a.dRe + i, (yr * xr - yi * xi) + Load<T>(a.dRe + i));
    Store(a.dIm + i, (yr * xi + xr * yi) + Load<T>(a.dIm + i));
  });
}

void ComplexMacConjReversed(SplitComplexBuffer& d, const SplitComplexBuffer& x,
                            const SplitComplexBuffer& y, int32_t n) {
  const Arrays a(d, x, y);
  const int32_t last = d.n - 1;
  ForEachElement(n, [a, last]<typename T>(int32_t i) {
    const int32_t m = last - i;
    const T xr = Load<T>(a.xRe + i), xi = Load<T>(a.xIm + i);
    const T yr = LoadReversed<T>(a.yRe + m), yi = LoadReversed<T>(a.yIm + m);
    Store(a.dRe + i, (xr * yr + xi * yi) + Load<T>(a.dRe + i));
    Store(a.dIm + i, (xi * yr - xr * yi) + Load<T>(a.dIm + i));
  });
}

void ComplexMacConjProductReversed(SplitComplexBuffer& d, const SplitComplexBuffer& x,
                                   const SplitComplexBuffer& y, int32_t n) {
  const Arrays a(d, x, y);
  const int32_t last = d.n - 1;
  ForEachElement(n, [a, last]<typename T>(int32_t i) {
    const int32_t m = last - i;
    const T xr = Load<T>(a.xRe + i), xi = Load<T>(a.xIm + i);
    const T yr = LoadReversed<T>(a.yRe + m), yi = LoadReversed<T>(a.yIm + m);
    Store(a.dRe + i, (xr * yr - xi * yi) + Load<T>(a.dRe + i));
    Store(a.dIm + i, (-(xi * yr) - xr * yi) + Load<T>(a.dIm + i));
  });
}
