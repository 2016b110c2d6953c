#include "effectlib/kzorvosurr/modules/split_complex_kernels.h"

#include "effectlib/kzorvosurr/modules/float_lanes.h"

// Every kernel body is written once over the lane types: four elements per
// step, then the rest one by one. Both run the same single-precision
// operations in the same order, so the results do not depend on where an
// element falls. d shares no array with x, w or y, so a step may load its
// four elements before storing any.

namespace {

// The values at p, p - 1, ..., in ascending element order of the caller.
template <typename T>
T LoadReversed(const float* p);
template <>
inline Single LoadReversed<Single>(const float* p) {
  return {*p};
}
template <>
inline Lanes LoadReversed<Lanes>(const float* p) {
  const __m128 v = _mm_loadu_ps(p - 3);
  return {_mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3))};
}

// One complex value of each lane, or a single one.
template <typename T>
struct Complex {
  T re, im;
};

// The accumulation: the new term first, then what d held.
template <typename T>
Complex<T> operator+(Complex<T> term, Complex<T> d) {
  return {term.re + d.re, term.im + d.im};
}

// The four products of the kernels; y2 is the mirrored operand y[m]. The
// operand order is part of the result: where two NaNs meet it decides which
// comes out, so it is the order of the rendered output's bits.
template <typename T>
Complex<T> Product(Complex<T> x, Complex<T> y) {
  return {x.re * y.re - x.im * y.im, x.re * y.im + x.im * y.re};
}
template <typename T>
Complex<T> ConjProduct(Complex<T> x, Complex<T> y) {
  return {x.im * y.im + x.re * y.re, x.re * y.im - x.im * y.re};
}
template <typename T>
Complex<T> ProductConjMirrored(Complex<T> x, Complex<T> y2) {
  return {x.im * y2.im + x.re * y2.re, x.im * y2.re - x.re * y2.im};
}
template <typename T>
Complex<T> ConjOfProductMirrored(Complex<T> x, Complex<T> y2) {
  return {x.re * y2.re - x.im * y2.im, -(x.im * y2.re) - x.re * y2.im};
}

// The arrays of one call, read from the buffer records once: the stores of
// a step may alias anything as far as the compiler knows, so arrays read
// through the records would be fetched again at every step. w is the second
// operand of the fused kernels.
struct Arrays {
  Arrays(SplitComplexBuffer& d, const SplitComplexBuffer& x, const SplitComplexBuffer& y)
      : dRe(d.re), dIm(d.im), xRe(x.re), xIm(x.im), yRe(y.re), yIm(y.im), last(d.n - 1) {}
  Arrays(SplitComplexBuffer& d, const SplitComplexBuffer& x, const SplitComplexBuffer& w,
         const SplitComplexBuffer& y)
      : Arrays(d, x, y) {
    wRe = w.re;
    wIm = w.im;
  }

  template <typename T>
  Complex<T> D(int32_t i) const { return {Load<T>(dRe + i), Load<T>(dIm + i)}; }
  template <typename T>
  Complex<T> X(int32_t i) const { return {Load<T>(xRe + i), Load<T>(xIm + i)}; }
  template <typename T>
  Complex<T> W(int32_t i) const { return {Load<T>(wRe + i), Load<T>(wIm + i)}; }
  template <typename T>
  Complex<T> Y(int32_t i) const { return {Load<T>(yRe + i), Load<T>(yIm + i)}; }
  // y[m], m = d.n - 1 - i, for the elements from i on.
  template <typename T>
  Complex<T> YMirrored(int32_t i) const {
    return {LoadReversed<T>(yRe + (last - i)), LoadReversed<T>(yIm + (last - i))};
  }
  // Both parts are computed before either is stored.
  template <typename T>
  void SetD(int32_t i, Complex<T> v) const {
    Store(dRe + i, v.re);
    Store(dIm + i, v.im);
  }

  float* dRe;
  float* dIm;
  const float* xRe;
  const float* xIm;
  const float* yRe;
  const float* yIm;
  const float* wRe = nullptr;
  const float* wIm = nullptr;
  int32_t last;
};

