// The one-sample filter steps of columns 1 to 3: each advances a record's
// delay line by one sample in the state's precision and returns the output.
// The sample-type kernels and the float kernels wrap these. Every step reads
// only coefficients, delayLine, order, sectionCount and stepTable, whose
// arrays have the element type of the state.
//
// Order N (transposed direct form II): y = b0 x + d0, then for k rising
// d_k = (b_(k+1) x - a_(k+1) y) + d_(k+1), cell N reading as 0; N = 0 is
// y = b0 x with the delay line untouched.
// Biquad cascade: per section y = b0 x + d0, d0 = b1 x - a1 y + d1,
// d1 = b2 x - a2 y; y feeds the next section. At least one section runs.
#pragma once

#include <pmmintrin.h>

#include <cstdint>

#include "dsp/iir/iir_kernel_constants.h"
#include "dsp/iir/iir_lanes.h"
#include "dsp/iir/iir_sample_conversion.h"
#include "dsp/iir/iir_state.h"

namespace {

template <typename T>
inline Complex<T> LoadComplex(const T* p) {
  return {LoadValue(p), LoadValue(p + 1)};
}

template <typename T>
inline void StoreComplex(T* p, Complex<T> v) {
  StoreValue(p, v.re);
  StoreValue(p + 1, v.im);
}

template <typename T>
inline Complex<T> operator*(Complex<T> a, Complex<T> b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
template <typename T>
inline Complex<T> operator+(Complex<T> a, Complex<T> b) {
  return {a.re + b.re, a.im + b.im};
}
template <typename T>
inline Complex<T> operator-(Complex<T> a, Complex<T> b) {
  return {a.re - b.re, a.im - b.im};
}

// ---- Real order N: float state four cells per step, double state two ------

// Every step takes the dispatch column as its first template argument, so
// that each column's kernels are functions of their own.
template <typename Column, typename T>
struct RealOrderN {
  using Value = T;

  static T Step(IirState* state, T x) {
    using L = Lanes<T>;
    const int32_t n = state->order;
    const T* b = reinterpret_cast<const T*>(state->coefficients);
    const T* a = b + n;
    T* d = reinterpret_cast<T*>(state->delayLine);
    if (n == 0) return x * b[0];
    const T y = b[0] * x + d[0];
    const typename L::Vector vx = L::Set1(x), vy = L::Set1(y);
    int32_t k = 0;
    // Each group reads cells k+1.. before writing cells k.., so rising order
    // is safe.
    for (; k + L::kWidth <= n; k += L::kWidth) {
      const auto bx = L::Mul(L::Load(b + k + 1), vx);
      const auto ay = L::Mul(L::Load(a + k + 1), vy);
      L::Store(d + k, L::Add(L::Sub(bx, ay), L::Load(d + k + 1)));
    }
    for (; k < n; ++k) d[k] = (b[k + 1] * x - a[k + 1] * y) + d[k + 1];
    return y;
  }
};

// ---- Complex order N, float state -----------------------------------------

// Below order 4 from the complex coefficients, from order 4 on from the
// complex-float order-N rows (iir_sample_kernels.h); two complex cells per
// step.
template <typename Column>
struct ComplexFloatOrderN {
  using Value = Complex<float>;
  static constexpr int32_t kTableFromOrder = 4;

  static Value Step(IirState* state, Value x) {
    return state->order < kTableFromOrder ? FromCoefficients(state, x) : FromTable(state, x);
  }

  static Value FromCoefficients(IirState* state, Value x) {
    const int32_t n = state->order;
    const float* c = state->coefficients;
    float* d = state->delayLine;
    const auto b = [c](int32_t k) { return LoadComplex(c + 2 * k); };
    const auto a = [c, n](int32_t k) { return LoadComplex(c + 2 * (n + k)); };
    if (n == 0) return b(0) * x;
    const Value y = b(0) * x + LoadComplex(d);
    for (int32_t k = 0; k < n; ++k) {
      StoreComplex(d + 2 * k, (b(k + 1) * x - a(k + 1) * y) + LoadComplex(d + 2 * (k + 1)));
    }
    return y;
  }

  static Value FromTable(IirState* state, Value x) {
    const int32_t n = state->order;
    const float* table = state->stepTable;
    float* d = state->delayLine;
    const __m128 head = _mm_mul_ps(_mm_load_ps(table), _mm_setr_ps(x.re, x.im, x.im, x.re));
    const __m128 y = _mm_add_ps(_mm_add_ps(head, _mm_movehl_ps(head, head)), LoadPair(d));
    const __m128 xDirect = _mm_setr_ps(x.re, x.im, x.re, x.im);
    const __m128 xSwapped = SwapParts(xDirect);
    const __m128 yRe = Broadcast<0>(y), yIm = Broadcast<1>(y);
    for (int32_t k = 1; k <= n; k += 2) {
      const float* r = table + 4 + 8 * int64_t{k - 1};
      const __m128 bx =
          _mm_add_ps(_mm_mul_ps(_mm_load_ps(r), xDirect), _mm_mul_ps(_mm_load_ps(r + 4), xSwapped));
      const __m128 v = _mm_add_ps(_mm_add_ps(bx, _mm_mul_ps(_mm_load_ps(r + 8), yRe)),
                                  _mm_mul_ps(_mm_load_ps(r + 12), yIm));
      float* cells = d + 2 * int64_t{k - 1};
      if (k < n) {
        _mm_store_ps(cells, _mm_add_ps(v, Load4(d + 2 * int64_t{k})));
      } else {
        StorePair(cells, v);  // the last cell of an odd order: no older cell
      }
    }
    return {LaneOf<0>(y), LaneOf<1>(y)};
  }
};

// ---- Complex order N, double state ----------------------------------------

// c z from the two rows P, Q of a complex-double coefficient
// (iir_sample_kernels.h): (P0 z.re - Q0 z.im, P1 z.re + Q1 z.im) by one
// subtract-add.
inline __m128d ComplexProduct(const double* rows, __m128d z) {
  const __m128d re = _mm_unpacklo_pd(z, z), im = _mm_unpackhi_pd(z, z);
  return _mm_addsub_pd(_mm_mul_pd(_mm_load_pd(rows), re), _mm_mul_pd(_mm_load_pd(rows + 2), im));
}

inline __m128d ToVector(Complex<double> v) { return _mm_setr_pd(v.re, v.im); }
inline Complex<double> FromVector(__m128d v) {
  return {_mm_cvtsd_f64(v), _mm_cvtsd_f64(_mm_unpackhi_pd(v, v))};
}

// From the complex-double order-N rows (iir_sample_kernels.h).
template <typename Column>
struct ComplexDoubleOrderN {
  using Value = Complex<double>;

  static Value Step(IirState* state, Value value) {
    const int32_t n = state->order;
    const double* table = reinterpret_cast<const double*>(state->stepTable);
    double* d = reinterpret_cast<double*>(state->delayLine);
    const __m128d x = ToVector(value);
    if (n == 0) return FromVector(ComplexProduct(table, x));
    const __m128d y = _mm_add_pd(ComplexProduct(table, x), _mm_load_pd(d));
    for (int32_t k = 0; k < n; ++k) {
      const double* rows = table + 4 + 8 * int64_t{k};
      const __m128d sum = _mm_add_pd(ComplexProduct(rows, x), ComplexProduct(rows + 4, y));
      _mm_store_pd(d + 2 * k, _mm_add_pd(sum, _mm_load_pd(d + 2 * (k + 1))));
    }
    return FromVector(y);
  }
};

// ---- Biquad cascades ------------------------------------------------------

// Float state, the float biquad rows (iir_state.h): the lanes of the first
// row times x plus (d0, d1, 0, 0) give y and, plus the second row times y,
// the new cells.
template <typename Column>
struct RealFloatBiquad {
  using Value = float;

  static float Step(IirState* state, float x) {
    const float* table = state->stepTable;
    float* cells = state->delayLine;
    const int32_t sections = state->sectionCount;
    int32_t s = 0;
    do {
      const float* rows = table + 8 * int64_t{s};
      const __m128 v = _mm_add_ps(_mm_mul_ps(_mm_load_ps(rows), _mm_set1_ps(x)), LoadPair(cells));
      x = _mm_cvtss_f32(v);
      const __m128 next = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 2, 1));
      StorePair(cells, _mm_add_ps(next, _mm_mul_ps(_mm_load_ps(rows + 4), _mm_set1_ps(x))));
      cells += 2;
    } while (++s < sections);
    return x;
  }
};

