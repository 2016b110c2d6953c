// The one body of the 1- to 8-point kernels, a template over the column,
// instantiated by each column's file with that column's instruction set.
// Every input is read before any output is written, so the kernels run in
// place.
#pragma once

#include <bit>
#include <cstdint>

#include "dsp/core/fft_small_kernels.h"

namespace {

// Scaled forms multiply the first-stage sums and differences.
template <bool Scaled>
inline float FirstStage(float v, float factor) {
  // The choice is made at compile time, so the unscaled kernels contain no multiplication and
  // ignore whatever factor they are handed.
  if constexpr (Scaled) {
    return v * factor;
  } else {
    (void)factor;
    return v;
  }
}

// A one-point transform is the identity, so this only copies or scales. Column plays no part in
// the arithmetic; it only makes each column's instantiation a function of its own.
template <typename Column, bool Scaled>
inline void SmallFft1(const float* sr, const float* si, float* dr, float* di, float factor) {
  const float re = FirstStage<Scaled>(sr[0], factor), im = FirstStage<Scaled>(si[0], factor);
  dr[0] = re, di[0] = im;
}

template <typename Column, bool Scaled>
inline void SmallFft2(const float* sr, const float* si, float* dr, float* di, float factor) {
  // The copies matter in place: storing dr[0] would otherwise destroy the sr[0] that the
  // difference still needs.
  const float r0 = sr[0], r1 = sr[1], i0 = si[0], i1 = si[1];
  dr[0] = FirstStage<Scaled>(r0 + r1, factor), di[0] = FirstStage<Scaled>(i0 + i1, factor);
  dr[1] = FirstStage<Scaled>(r0 - r1, factor), di[1] = FirstStage<Scaled>(i0 - i1, factor);
}

struct Point {
  float re;
  float im;
};

// The 4-point form on y0..y3: first stage p = y0 + y2, q = y0 - y2,
// r = y1 + y3, d = y1 - y3; then p + r, q - i d, p - r, q + i d.
template <typename Column, bool Scaled>
inline void FourPointForm(Point y0, Point y1, Point y2, Point y3, float factor, Point out[4]) {
  // Each output below adds or subtracts exactly one of p, q and one of r, d, so scaling these four
  // applies the factor once per input. Real inputs 1, 2, 3, 4 unscaled give p = 4, q = -2, r = 6,
  // d = -2, hence outputs 10, -2 + 2i, -2, -2 - 2i.
  const Point p{FirstStage<Scaled>(y0.re + y2.re, factor), FirstStage<Scaled>(y0.im + y2.im, factor)};
  const Point q{FirstStage<Scaled>(y0.re - y2.re, factor), FirstStage<Scaled>(y0.im - y2.im, factor)};
  const Point r{FirstStage<Scaled>(y1.re + y3.re, factor), FirstStage<Scaled>(y1.im + y3.im, factor)};
  const Point d{FirstStage<Scaled>(y1.re - y3.re, factor), FirstStage<Scaled>(y1.im - y3.im, factor)};
  out[0] = {p.re + r.re, p.im + r.im};
  // Multiplying d by -i gives (d.im, -d.re), so the rotation is a swap with a sign change and
  // costs no multiplication.
  out[1] = {q.re + d.im, q.im - d.re};
  out[2] = {p.re - r.re, p.im - r.im};
  out[3] = {q.re - d.im, q.im + d.re};
}

template <typename Column, bool Scaled>
inline void SmallFft4(const float* sr, const float* si, float* dr, float* di, float factor) {
  Point x[4];
  FourPointForm<Column, Scaled>({sr[0], si[0]}, {sr[1], si[1]}, {sr[2], si[2]}, {sr[3], si[3]}, factor, x);
  // The points went into the form by value and the results sit in x, so these stores may overwrite
  // the sources.
  for (int32_t k = 0; k < 4; ++k) dr[k] = x[k].re, di[k] = x[k].im;
}

// cos(pi/4) as float, and its negation.
inline constexpr float kSqrtHalf = std::bit_cast<float>(0x3F3504F3u);
// Carrying the sign in the constant spares the k = 3 twiddle a separate negation.
inline constexpr float kMinusSqrtHalf = std::bit_cast<float>(0xBF3504F3u);

// Splits the input into even and odd positions, transforms each half with the 4-point form, then
// joins them. Both halves take the factor in their first stage, so the join must not scale again.
template <typename Column, bool Scaled>
inline void SmallFft8(const float* sr, const float* si, float* dr, float* di, float factor) {
  Point e[4], o[4];
  FourPointForm<Column, Scaled>({sr[0], si[0]}, {sr[2], si[2]}, {sr[4], si[4]}, {sr[6], si[6]}, factor, e);
  FourPointForm<Column, Scaled>({sr[1], si[1]}, {sr[3], si[3]}, {sr[5], si[5]}, {sr[7], si[7]}, factor, o);
  // t[k] is o[k] times exp(-2 pi i k / 8). For o[1] = (1, 0) this gives (kSqrtHalf, -kSqrtHalf); k
  // = 2 is again the plain -i rotation.
  const Point t[4] = {
      o[0],
      {(o[1].re + o[1].im) * kSqrtHalf, (o[1].im - o[1].re) * kSqrtHalf},
      {o[2].im, -o[2].re},
      {(o[3].re - o[3].im) * kMinusSqrtHalf, (o[3].re + o[3].im) * kMinusSqrtHalf},
  };
  // The twiddle for k + 4 is the negative of that for k, so one product serves two outputs.
  for (int32_t k = 0; k < 4; ++k) {
    dr[k] = e[k].re + t[k].re, di[k] = e[k].im + t[k].im;
    dr[k + 4] = e[k].re - t[k].re, di[k + 4] = e[k].im - t[k].im;
  }
}

}  // namespace

