// Element-wise products of split-complex spectra, for elements i = 0 .. n-1;
// n <= 0 touches nothing.
//
// Single precision, evaluated in the order written below, the same for every
// element (four at a time or one by one). Each sum and product also takes its
// operands in one fixed order in every path, so where two NaNs meet, the one
// that comes out does not depend on where the element falls either. d must
// not share arrays with x or y. d, x and y hold at least n values.
//
// The two reversed kernels pair d[i] with y[m], m = d.n - 1 - i: the mirror
// is taken from the destination's count, not from n, so y holds at least d.n
// values. This is the pairing of bin k with bin N - k that the split and
// merge of a real spectrum computed through a half-size complex FFT need.
//
// The fused kernels give, in one pass, the bits that the split and the merge
// get from two: each element runs the operations of both kernels in their
// order, the first kernel's result taking the place of the d it would have
// stored. Their operand w, like x, holds at least n values and shares no
// array with d.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/split_complex_buffer.h"

// d = x * y:  (yr xr - yi xi, yr xi + xr yi)
void ComplexMul(SplitComplexBuffer& d, const SplitComplexBuffer& x, const SplitComplexBuffer& y,
                int32_t n);

// d = conj(x) * y:  (yr xr + yi xi, xr yi - yr xi)
void ComplexMulConj(SplitComplexBuffer& d, const SplitComplexBuffer& x,
                    const SplitComplexBuffer& y, int32_t n);

// d += x * y:  ((yr xr - yi xi) + dr, (yr xi + xr yi) + di)
void ComplexMac(SplitComplexBuffer& d, const SplitComplexBuffer& x, const SplitComplexBuffer& y,
                int32_t n);

// d += x * conj(y[m]):  ((xr yr' + xi yi') + dr, (xi yr' - xr yi') + di)
void ComplexMacConjReversed(SplitComplexBuffer& d, const SplitComplexBuffer& x,
                            const SplitComplexBuffer& y, int32_t n);

// d += conj(x * y[m]):  ((xr yr' - xi yi') + dr, (-(xi yr') - xr yi') + di)
void ComplexMacConjProductReversed(SplitComplexBuffer& d, const SplitComplexBuffer& x,
                                   const SplitComplexBuffer& y, int32_t n);

// ComplexMul(d, x, y, n), then ComplexMacConjReversed(d, w, y, n):
// d = w * conj(y[m]) + x * y, the split of a real spectrum.
void ComplexMulMacConjReversed(SplitComplexBuffer& d, const SplitComplexBuffer& x,
                               const SplitComplexBuffer& w, const SplitComplexBuffer& y,
                               int32_t n);

// ComplexMulConj(d, x, y, n), then ComplexMacConjProductReversed(d, w, y, n):
// d = conj(w * y[m]) + conj(x) * y, the merge of a real spectrum.
void ComplexMulConjMacConjProductReversed(SplitComplexBuffer& d, const SplitComplexBuffer& x,
                                          const SplitComplexBuffer& w,
                                          const SplitComplexBuffer& y, int32_t n);

// The operands of one product of ComplexMacTerms, as their arrays: views of
// partitions and ring slots need no buffer records of their own.
struct ComplexTerm {
  const float* xRe;
  const float* xIm;
  const float* yRe;
  const float* yIm;
};

// ComplexMac(d, x_k, y_k, n) for the terms k = 0 .. count-1 in turn, in fewer
// passes over d: the same products added in the same order. Every operand
// holds at least n values and shares no array with d.
void ComplexMacTerms(SplitComplexBuffer& d, const ComplexTerm* terms, int32_t count, int32_t n);
