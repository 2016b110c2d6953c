#include "effectlib/kzorvosurr/post/equalizer_design.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// Past a quarter turn the band's half-bandwidth omega / 2Q turns tan negative
// and the poles leave the unit circle (Q below 1 near the top of the band).
// Below it tan is positive and finite, so |a| < 1 and |c1| < 1 + a: the poles
// stay inside. 0.49 pi keeps a away from -1 as well; no band with Q >= 1
// below the frequency limit of the settings reaches it.
constexpr float kMaxHalfBandwidth = 0.49f * kPi;

// 20 decibels per decade of gain, or 40 for a half-gain pass.
float GainOf(float decibels, float perDecade) { return std::pow(10.0f, decibels / perDecade); }

float BandTangent(float omega, float q) { return std::tan(std::min(omega / (2.0f * q), kMaxHalfBandwidth)); }

}  // namespace

float MidGainConstant(float G, bool series) {
  if (G == 1.0f) return 0.5f;
  const float kappa = series ? (1.0f - std::sqrt((G * G * G * G + 1.0f) / 2.0f)) / (1.0f - G * G)
                             : (1.0f - std::sqrt((G * G + 1.0f) / 2.0f)) / (1.0f - G);
  // Within a few float steps of 0 dB the quotient is all rounding and can
  // reach 0 or 1, where the designs give NaN or a pole on the unit circle;
  // its limit there is 0.5.
  return kappa > 0.0f && kappa < 1.0f ? kappa : 0.5f;
}

// With c = 1 - 2 kappa the coefficient is
// (sqrt(1 - c^2) sin(omega) - (c cos(omega) + 1)) / (cos(omega) + c), but that
// form divides 0 by 0 where cos(omega) = -c, and in float it gives -2, 1.33,
// infinity or NaN a few steps from that point. With c = cos(phi) it is
// -cos((omega + phi) / 2) / cos((omega - phi) / 2), that is (t - 1) / (t + 1)
// with t = tan(omega / 2) tan(phi / 2) and tan(phi / 2) = sqrt(kappa / (1 -
// kappa)): no cancellation, and |a| < 1 for every t > 0, as for the
// sample-mode shelf, which is the case kappa = 0.5.
float BlockShelfCoefficient(float omega, float kappa) {
  const float t = std::tan(omega / 2.0f) / std::sqrt(1.0f / kappa - 1.0f);
  return (t - 1.0f) / (t + 1.0f);
}

// At a hertz or two cos(omega) rounds to 1 and c1 = -cos(omega) (1 + a) can
// land on the edge or a float step beyond it, a pole near z = 1.02 that
// diverges within seconds. The nearest float to the edge, or the one below
// it, is the least step that puts the pole back inside.
float StableSecondCoefficient(float c1, float a) {
  const double edge = 1.0 + double(a);
  if (!(std::fabs(double(c1)) >= edge)) return c1;
  if (!(edge > 0.0)) return 0.0f;
  float limit = static_cast<float>(edge);
  if (double(limit) >= edge) limit = std::nextafter(limit, 0.0f);
  return std::copysign(limit, c1);
}

// The low shelf's branch is the low-pass half (1 + A) / 2 of the all-pass A,
// the high shelf's the high-pass half (1 - A) / 2.
ShelfCoefficients DesignShelf(bool high, int32_t frequency, float gain, int32_t sampleRate,
                              int32_t blockMode, int32_t cascade) {
  const float side = high ? -1.0f : 1.0f;
  ShelfCoefficients c;
  if (blockMode == 0) {
    const float t = std::tan(kPi * float(frequency) / float(sampleRate));
    c.a = (t - 1.0f) / (t + 1.0f);
    c.b = (1.0f + side * c.a) / 2.0f;
    c.k = (GainOf(gain, 20.0f) - 1.0f) * c.b;
    return c;
  }
  const bool series = cascade == 2;
  const float G = GainOf(gain, series ? 40.0f : 20.0f);
  const float omega = 2.0f * kPi * float(frequency) / float(sampleRate);
  c.a = BlockShelfCoefficient(omega, MidGainConstant(G, series));
  if (series) {
    // Each pass carries the dry signal too: the reverse gain is the forward one.
    c.b = (1.0f + side * c.a) * (G - 1.0f) / 2.0f;
    c.k = c.b;
  } else {
    c.b = (1.0f + side * c.a) / 2.0f;
    c.k = (G - 1.0f) * c.b;
  }
  return c;
}

BandCoefficients DesignBand(int32_t frequency, float gain, float q, int32_t sampleRate,
                            int32_t blockMode, int32_t cascade) {
  const bool series = cascade == 2;
  const float omega = 2.0f * kPi * float(frequency) / float(sampleRate);
  const float t = BandTangent(omega, q);
  BandCoefficients c;
  if (blockMode == 0) {
    c.a = (1.0f - t) / (1.0f + t);
    c.c1 = StableSecondCoefficient(-std::cos(omega) * (1.0f + c.a), c.a);
    c.b = (1.0f - c.a) / 2.0f;
    c.k = (GainOf(gain, 20.0f) - 1.0f) * c.b;
    return c;
  }
  const float kappa = MidGainConstant(GainOf(gain, series ? 40.0f : 20.0f), series);
  const float s = std::sqrt(1.0f / kappa - 1.0f);
  c.a = (s - t) / (s + t);
  c.c1 = StableSecondCoefficient(-std::cos(omega) * (1.0f + c.a), c.a);
  if (series) {
    c.b = (GainOf(gain, 40.0f) - 1.0f) * (1.0f - c.a) / 2.0f;
    c.k = c.b;
  } else {
    c.b = (1.0f - c.a) / 2.0f;
    c.k = (GainOf(gain, 20.0f) - 1.0f) * c.b;
  }
  return c;
}
