// The spectrum of a real window of 2N samples through an N-point complex FFT,
// and the way back: the split and merge that the convolvers share.
//
// The window s[0 .. 2N-1] is packed as N complex values z[k] = s[2k] + j s[2k+1].
// The split turns the transform Z of z into bins 0 .. N of the 2N-point DFT
// of s (unscaled, X[k] = sum of s[t] exp(-j pi t k / N)):
//   X[k] = W1[k] Z[k] + W2[k] conj(Z[N - k]), with Z[N] = Z[0],
//   X[N] = (Re Z[0] - Im Z[0], 0).
// The merge turns such a spectrum Y back into the N-point transform of the
// packed time signal, Z'[k] = conj(W1[k]) Y[k] + conj(W2[k] Y[N - k]); the
// inverse transform of Z' is the forward one with the real and imaginary
// arrays exchanged, which leaves N times the packed signal in the buffer.
//
// Sizes: a spectrum and a packed buffer hold exactly N + 1 values (the
// reversed kernels mirror the index from the destination's count), the
// twiddle tables N values each. Nothing here allocates.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/fft_handle.h"
#include "effectlib/kzorvosurr/modules/split_complex_buffer.h"

// W1[i] = ((1 + sin t)/2, -cos t/2) and W2[i] = ((1 - sin t)/2, cos t/2) for
// i = 0 .. n-1, with t = (i x -6.283185 x 0.5) / n in single precision: the
// constant as the tables were first made, not the float nearest 2 pi.
void FillSplitTwiddles(SplitComplexBuffer& w1, SplitComplexBuffer& w2, int32_t n);

// packed[offset + j] = (samples[2j], samples[2j + 1]) for j = 0 .. pairs-1.
void PackRealPairs(SplitComplexBuffer& packed, int32_t offset, const float* samples,
                   int32_t pairs);

// Transforms packed (the window in its first n values) in place to Z, sets
// Z[n] = Z[0], and writes the n + 1 bins of the window into spectrum, which
// must not share arrays with packed.
void SplitRealSpectrum(FftHandle& fft, SplitComplexBuffer& packed, const SplitComplexBuffer& w1,
                       const SplitComplexBuffer& w2, SplitComplexBuffer& spectrum, int32_t n);

// Writes Z' of the n + 1 bins of spectrum into the first n values of packed,
// which must not share arrays with spectrum.
void MergeRealSpectrum(const SplitComplexBuffer& spectrum, const SplitComplexBuffer& w1,
                       const SplitComplexBuffer& w2, SplitComplexBuffer& packed, int32_t n);

// In place: n times the inverse transform of the first n values of packed.
void InverseTransform(FftHandle& fft, SplitComplexBuffer& packed, int32_t n);

// samples[2i] = Re packed[offset + i] / n and samples[2i + 1] = Im / n, for
// i = 0 .. pairs-1: the packed time signal scaled back after InverseTransform.
void UnpackScaled(const SplitComplexBuffer& packed, int32_t offset, int32_t pairs, int32_t n,
                  float* samples);
