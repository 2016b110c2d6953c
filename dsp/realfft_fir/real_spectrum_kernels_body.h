// The arithmetic of one split or merge pair, written once over the value
// type (float for one pair, __m128 for four), so that every column computes
// the same expressions in the same order; and the argument checks and real
// bins of the spectrum product, around a column's own complex products.
#pragma once

#include <cstdint>

#include "dsp/dsp.h"

namespace {

// Split: bin k = (c, e) and bin m = (d, f), twiddle (wr, wi).
template <typename V>
inline void SplitBins(V c, V e, V d, V f, V wr, V wi, V& kRe, V& kIm, V& mRe, V& mIm) {
  const V cd = c - d, ef = e + f;
  const V h = wi * cd + wr * ef;
  const V g = wi * ef - wr * cd;
  kRe = d + h, kIm = g - f;
  mRe = c - h, mIm = g - e;
}

// Merge: bin k = (a, b) and bin m = (c, d), twiddle (tr, ti).
template <typename V>
inline void MergeBins(V a, V b, V c, V d, V tr, V ti, V& kRe, V& kIm, V& mRe, V& mIm) {
  const V ac = a - c, bd = b + d;
  const V e = ti * ac - tr * bd;
  const V g = tr * ac + ti * bd;
  const V sum = a + c, difference = b - d;
  kRe = sum + e, kIm = difference + g;
  mRe = sum - e, mIm = g - difference;
}

// The merged middle bin, (2 re, -2 im).
inline void MergeMiddleBin(const float* src, float* dst) {
  const float re = src[0], im = src[1];
  dst[0] = 2.0f * re, dst[1] = -2.0f * im;
}

// data[k] = factors[k] x data[k] over count complex values.
using ComplexProductRunFn = void (*)(const float* factors, float* data, uint32_t count);

template <ComplexProductRunFn ProductRun>
int32_t MulHalfSpectrumBody(const float* filter, float* data, int32_t n) {
  if (filter == nullptr || data == nullptr) return ErrNullPointer;
  if (n <= 0) return ErrSize;
  data[0] *= filter[0];
  int32_t first = 1;
  if (n % 2 == 0) {
    data[1] *= filter[1];
    first = 2;
  }
  ProductRun(filter + first, data + first, static_cast<uint32_t>((n - first) / 2));
  return StatusOk;
}

}  // namespace
