// What the real transforms do to a half spectrum around their complex FFT:
// RealSplitForward turns the M-point transform of the packed samples into
// the spectrum of the real signal, RealMergeInverse prepares a real spectrum
// for the inverse complex transform, and MulHalfSpectrum filters one half
// spectrum by another. Complex values are stored (re, im); bin k is paired
// with bin M - k, since each output needs both.
//
// RealSplitForward(data, M, w), in place: bin 0 already holds (X[0], X[N/2]);
// for each pair k, m = M - k with k = 1 .. M/2 - 1, with (c, e) = Z[k],
// (d, f) = Z[m] and the twiddle (wr, wi) = w[k]:
//   h = wi (c - d) + wr (e + f),  g = wi (e + f) - wr (c - d),
//   Z[k] = (d + h, g - f),        Z[m] = (c - h, g - e);
// and the middle bin is conjugated. With a real plan's split twiddles this
// leaves X in the Nyquist-second layout.
//
// RealMergeInverse(src, dst, M, t) is its inverse times 2: for each pair,
// with (a, b) = src[k], (c, d) = src[m] and (tr, ti) = t[k]:
//   e = ti (a - c) - tr (b + d),  g = tr (a - c) + ti (b + d),
//   dst[k] = (a + c + e, (b - d) + g),  dst[m] = (a + c - e, g - (b - d));
// the middle bin becomes (2 re, -2 im); bin 0 is left to the caller. src and
// dst are one array or do not overlap.
//
// The baseline column walks the pairs singly over (re, im) twiddles indexed
// from k = 0, and does nothing for M = 1. The SIMD columns take four pairs
// at once over twiddles stored in blocks of eight floats (four real parts,
// then four imaginary ones), which needs M to be a multiple of 8: every real
// order from 4 on. Their last block runs through the middle bin without
// storing it. Both compute the same expressions in the same order, so the
// columns agree bit for bit.
//
// MulHalfSpectrum(filter, data, n): data *= filter, both in the
// Nyquist-second layout: data[0] and, for even n, data[1] are real, the rest
// complex (fr dr - fi di, fr di + fi dr). ErrNullPointer, then ErrSize for
// n <= 0.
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

// The baseline column, pair by pair (real_spectrum_kernels.cpp).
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

// The SIMD columns, four pairs at a time, each instantiated in its own
// object (real_spectrum_kernels_sse3.cpp, real_spectrum_kernels_ssse3.cpp).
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
