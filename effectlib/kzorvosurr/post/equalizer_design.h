// The coefficient designs of the equaliser's sections, in single precision:
// first-order shelves and second-order peaking bands, each the filtered
// branch of an all-pass decomposition, for the sample-by-sample mode and for
// the zero-phase block mode (bandwidth at the mid-gain point; in the series
// form each of the two passes carries half the gain in dB).
#pragma once

#include <cstdint>

// The coefficients of a shelf: y = k (x +- x1) - a y1 forwards, b the gain
// of the reverse pass.
struct ShelfCoefficients {
  float a;  // all-pass coefficient
  float k;  // forward gain
  float b;  // reverse-pass gain
};

// The coefficients of a band: y = k (x - x2) - c1 y1 - a y2 forwards, b the
// gain of the reverse pass.
struct BandCoefficients {
  float a;   // first all-pass coefficient
  float c1;  // second all-pass coefficient
  float k;   // forward gain
  float b;   // reverse-pass gain
};

// A low shelf (high false) or a high shelf at frequency Hz and gain dB.
// blockMode non-zero chooses the block-mode design, cascade 2 the series
// form of it.
ShelfCoefficients DesignShelf(bool high, int32_t frequency, float gain, int32_t sampleRate,
                              int32_t blockMode, int32_t cascade);

// A peaking band at frequency Hz, gain dB and quality factor q, in the same
// modes and forms.
BandCoefficients DesignBand(int32_t frequency, float gain, float q, int32_t sampleRate,
                            int32_t blockMode, int32_t cascade);

// The steps of the designs.

// Block mode: the share of the filtered branch in the zero-phase response
// where that response lies halfway in power between 1 and the section's
// gain G of one pass; 0.5 at G = 1 and wherever rounding would leave 0 to 1.
float MidGainConstant(float G, bool series);

// Block mode: the all-pass coefficient of a shelf at omega (radians per
// sample) for the mid-gain constant kappa; |a| < 1 for 0 < omega < pi.
float BlockShelfCoefficient(float omega, float kappa);

// The second all-pass coefficient c1 stepped towards 0 until the band's
// poles lie inside the unit circle, |c1| < 1 + a: c1 itself when it is
// inside already, else the float of largest magnitude below 1 + a with c1's
// sign (0 when 1 + a is not positive). Computed at once, whatever the
// distance.
float StableSecondCoefficient(float c1, float a);
