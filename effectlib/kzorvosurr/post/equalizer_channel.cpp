#include "effectlib/kzorvosurr/post/equalizer_channel.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr float kPi = 3.14159265358979f;

// Past a quarter turn the band's half-bandwidth omega / 2Q turns tan negative
// and the poles leave the unit circle (Q below 1 near the top of the band).
// Below it tan is positive and finite, so |a| < 1 and |c1| < 1 + a: the poles
// stay inside. 0.49 pi keeps a away from -1 as well; no band with Q >= 1
// below the frequency limit of the settings reaches it.
constexpr float kMaxHalfBandwidth = 0.49f * kPi;

constexpr int32_t kBlockLength = 256;
constexpr int32_t kTailLength = 1024;


// 20 decibels per decade of gain, or 40 for a half-gain pass.
float GainOf(float decibels, float perDecade) { return std::pow(10.0f, decibels / perDecade); }

float BandTangent(float omega, float q) { return std::tan(std::min(omega / (2.0f * q), kMaxHalfBandwidth)); }

// A band's poles lie inside the unit circle when |c1| < 1 + a. At a hertz or
// two cos(omega) rounds to 1 and c1 = -cos(omega) (1 + a) can land on that
// edge or a float step beyond it, a pole near z = 1.02 that diverges within
// seconds; the least step towards 0 puts it back inside.
float StableSecondCoefficient(float c1, float a) {
  const double edge = 1.0 + double(a);
  while (std::fabs(double(c1)) >= edge && c1 != 0.0f) c1 = std::nextafter(c1, 0.0f);
  return c1;
}

// The block-mode designs put the bandwidth where the zero-phase response lies
// halfway in power between 1 and the section's gain; this is the share of the
// filtered branch that the response has there. G is the gain of one pass.
float MidGainConstant(float G, bool series) {
  if (G == 1.0f) return 0.5f;
  const float kappa = series ? (1.0f - std::sqrt((G * G * G * G + 1.0f) / 2.0f)) / (1.0f - G * G)
                             : (1.0f - std::sqrt((G * G + 1.0f) / 2.0f)) / (1.0f - G);
  // Within a few float steps of 0 dB the quotient is all rounding and can
  // reach 0 or 1, where the designs give NaN or a pole on the unit circle;
  // its limit there is 0.5.
  return kappa > 0.0f && kappa < 1.0f ? kappa : 0.5f;
}

// All-pass coefficient of a block-mode shelf at omega. With c = 1 - 2 kappa
// it is (sqrt(1 - c^2) sin(omega) - (c cos(omega) + 1)) / (cos(omega) + c),
// but that form divides 0 by 0 where cos(omega) = -c, and in float it gives
// -2, 1.33, infinity or NaN a few steps from that point. With c = cos(phi) it
// is -cos((omega + phi) / 2) / cos((omega - phi) / 2), that is
// (t - 1) / (t + 1) with t = tan(omega / 2) tan(phi / 2), and
// tan(phi / 2) = sqrt(kappa / (1 - kappa)): no cancellation, and |a| < 1 for
// every t > 0, as for the sample-mode shelf, which is the case kappa = 0.5.
float BlockShelfCoefficient(float omega, float kappa) {
  const float t = std::tan(omega / 2.0f) / std::sqrt(1.0f / kappa - 1.0f);
  return (t - 1.0f) / (t + 1.0f);
}

struct ShelfCoefficients {
  float a, k, b;  // all-pass coefficient, forward gain, reverse-pass gain
};

// side +1 designs the low shelf, whose branch is the low-pass half (1 + A) / 2
// of the all-pass A; side -1 the high shelf with (1 - A) / 2.
ShelfCoefficients DesignShelf(int32_t frequency, float gain, float side, int32_t sampleRate, int32_t blockMode,
                              int32_t cascade) {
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

}  // namespace

EqualizerChannel::EqualizerChannel(int32_t rate, int32_t configuration)
    : pending(PendingAll),
      blockMode(configuration & 1),
      cascade(configuration & 2),
      sampleRate(rate),
      bandOn{},
      lowShelfOn(uint8_t((configuration >> 2) & 1)),
      lowShelfFrequency(80),
      lowShelfGain(0.0f),
      lowA(0.0f), lowK(0.0f), lowB(0.0f), lowY1(0.0f), lowX1(0.0f),
      highShelfOn(uint8_t((configuration >> 3) & 1)),
      highShelfFrequency(5300),
      highShelfGain(0.0f),
      highA(0.0f), highK(0.0f), highB(0.0f), highY1(0.0f), highX1(0.0f),
      bandCount((configuration >> 4) & 15),
      blockLength(kBlockLength),
      tailLength(kTailLength),
      workLength(kBlockLength + kTailLength),
      constructionError(0) {
  bands.reset(new (std::nothrow) EqualizerBand[MaxBands]());
  if (bands) {
    // Placeholders until the Equalizer writes its layout.
    const int32_t top = sampleRate / 2;
    for (int32_t j = 0; j < bandCount; ++j) {
      int32_t f = j == 0 ? 650 : j == 1 ? 1800 : j == 2 ? 256 : 2 * bands[j - 1].frequency;
      if (f >= top) f = top - 1000;
      bands[j].frequency = f;
      bands[j].gain = 0.0f;
      bands[j].q = 1.0f;
    }
  }
  const int32_t span = blockLength + workLength;
  // Every array is asked for, whatever became of the one before.
  bool made = work.Reserve(workLength);
  made &= lowAccumulator.ReserveCleared(span);
  made &= highAccumulator.ReserveCleared(span);
  made &= bandAccumulators.ReserveCleared(MaxBands * span);
  made &= dryDelay.ReserveCleared(workLength);
  if (!bands || !made) constructionError = -1;
  std::fill(bandOn, bandOn + MaxBands, uint8_t(1));
  RecomputeCoefficients();
}