// Complex float state. Below five sections from the complex coefficients
// over `order` cells; from five on from the complex-float biquad rows
// (iir_sample_kernels.h).
template <typename Column>
struct ComplexFloatBiquad {
  using Value = Complex<float>;
  static constexpr int32_t kTableFromSections = 5;

  static Value Step(IirState* state, Value x) {
    return state->sectionCount < kTableFromSections ? FromCoefficients(state, x)
                                                    : FromTable(state, x);
  }

  static Value FromCoefficients(IirState* state, Value x) {
    const int32_t sections = state->order / 2;
    const float* c = state->coefficients;
    float* cells = state->delayLine;
    int32_t s = 0;
    do {
      const float* k = c + 10 * int64_t{s};
      const Value y = LoadComplex(k) * x + LoadComplex(cells);
      const Value d0 = (LoadComplex(k + 2) * x - LoadComplex(k + 6) * y) + LoadComplex(cells + 2);
      const Value d1 = LoadComplex(k + 4) * x - LoadComplex(k + 8) * y;
      StoreComplex(cells, d0);
      StoreComplex(cells + 2, d1);
      cells += 4;
      x = y;
    } while (++s < sections);
    return x;
  }

  static Value FromTable(IirState* state, Value x) {
    const int32_t sections = state->sectionCount;
    const float* table = state->stepTable;
    float* cells = state->delayLine;
    for (int32_t s = 0; s < sections; ++s, cells += 4) {
      const float* r = table + 20 * int64_t{s};
      const __m128 head = _mm_mul_ps(_mm_load_ps(r), _mm_setr_ps(x.re, x.re, x.im, x.im));
      const __m128 y = _mm_add_ps(_mm_add_ps(head, _mm_movehl_ps(head, head)), LoadPair(cells));
      __m128 v = _mm_add_ps(LoadPair(cells + 2), _mm_mul_ps(_mm_load_ps(r + 4), _mm_set1_ps(x.re)));
      v = _mm_add_ps(v, _mm_mul_ps(_mm_load_ps(r + 8), _mm_set1_ps(x.im)));
      v = _mm_add_ps(v, _mm_mul_ps(_mm_load_ps(r + 12), Broadcast<0>(y)));
      v = _mm_add_ps(v, _mm_mul_ps(_mm_load_ps(r + 16), Broadcast<1>(y)));
      _mm_store_ps(cells, v);
      x = {LaneOf<0>(y), LaneOf<1>(y)};
    }
    return x;
  }
};

