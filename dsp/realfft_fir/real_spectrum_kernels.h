// The steps of the real FFT on half spectra, below the transform fronts: the
// split after the forward complex transform, the merge before the inverse
// one, and the bin-by-bin product of two half spectra. Complex values are
// interleaved (re, im); k runs over bins, m = M - k is k's partner.
//
// RealSplitForward(data, M, w): data holds the M-point complex transform Z of
// the packed samples with bin 0 already (X[0], X[N/2]); in place, for k = 1 to
// M/2 - 1, with (c, e) = Z[k], (d, f) = Z[m], (wr, wi) = w[k]:
//   h = wi (c - d) + wr (e + f),  g = wi (e + f) - wr (c - d),
//   Z[k] = (d + h, g - f),        Z[m] = (c - h, g - e);
// then the imaginary part of Z[M/2] is negated. With the plan's splitTwiddles
// the result is X in HalfSpectrumNyquistSecond.
//
// RealMergeInverse(src, dst, M, t) undoes it, scaled by 2: for k = 1 to
// M/2 - 1, with (a, b) = src[k], (c, d) = src[m], (tr, ti) = t[k]:
//   e = ti (a - c) - tr (b + d),  g = tr (a - c) + ti (b + d),
//   dst[k] = (a + c + e, (b - d) + g),  dst[m] = (a + c - e, g - (b - d));
// dst[M/2] = (2 Re src[M/2], -2 Im src[M/2]). Bin 0 is the caller's. src and
// dst are the same array or do not overlap.
//
// Column 0 goes one bin at a time over plain (re, im) twiddle pairs from
// k = 0 and does nothing for M = 1. Columns 1 to 3 go four bins at a time,
// k = 4j+1 to 4j+4 with their partners, over twiddles laid out per block of
// four bins as the four first components, then the four second components;
// they need M to be a multiple of 8 (every order from 4 on). The fourth lane
// of the last block is the middle bin: it is computed and not stored (the
// merge writes the middle bin before its loop). Both forms evaluate the same
// expressions, so their results agree bit for bit.
//
// MulHalfSpectrum(filter, data, n): data *= filter bin by bin, both in
// HalfSpectrumNyquistSecond: data[0] and, for even n, data[1] as reals, the
// rest as complex values (fr dr - fi di, fr di + fi dr). ErrNullPointer, then
// ErrSize for n <= 0. Column 0 multiplies inline, columns 1 to 3 with their
// MulComplexInPlace.
#pragma once

#include <cstdint>

#include "dsp/core/column_traits.h"

template <typename Column>
struct RealSpectrumKernelSet {
  static void RealSplitForward(float* data, int32_t m, const float* splitTwiddles);
  static void RealMergeInverse(const float* src, float* dst, int32_t m,
                               const float* mergeTwiddles);
  static int32_t MulHalfSpectrum(const float* filter, float* data, int32_t n);
};

// Column 0: one bin per step (real_spectrum_kernels.cpp).
template <>
void RealSpectrumKernelSet<column0::Column>::RealSplitForward(float* data, int32_t m,
                                                              const float* splitTwiddles);
template <>
void RealSpectrumKernelSet<column0::Column>::RealMergeInverse(const float* src, float* dst,
                                                              int32_t m,
                                                              const float* mergeTwiddles);
template <>
int32_t RealSpectrumKernelSet<column0::Column>::MulHalfSpectrum(const float* filter, float* data,
                                                                int32_t n);

// Columns 1 to 3: four bins per step, one copy per column
// (real_spectrum_kernels_sse3.cpp, real_spectrum_kernels_ssse3.cpp).
extern template struct RealSpectrumKernelSet<column1::Column>;
extern template struct RealSpectrumKernelSet<column2::Column>;
extern template struct RealSpectrumKernelSet<column3::Column>;

namespace column0 {
using RealSpectrumKernels = RealSpectrumKernelSet<Column>;
}
namespace column1 {
using RealSpectrumKernels = RealSpectrumKernelSet<Column>;
}
namespace column2 {
using RealSpectrumKernels = RealSpectrumKernelSet<Column>;
}
namespace column3 {
using RealSpectrumKernels = RealSpectrumKernelSet<Column>;
}
