#include "effectlib/kzorvosurr/modules/split_complex_kernels.h"

// Each loop stores the real part of d[i] before the imaginary part reads x
// and y at i, the access order the contract states.

void ComplexMul(SplitComplexBuffer& d, const SplitComplexBuffer& x, const SplitComplexBuffer& y,
                int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    d.re[i] = y.re[i] * x.re[i] - y.im[i] * x.im[i];
    d.im[i] = y.re[i] * x.im[i] + x.re[i] * y.im[i];
  }
}

void ComplexMulConj(SplitComplexBuffer& d, const SplitComplexBuffer& x,
                    const SplitComplexBuffer& y, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    d.re[i] = y.re[i] * x.re[i] + y.im[i] * x.im[i];
    d.im[i] = x.re[i] * y.im[i] - y.re[i] * x.im[i];
  }
}

void ComplexMac(SplitComplexBuffer& d, const SplitComplexBuffer& x, const SplitComplexBuffer& y,
                int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    d.re[i] = (y.re[i] * x.re[i] - y.im[i] * x.im[i]) + d.re[i];
    d.im[i] = (y.re[i] * x.im[i] + x.re[i] * y.im[i]) + d.im[i];
  }
}

void ComplexMacConjReversed(SplitComplexBuffer& d, const SplitComplexBuffer& x,
                            const SplitComplexBuffer& y, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t m = d.n - 1 - i;
    d.re[i] = (x.re[i] * y.re[m] + x.im[i] * y.im[m]) + d.re[i];
    d.im[i] = (x.im[i] * y.re[m] - x.re[i] * y.im[m]) + d.im[i];
  }
}

void ComplexMacConjProductReversed(SplitComplexBuffer& d, const SplitComplexBuffer& x,
                                   const SplitComplexBuffer& y, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const int32_t m = d.n - 1 - i;
    d.re[i] = (x.re[i] * y.re[m] - x.im[i] * y.im[m]) + d.re[i];
    d.im[i] = (-(x.im[i] * y.re[m]) - x.re[i] * y.im[m]) + d.im[i];
  }
}
