// The arithmetic of the real-spectrum split and merge, written once over the
// value type: float for column 0's one bin per step, __m128 for the four bins
// per step of columns 1 to 3. Both evaluate the same expressions in the same
// order, so they agree bit for bit. Also the checks and real bins of the
// half-spectrum product, over each column's run of complex products.
#pragma once

#include <cstdint>

#include "dsp/dsp.h"

namespace {

// Bin k = (c, e) and its partner m = (d, f) with the split twiddle (wr, wi).
template <typename V>
inline void SplitBins(V c, V e, V d, V f, V wr, V wi, V& kRe, V& kIm, V& mRe, V& mIm) {
  const V cd = c - d, ef = e + f;
  const V h = wi * cd + wr * ef;
  const V g = wi * ef - wr * cd;
  kRe = d + h, kIm = g - f;
  mRe = c - h, mIm = g - e;
}

// Bin k = (a, b) and its partner m = (c, d) with the merge twiddle (tr, ti).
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
