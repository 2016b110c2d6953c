// The four-bins-per-step split and merge of columns 1 to 3, and their
// half-spectrum product on the column's MulComplexInPlace, instantiated by
// each column's file with its instruction set. Block j holds bins
// k = 4j+1..4j+4 and their partners M-4j-4..M-4j-1; its twiddles are eight
// floats, the four first components then the four second components. Every
// load of a block comes before its stores, and blocks touch disjoint bins, so
// the steps run in place.
#pragma once

#include <xmmintrin.h>

#include <cstdint>

#include "dsp/core/vector_ops.h"
#include "dsp/realfft_fir/real_spectrum_kernels.h"
#include "dsp/realfft_fir/real_spectrum_kernels_body.h"

namespace {

struct FourBins {
  __m128 re;
  __m128 im;
};

// Bins p[0..3] of an interleaved array, lane i holding bin i.
inline FourBins LoadAscending(const float* p) {
  const __m128 lo = _mm_loadu_ps(p), hi = _mm_loadu_ps(p + 4);
  return {_mm_shuffle_ps(lo, hi, _MM_SHUFFLE(2, 0, 2, 0)),
          _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(3, 1, 3, 1))};
}

inline __m128 ReverseLanes(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 1, 2, 3)); }

// Bins p[0..3] with lane i holding bin 3 - i: the partners of an ascending
// block.
inline FourBins LoadDescending(const float* p) {
  const FourBins b = LoadAscending(p);
  return {ReverseLanes(b.re), ReverseLanes(b.im)};
}

// Stores lanes 0..2, and lane 3 too unless it is the middle bin.
inline void StoreAscending(float* p, FourBins b, bool withLastLane) {
  _mm_storeu_ps(p, _mm_unpacklo_ps(b.re, b.im));
  const __m128 hi = _mm_unpackhi_ps(b.re, b.im);
  if (withLastLane) {
    _mm_storeu_ps(p + 4, hi);
  } else {
    _mm_storel_pi(reinterpret_cast<__m64*>(p + 4), hi);
  }
}

// The partners' store: lane 3 is the lowest bin, at p, and is the middle bin
// in the last block.
inline void StoreDescending(float* p, FourBins b, bool withLastLane) {
  const __m128 re = ReverseLanes(b.re), im = ReverseLanes(b.im);
  const __m128 lo = _mm_unpacklo_ps(re, im);
  if (withLastLane) {
    _mm_storeu_ps(p, lo);
  } else {
    _mm_storeh_pi(reinterpret_cast<__m64*>(p + 2), lo);
  }
  _mm_storeu_ps(p + 4, _mm_unpackhi_ps(re, im));
}

}  // namespace

template <typename Column>
void RealSpectrumKernelSet<Column>::RealSplitForward(float* data, int32_t m, const float* w) {
  const int32_t blocks = m / 8;
  for (int32_t j = 0; j < blocks; ++j) {
    float* ascending = data + 2 * (4 * j + 1);
    float* descending = data + 2 * (m - 4 * j - 4);
    const FourBins z = LoadAscending(ascending), partner = LoadDescending(descending);
    FourBins k, p;
    SplitBins(z.re, z.im, partner.re, partner.im, _mm_loadu_ps(w + 8 * j),
              _mm_loadu_ps(w + 8 * j + 4), k.re, k.im, p.re, p.im);
    const bool last = j == blocks - 1;
    StoreAscending(ascending, k, !last);
    StoreDescending(descending, p, !last);
  }
  data[m + 1] = -data[m + 1];
}

template <typename Column>
void RealSpectrumKernelSet<Column>::RealMergeInverse(const float* src, float* dst, int32_t m,
                                                     const float* t) {
  MergeMiddleBin(src + m, dst + m);
  const int32_t blocks = m / 8;
  for (int32_t j = 0; j < blocks; ++j) {
    const int32_t ascending = 2 * (4 * j + 1), descending = 2 * (m - 4 * j - 4);
    const FourBins a = LoadAscending(src + ascending), partner = LoadDescending(src + descending);
    FourBins k, p;
    MergeBins(a.re, a.im, partner.re, partner.im, _mm_loadu_ps(t + 8 * j),
              _mm_loadu_ps(t + 8 * j + 4), k.re, k.im, p.re, p.im);
    const bool last = j == blocks - 1;
    StoreAscending(dst + ascending, k, !last);
    StoreDescending(dst + descending, p, !last);
  }
}

template <typename Column>
int32_t RealSpectrumKernelSet<Column>::MulHalfSpectrum(const float* filter, float* data,
                                                       int32_t n) {
  return MulHalfSpectrumBody<VectorOps<Column>::MulComplexInPlace>(filter, data, n);
}