// Double state, `order` cells, the double biquad rows (iir_sample_kernels.h).
// Both lanes compute y; the second updates d1.
template <typename Column>
struct RealDoubleBiquad {
  using Value = double;

  static double Step(IirState* state, double x) {
    const int32_t sections = state->order / 2;
    const double* table = reinterpret_cast<const double*>(state->stepTable);
    double* cells = reinterpret_cast<double*>(state->delayLine);
    int32_t s = 0;
    do {
      const double* r = table + 6 * int64_t{s};
      const __m128d vx = _mm_set1_pd(x);
      const __m128d old = _mm_load_pd(cells);
      const __m128d y = _mm_add_pd(_mm_mul_pd(_mm_load_pd(r), vx), _mm_unpacklo_pd(old, old));
      const __m128d sum =
          _mm_add_pd(_mm_mul_pd(_mm_load_pd(r + 2), vx), _mm_mul_pd(_mm_load_pd(r + 4), y));
      _mm_store_pd(cells, _mm_add_pd(sum, _mm_unpackhi_pd(old, _mm_setzero_pd())));
      x = _mm_cvtsd_f64(y);
      cells += 2;
    } while (++s < sections);
    return x;
  }
};

// Complex double state, `sectionCount` sections, the complex-double biquad
// rows (iir_sample_kernels.h).
template <typename Column>
struct ComplexDoubleBiquad {
  using Value = Complex<double>;

  static Value Step(IirState* state, Value value) {
    const int32_t sections = state->sectionCount;
    const double* table = reinterpret_cast<const double*>(state->stepTable);
    double* cells = reinterpret_cast<double*>(state->delayLine);
    __m128d x = ToVector(value);
    int32_t s = 0;
    do {
      const double* r = table + 20 * int64_t{s};
      const __m128d y = _mm_add_pd(ComplexProduct(r, x), _mm_load_pd(cells));
      const __m128d d0 = _mm_add_pd(_mm_add_pd(ComplexProduct(r + 4, x), _mm_load_pd(cells + 2)),
                                    ComplexProduct(r + 12, y));
      const __m128d d1 = _mm_add_pd(ComplexProduct(r + 8, x), ComplexProduct(r + 16, y));
      _mm_store_pd(cells, d0);
      _mm_store_pd(cells + 2, d1);
      cells += 4;
      x = y;
    } while (++s < sections);
    return FromVector(x);
  }
};

// One sample of type Sample through Engine: convert, step, optionally store
// the result in the state's precision to stateOut, convert back.
template <typename Column, typename Engine, typename Sample, bool Dual = false>
void RunOneSample(const typename Sample::Part* src, typename Sample::Part* dst,
                  typename ValueParts<typename Engine::Value>::Part* stateOut, IirState* state,
                  int32_t scaleExponent) {
  const IirKernelConstantBlock& k = IirColumnConstants<Column>::IirKernelConstants;
  using Value = typename Engine::Value;
  const Value y = Engine::Step(state, LoadSample<Value, Sample>(src));
  if constexpr (Dual) StoreStateValue(stateOut, y);
  using Conversion = OutputConversion<typename Sample::Part, typename ValueParts<Value>::Part>;
  StoreSample<Sample>(dst, y, Conversion(scaleExponent, k));
}

}  // namespace