// One pass of ComplexMacTerms over K terms: their arrays and d's held in
// locals, d loaded and stored once for K products.
template <int32_t K>
void MacTermsPass(SplitComplexBuffer& d, const ComplexTerm* from, int32_t n) {
  ComplexTerm terms[K];
  for (int32_t k = 0; k < K; ++k) terms[k] = from[k];
  float* const dRe = d.re;
  float* const dIm = d.im;
  ForEachElement(n, [=]<typename T>(int32_t i) {
    Complex<T> sum{Load<T>(dRe + i), Load<T>(dIm + i)};
#pragma GCC unroll 4
    for (const ComplexTerm& t : terms) {
      sum = Product(Complex<T>{Load<T>(t.xRe + i), Load<T>(t.xIm + i)},
                    Complex<T>{Load<T>(t.yRe + i), Load<T>(t.yIm + i)}) +
            sum;
    }
    Store(dRe + i, sum.re);
    Store(dIm + i, sum.im);
  });
}

}  // namespace

void ComplexMul(SplitComplexBuffer& d, const SplitComplexBuffer& x, const SplitComplexBuffer& y,
                int32_t n) {
  const Arrays a(d, x, y);
  ForEachElement(n, [a]<typename T>(int32_t i) { a.SetD(i, Product(a.X<T>(i), a.Y<T>(i))); });
}

void ComplexMulConj(SplitComplexBuffer& d, const SplitComplexBuffer& x,
                    const SplitComplexBuffer& y, int32_t n) {
  const Arrays a(d, x, y);
  ForEachElement(n, [a]<typename T>(int32_t i) { a.SetD(i, ConjProduct(a.X<T>(i), a.Y<T>(i))); });
}

void ComplexMac(SplitComplexBuffer& d, const SplitComplexBuffer& x, const SplitComplexBuffer& y,
                int32_t n) {
  const Arrays a(d, x, y);
  ForEachElement(n, [a]<typename T>(int32_t i) {
    a.SetD(i, Product(a.X<T>(i), a.Y<T>(i)) + a.D<T>(i));
  });
}

void ComplexMacConjReversed(SplitComplexBuffer& d, const SplitComplexBuffer& x,
                            const SplitComplexBuffer& y, int32_t n) {
  const Arrays a(d, x, y);
  ForEachElement(n, [a]<typename T>(int32_t i) {
    a.SetD(i, ProductConjMirrored(a.X<T>(i), a.YMirrored<T>(i)) + a.D<T>(i));
  });
}

void ComplexMacConjProductReversed(SplitComplexBuffer& d, const SplitComplexBuffer& x,
                                   const SplitComplexBuffer& y, int32_t n) {
  const Arrays a(d, x, y);
  ForEachElement(n, [a]<typename T>(int32_t i) {
    a.SetD(i, ConjOfProductMirrored(a.X<T>(i), a.YMirrored<T>(i)) + a.D<T>(i));
  });
}

void ComplexMulMacConjReversed(SplitComplexBuffer& d, const SplitComplexBuffer& x,
                               const SplitComplexBuffer& w, const SplitComplexBuffer& y,
                               int32_t n) {
  const Arrays a(d, x, w, y);
  ForEachElement(n, [a]<typename T>(int32_t i) {
    a.SetD(i, ProductConjMirrored(a.W<T>(i), a.YMirrored<T>(i)) + Product(a.X<T>(i), a.Y<T>(i)));
  });
}

void ComplexMulConjMacConjProductReversed(SplitComplexBuffer& d, const SplitComplexBuffer& x,
                                          const SplitComplexBuffer& w,
                                          const SplitComplexBuffer& y, int32_t n) {
  const Arrays a(d, x, w, y);
  ForEachElement(n, [a]<typename T>(int32_t i) {
    a.SetD(i,
           ConjOfProductMirrored(a.W<T>(i), a.YMirrored<T>(i)) + ConjProduct(a.X<T>(i), a.Y<T>(i)));
  });
}

void ComplexMacTerms(SplitComplexBuffer& d, const ComplexTerm* terms, int32_t count, int32_t n) {
  // Three terms a pass keep their twelve arrays and d's two in registers.
  int32_t k = 0;
  for (; k + 3 <= count; k += 3) MacTermsPass<3>(d, terms + k, n);
  if (count - k == 2) MacTermsPass<2>(d, terms + k, n);
  if (count - k == 1) MacTermsPass<1>(d, terms + k, n);
}