void EqualizerChannel::RecomputeCoefficients() {
  if (pending & PendingLowShelf) DesignLowShelf();
  if (pending & PendingHighShelf) DesignHighShelf();
  if (pending & PendingBands) DesignBands();
  pending &= ~(PendingLowShelf | PendingHighShelf | PendingBands);
}

void EqualizerChannel::DesignLowShelf() {
  const ShelfCoefficients c = DesignShelf(lowShelfFrequency, lowShelfGain, 1.0f, sampleRate, blockMode, cascade);
  lowA = c.a, lowK = c.k, lowB = c.b;
  lowY1 = 0.0f;
  lowX1 = 0.0f;
}

void EqualizerChannel::DesignHighShelf() {
  const ShelfCoefficients c = DesignShelf(highShelfFrequency, highShelfGain, -1.0f, sampleRate, blockMode, cascade);
  highA = c.a, highK = c.k, highB = c.b;
  highY1 = 0.0f;
  highX1 = 0.0f;
}

void EqualizerChannel::DesignBands() {
  if (!bands) return;
  const bool series = cascade == 2;
  for (int32_t j = 0; j < bandCount; ++j) {
    EqualizerBand& band = bands[j];
    const float omega = 2.0f * kPi * float(band.frequency) / float(sampleRate);
    const float t = BandTangent(omega, band.q);
    if (blockMode == 0) {
      band.a = (1.0f - t) / (1.0f + t);
      band.c1 = StableSecondCoefficient(-std::cos(omega) * (1.0f + band.a), band.a);
      band.b = (1.0f - band.a) / 2.0f;
      band.k = (GainOf(band.gain, 20.0f) - 1.0f) * band.b;
    } else {
      const float kappa = MidGainConstant(GainOf(band.gain, series ? 40.0f : 20.0f), series);
      const float s = std::sqrt(1.0f / kappa - 1.0f);
      band.a = (s - t) / (s + t);
      band.c1 = StableSecondCoefficient(-std::cos(omega) * (1.0f + band.a), band.a);
      if (series) {
        band.b = (GainOf(band.gain, 40.0f) - 1.0f) * (1.0f - band.a) / 2.0f;
        band.k = band.b;
      } else {
        band.b = (1.0f - band.a) / 2.0f;
        band.k = (GainOf(band.gain, 20.0f) - 1.0f) * band.b;
      }
    }
    band.y2 = band.y1 = band.x2 = band.x1 = 0.0f;
  }
  // In the series form the accumulators carry the whole signal in flight,
  // not only the bands' branches: clearing them would drop it.
  if (cascade == 0) bandAccumulators.Fill(0.0f);
}

float EqualizerChannel::LowShelfStep(float in) {
  const float u = lowK * (in + lowX1) - lowA * lowY1;
  lowY1 = u;
  lowX1 = in;
  return u;
}

float EqualizerChannel::HighShelfStep(float in) {
  const float u = highK * (in - highX1) - highA * highY1;
  highY1 = u;
  highX1 = in;
  return u;
}

float EqualizerChannel::BandStep(EqualizerBand& band, float in) {
  const float u = band.k * (in - band.x2) - band.c1 * band.y1 - band.a * band.y2;
  band.x2 = band.x1;
  band.x1 = in;
  band.y2 = band.y1;
  band.y1 = u;
  return u;
}

int32_t EqualizerChannel::RunChannel(float* x, float* y) {
  if (constructionError != 0) return 0;
  x[0] += 1e-12f;
  RecomputeCoefficients();
  if (blockMode == 1) return RunBlock(x, y);
  RunSamples(x, y);
  return 0;
}

void EqualizerChannel::RunSamples(const float* x, float* y) {
  const bool series = cascade != 0;
  for (int32_t n = 0; n < kBlockLength; ++n) {
    const float in = x[n];
    if (series) {
      float v = in;
      if (lowShelfOn) v += LowShelfStep(v);
      for (int32_t j = 0; j < bandCount; ++j) {
        if (bandOn[j]) v += BandStep(bands[j], v);
      }
      if (highShelfOn) v += HighShelfStep(v);
      y[n] = v;
    } else {
      float sum = 0.0f;
      if (lowShelfOn) sum += LowShelfStep(in);
      for (int32_t j = 0; j < bandCount; ++j) {
        if (bandOn[j]) sum += BandStep(bands[j], in);
      }
      if (highShelfOn) sum += HighShelfStep(in);
      y[n] = in + sum;
    }
  }
}
