/*
 * Filters one channel in blocks of 256 samples, either sample by sample or through RunBlock.
 * RunChannel first runs the designs marked in `pending`, so parameters written between calls take
 * effect at a block boundary, and then chooses the path by blockMode. Both paths advance the same
 * step functions, whose last inputs and outputs carry over from block to block. A design clears
 * that state for its own section.
 */
#include "effectlib/kzorvosurr/post/equalizer_channel.h"

#include <algorithm>
#include <new>

#include "effectlib/kzorvosurr/post/equalizer_design.h"
#include "effectlib/kzorvosurr/post/state_floor.h"

namespace {

constexpr int32_t kBlockLength = 256;
constexpr int32_t kTailLength = 1024;

}  // namespace

// Configuration 61 (3 x 16 + 8 + 4 + 1) gives three bands, both shelves, the parallel form and
// block mode. cascade keeps the bit's own value, 2, which the designs compare with.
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
      // At 48000 Hz the third band onwards takes 256, 512 and so on up to 16384; the next
      // doubling, 32768, passes half the rate and becomes 23000.
      int32_t f = j == 0 ? 650 : j == 1 ? 1800 : j == 2 ? 256 : 2 * bands[j - 1].frequency;
      if (f >= top) f = top - 1000;
      bands[j].frequency = f;
      bands[j].gain = 0.0f;
      bands[j].q = 1.0f;
    }
  }
  // 256 + 1280 = 1536: a forward pass consumes the first 256 entries, then moves the 1280 behind
  // them down.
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
  const ShelfCoefficients c = DesignShelf(false, lowShelfFrequency, lowShelfGain, sampleRate, blockMode, cascade);
  lowA = c.a, lowK = c.k, lowB = c.b;
  lowY1 = 0.0f;
  lowX1 = 0.0f;
}

void EqualizerChannel::DesignHighShelf() {
  const ShelfCoefficients c = DesignShelf(true, highShelfFrequency, highShelfGain, sampleRate, blockMode, cascade);
  highA = c.a, highK = c.k, highB = c.b;
  highY1 = 0.0f;
  highX1 = 0.0f;
}

void EqualizerChannel::DesignBands() {
  if (!bands) return;
  for (int32_t j = 0; j < bandCount; ++j) {
    EqualizerBand& band = bands[j];
    const BandCoefficients c = DesignBand(band.frequency, band.gain, band.q, sampleRate, blockMode, cascade);
    band.a = c.a, band.c1 = c.c1, band.k = c.k, band.b = c.b;
    band.y2 = band.y1 = band.x2 = band.x1 = 0.0f;
  }
  // In the series form the accumulators carry the whole signal in flight,
  // not only the bands' branches: clearing them would drop it.
  if (cascade == 0) bandAccumulators.Fill(0.0f);
}

// A constant input settles at 2 lowK / (1 + lowA) times itself, which is G - 1 in the sample-mode
// design: with G = 2 an input of 1 yields 1, and adding the dry signal makes 2.
float EqualizerChannel::LowShelfStep(float in) {
  const float u = SettledState(lowK * (in + lowX1) - lowA * lowY1);
  lowY1 = u;
  lowX1 = in;
  return u;
}

float EqualizerChannel::HighShelfStep(float in) {
  const float u = SettledState(highK * (in - highX1) - highA * highY1);
  highY1 = u;
  highX1 = in;
  return u;
}

// in - x2 vanishes for constant and for alternating input, so a band settles to nothing at both
// ends of the spectrum. Settling precedes the shift, so y2 receives y1 as settled.
float EqualizerChannel::BandStep(EqualizerBand& band, float in) {
  float u = band.k * (in - band.x2) - band.c1 * band.y1 - band.a * band.y2;
  SettleSecondOrder(u, band.y1);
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

// Two bands with the same centre and linear gain 2 give 1 + 1 + 1 = 3 there in parallel, but 2 x 2
// = 4 in series. A section switched off is not stepped, so its state stays frozen until it runs
// again or is redesigned.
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
