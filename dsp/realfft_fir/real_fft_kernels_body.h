// The one body of the 1- to 8-point real kernels, instantiated by each
// column's file with that column's instruction set. Each value is rounded to
// float at every step in the order written (-ffp-contract=off), so all builds
// agree bit for bit; every input is held before the first store, so the
// kernels run in place.
#pragma once

#include <bit>

#include "dsp/realfft_fir/real_fft_kernels.h"
// FirstStage, and r = cos(pi/4) as kSqrtHalf and kMinusSqrtHalf: the same
// rounding rules and constants as the complex kernels.
#include "dsp/core/fft_small_kernels_body.h"

namespace {

// r in the 8-point forward kernels, R = 2 cos(pi/4) in the inverse ones, each
// also stored negated.
inline constexpr float kR = kSqrtHalf;
inline constexpr float kMinusR = kMinusSqrtHalf;
inline constexpr float kTwoR = std::bit_cast<float>(0x3fb504f3u);
inline constexpr float kMinusTwoR = std::bit_cast<float>(0xbfb504f3u);

template <bool Scaled>
inline void RealFft1Body(const float* x, float* y, float s) {
  y[0] = FirstStage<Scaled>(x[0], s);
}

// Both directions.
template <bool Scaled>
inline void RealFft2Body(const float* x, float* y, float s) {
  const float x0 = x[0], x1 = x[1];
  y[0] = FirstStage<Scaled>(x0 + x1, s);
  y[1] = FirstStage<Scaled>(x0 - x1, s);
}

template <bool Scaled>
inline void RealFft4ForwardBody(const float* x, float* y, float s) {
  const float x0 = x[0], x1 = x[1], x2 = x[2], x3 = x[3];
  const float a = FirstStage<Scaled>(x0 + x2, s), c = FirstStage<Scaled>(x3 + x1, s);
  const float p = FirstStage<Scaled>(x0 - x2, s), q = FirstStage<Scaled>(x3 - x1, s);
  y[0] = a + c, y[1] = a - c, y[2] = p, y[3] = q;
}

// Input X0, X2, R1, I1.
template <bool Scaled>
inline void RealFft4InverseBody(const float* x, float* y, float s) {
  const float x0 = x[0], x1 = x[1], x2 = x[2], x3 = x[3];
  const float t1 = FirstStage<Scaled>(x0 + x1, s), t2 = FirstStage<Scaled>(x0 - x1, s);
  const float t3 = FirstStage<Scaled>(x2 + x2, s), t4 = FirstStage<Scaled>(x3 + x3, s);
  y[0] = t1 + t3, y[1] = t2 - t4, y[2] = t1 - t3, y[3] = t2 + t4;
}

template <bool Scaled>
inline void RealFft8ForwardBody(const float* x, float* y, float s) {
  const float x0 = x[0], x1 = x[1], x2 = x[2], x3 = x[3];
  const float x4 = x[4], x5 = x[5], x6 = x[6], x7 = x[7];
  const float a = FirstStage<Scaled>(x0 + x4, s), b = FirstStage<Scaled>(x2 + x6, s);
  const float c = FirstStage<Scaled>(x1 + x5, s), d = FirstStage<Scaled>(x3 + x7, s);
  const float p = FirstStage<Scaled>(x0 - x4, s), q = FirstStage<Scaled>(x2 - x6, s);
  const float u = FirstStage<Scaled>(x1 - x5, s), v = FirstStage<Scaled>(x3 - x7, s);
  y[0] = (a + b) + (c + d);
  y[1] = (a + b) - (c + d);
  y[2] = p + (u - v) * kR;
  y[3] = (u + v) * kMinusR - q;
  y[4] = a - b;
  y[5] = d - c;
  y[6] = p - (u - v) * kR;
  y[7] = q + (u + v) * kMinusR;
}

// Input X0, X4, R1, I1, R2, I2, R3, I3.
template <bool Scaled>
inline void RealFft8InverseBody(const float* x, float* y, float s) {
  const float x0 = x[0], x1 = x[1], x2 = x[2], x3 = x[3];
  const float x4 = x[4], x5 = x[5], x6 = x[6], x7 = x[7];
  const float t1 = FirstStage<Scaled>(x0 + x1, s), t2 = FirstStage<Scaled>(x0 - x1, s);
  const float t3 = FirstStage<Scaled>(x4 + x4, s), t4 = FirstStage<Scaled>(x5 + x5, s);
  const float t5 = FirstStage<Scaled>(x2 + x6, s), t6 = FirstStage<Scaled>(x2 - x6, s);
  const float t7 = FirstStage<Scaled>(x3 + x7, s), t8 = FirstStage<Scaled>(x3 - x7, s);
  y[0] = (t1 + t3) + (t5 + t5);
  y[4] = (t1 + t3) - (t5 + t5);
  y[2] = (t1 - t3) - (t8 + t8);
  y[6] = (t1 - t3) + (t8 + t8);
  y[1] = (t2 - t4) + (t6 - t7) * kTwoR;
  y[5] = (t2 - t4) - (t6 - t7) * kTwoR;
  y[3] = (t2 + t4) + (t6 + t7) * kMinusTwoR;
  y[7] = (t2 + t4) - (t6 + t7) * kMinusTwoR;
}

// The four 8-point kernels of one build: a column's own copy for the
// HalfSpectrumNyquistSecond table.
template <typename Column>
struct RealFft8Builds {
  static void Forward(const float* x, float* y) { RealFft8ForwardBody<false>(x, y, 1.0f); }
  static void ForwardScaled(const float* x, float* y, float s) { RealFft8ForwardBody<true>(x, y, s); }
  static void Inverse(const float* x, float* y) { RealFft8InverseBody<false>(x, y, 1.0f); }
  static void InverseScaled(const float* x, float* y, float s) { RealFft8InverseBody<true>(x, y, s); }
};

// A column's HalfSpectrumNyquistSecond table: the shared 1-point kernels,
// the 2- and 4-point kernels of the given set, the table's own 8-point copies.
template <typename Column, typename Kernels>
constexpr RealFftKernelTable NyquistSecondTable() {
  using Eight = RealFft8Builds<Column>;
  using One = RealFftKernelSet<column0::Column>;
  return {
      {One::RealFft1, Kernels::RealFft2, Kernels::RealFft4Forward, Eight::Forward},
      {One::RealFft1Scaled, Kernels::RealFft2Scaled, Kernels::RealFft4ForwardScaled,
       Eight::ForwardScaled},
      {One::RealFft1, Kernels::RealFft2, Kernels::RealFft4Inverse, Eight::Inverse},
      {One::RealFft1Scaled, Kernels::RealFft2Scaled, Kernels::RealFft4InverseScaled,
       Eight::InverseScaled},
  };
}

}  // namespace