template <typename Column>
void SmallFftKernels<Column>::ComplexFft1(const float* sr, const float* si, float* dr, float* di) {
  // The 1.0f only fills the parameter; with Scaled false it is never multiplied in.
  SmallFft1<Column, false>(sr, si, dr, di, 1.0f);
}
template <typename Column>
void SmallFftKernels<Column>::ComplexFft2(const float* sr, const float* si, float* dr, float* di) {
  SmallFft2<Column, false>(sr, si, dr, di, 1.0f);
}
template <typename Column>
void SmallFftKernels<Column>::ComplexFft4(const float* sr, const float* si, float* dr, float* di) {
  SmallFft4<Column, false>(sr, si, dr, di, 1.0f);
}
template <typename Column>
void SmallFftKernels<Column>::ComplexFft8(const float* sr, const float* si, float* dr, float* di) {
  SmallFft8<Column, false>(sr, si, dr, di, 1.0f);
}
template <typename Column>
void SmallFftKernels<Column>::ComplexFft1Scaled(const float* sr, const float* si, float* dr,
                                                float* di, float factor) {
  SmallFft1<Column, true>(sr, si, dr, di, factor);
}
template <typename Column>
void SmallFftKernels<Column>::ComplexFft2Scaled(const float* sr, const float* si, float* dr,
                                                float* di, float factor) {
  SmallFft2<Column, true>(sr, si, dr, di, factor);
}
template <typename Column>
void SmallFftKernels<Column>::ComplexFft4Scaled(const float* sr, const float* si, float* dr,
                                                float* di, float factor) {
  SmallFft4<Column, true>(sr, si, dr, di, factor);
}
template <typename Column>
void SmallFftKernels<Column>::ComplexFft8Scaled(const float* sr, const float* si, float* dr,
                                                float* di, float factor) {
  // The factor is used as given and not checked against the length: an input of 1 at position 0
  // with factor 0.125 yields 0.125 in all eight real outputs.
  SmallFft8<Column, true>(sr, si, dr, di, factor);
}
