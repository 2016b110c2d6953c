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
// arrays exchanged, which leaves N times the packed signal, so the samples
// come out divided by N.
//
// One RealSplitMerge serves one transform size N. It owns the twiddle tables
// W1 and W2 (N values each) and the packed transform buffer (N + 1 values),
// made by Create, and checks every size it is given: the mirrored kernels
// take bin N - k from the count of the buffer they write, so a spectrum of
// another count would silently get wrong bins. Only Create allocates; the
// transforms go through the caller's FftHandle.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/fft_handle.h"
#include "effectlib/kzorvosurr/modules/split_complex_buffer.h"

class RealSplitMerge {
 public:
  RealSplitMerge() = default;

  // Makes the tables and the packed buffer for transform size n, an even
  // count of at least 2, in place of those of another size; a call for the
  // size already made keeps them. Returns 0, or -1 with nothing held when n
  // is no such count or memory is short.
  int32_t Create(int32_t n);
  bool Created() const { return size_ != 0; }
  // N, or 0 before Create.
  int32_t Size() const { return size_; }
  // N + 1, the count of every spectrum.
  int32_t BinCount() const { return size_ + 1; }

  // Splits the 2N-sample window made of firstCount samples of first, then
  // secondCount samples of second, then zeros, into the N + 1 bins of
  // spectrum. The counts are even and fit the window together; spectrum
  // holds exactly N + 1 values. Returns 0, or -1 with spectrum untouched
  // when a size does not fit, before Create, or when the transform failed.
  int32_t Split(FftHandle& fft, const float* first, int32_t firstCount, const float* second,
                int32_t secondCount, SplitComplexBuffer& spectrum);

  // Merges the N + 1 bins of spectrum back to the time domain and writes
  // samples from .. from + count - 1 of the 2N-sample window to samples. from
  // and count are even and fit the window. Returns 0, or -1 with samples
  // untouched when a size does not fit, before Create, or when the transform
  // failed.
  int32_t Merge(FftHandle& fft, const SplitComplexBuffer& spectrum, int32_t from, int32_t count,
                float* samples);

  // W1[i] = ((1 + sin t)/2, -cos t/2) and W2[i] = ((1 - sin t)/2, cos t/2),
  // t = (i x -6.283185 x 0.5) / N in single precision: the constant as the
  // tables were first made, not the float nearest 2 pi.
  const SplitComplexBuffer& TwiddleW1() const { return twiddleW1_; }
  const SplitComplexBuffer& TwiddleW2() const { return twiddleW2_; }

 private:
  void Release();
  bool FitsWindow(int32_t from, int32_t count) const;
  void Pack(const float* samples, int32_t firstPair, int32_t pairs);

  SplitComplexBuffer twiddleW1_;
  SplitComplexBuffer twiddleW2_;
  SplitComplexBuffer packed_;  // N + 1 values: z, then Z with Z[N] = Z[0]
  int32_t size_ = 0;
};