template <typename Column>
void RealFftKernelSet<Column>::RealFft1(const float* x, float* y) {
  RealFft1Body<false>(x, y, 1.0f);
}
template <typename Column>
void RealFftKernelSet<Column>::RealFft1Scaled(const float* x, float* y, float s) {
  RealFft1Body<true>(x, y, s);
}
template <typename Column>
void RealFftKernelSet<Column>::RealFft2(const float* x, float* y) {
  RealFft2Body<false>(x, y, 1.0f);
}
template <typename Column>
void RealFftKernelSet<Column>::RealFft2Scaled(const float* x, float* y, float s) {
  RealFft2Body<true>(x, y, s);
}
template <typename Column>
void RealFftKernelSet<Column>::RealFft4Forward(const float* x, float* y) {
  RealFft4ForwardBody<false>(x, y, 1.0f);
}
template <typename Column>
void RealFftKernelSet<Column>::RealFft4ForwardScaled(const float* x, float* y, float s) {
  RealFft4ForwardBody<true>(x, y, s);
}
template <typename Column>
void RealFftKernelSet<Column>::RealFft4Inverse(const float* x, float* y) {
  RealFft4InverseBody<false>(x, y, 1.0f);
}
template <typename Column>
void RealFftKernelSet<Column>::RealFft4InverseScaled(const float* x, float* y, float s) {
  RealFft4InverseBody<true>(x, y, s);
}
template <typename Column>
void RealFftKernelSet<Column>::RealFft8Forward(const float* x, float* y) {
  RealFft8ForwardBody<false>(x, y, 1.0f);
}
template <typename Column>
void RealFftKernelSet<Column>::RealFft8ForwardScaled(const float* x, float* y, float s) {
  RealFft8ForwardBody<true>(x, y, s);
}
template <typename Column>
void RealFftKernelSet<Column>::RealFft8Inverse(const float* x, float* y) {
  RealFft8InverseBody<false>(x, y, 1.0f);
}
template <typename Column>
void RealFftKernelSet<Column>::RealFft8InverseScaled(const float* x, float* y, float s) {
  RealFft8InverseBody<true>(x, y, s);
}
