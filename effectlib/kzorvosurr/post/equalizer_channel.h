// The filter state of one audio channel of the equaliser: up to 15 peaking
// bands, a low shelf and a high shelf, summed in parallel (each section sees
// the channel's input and adds its branch to it) or run in series.
//
// Every section is the filtered branch of an all-pass decomposition: a shelf
// adds (G - 1) times the low- or high-pass half of a first-order all-pass, a
// band (G - 1) times the band-pass half of a second-order one, G being the
// section's linear gain. So a section at 0 dB has a forward gain of exactly 0.
//
// Two ways to run a block of 256 samples:
// - sample by sample with the recursive sections (blockMode 0);
// - zero-phase block mode (blockMode 1): every section runs backwards over each
//   block, with 1024 samples of ringing into the past, then forwards over the
//   overlap-added result, so its phase cancels and its magnitude is squared.
//   The output lags the input by 1280 samples in the parallel form and by 1280
//   per active section in the series form.
//
// The owning Equalizer writes the switches and parameters directly and marks
// them in `pending`; designs run at the start of the next block. All memory is
// allocated in the constructor; a failed allocation leaves constructionError
// at -1 and the channel then processes nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "effectlib/kzorvosurr/modules/sample_array.h"

struct EqualizerBand {
  int32_t frequency;  // Hz
  float gain;         // dB
  float q;
  float c1;  // second all-pass coefficient
  float a;   // first all-pass coefficient
  float k;   // forward gain
  float b;   // reverse-pass gain
  float y2, y1;  // previous outputs
  float x2, x1;  // previous inputs
};

class EqualizerChannel {
 public:
  static constexpr int32_t MaxBands = 15;
  static constexpr int32_t PendingLowShelf = 1;
  static constexpr int32_t PendingHighShelf = 2;
  static constexpr int32_t PendingBands = 4;
  static constexpr int32_t PendingAll = 15;

  // configuration = band count x 16 + 8 (high shelf on) + 4 (low shelf on)
  // + 2 (series) + 1 (block mode). Designs every section at once.
  EqualizerChannel(int32_t sampleRate, int32_t configuration);
  EqualizerChannel(const EqualizerChannel&) = delete;
  EqualizerChannel& operator=(const EqualizerChannel&) = delete;

  // Runs the designs marked in `pending` and clears their bits.
  void RecomputeCoefficients();
  // Each clears its section's forward state. DesignBands designs the bands in
  // use; in the parallel form it also clears the band accumulators.
  void DesignLowShelf();
  void DesignHighShelf();
  void DesignBands();

  // One block of 256 samples from x to y (distinct buffers). Adds 1e-12 to
  // x[0] in the caller's buffer first, against denormal states. Returns 0, and
  // 0 without writing y for a channel whose allocations failed; -1 in block
  // mode when blockLength is not 256 (y not written).
  int32_t RunChannel(float* x, float* y);

  int32_t pending;    // designs to recompute: PendingLowShelf | PendingHighShelf | PendingBands
  int32_t blockMode;  // 1 zero-phase block mode, 0 sample by sample
  int32_t cascade;    // 0 parallel, 2 series
  int32_t sampleRate;  // Hz, fixed when built
  uint8_t bandOn[MaxBands];
  uint8_t lowShelfOn;
  int32_t lowShelfFrequency;  // Hz
  float lowShelfGain;         // dB
  float lowA, lowK, lowB;     // all-pass coefficient, forward gain, reverse-pass gain
  float lowY1, lowX1;
  uint8_t highShelfOn;
  int32_t highShelfFrequency;
  float highShelfGain;
  float highA, highK, highB;
  float highY1, highX1;
  int32_t bandCount;
  std::unique_ptr<EqualizerBand[]> bands;  // MaxBands records
  int32_t blockLength;  // N
  int32_t tailLength;   // T, ringing kept before each block in block mode
  int32_t workLength;   // L = N + T
  SampleArray work;              // L, reverse-pass scratch
  SampleArray dryDelay;          // L, dry path of the parallel block mode
  SampleArray lowAccumulator;    // N + L
  SampleArray highAccumulator;   // N + L
  SampleArray bandAccumulators;  // MaxBands x (N + L), band j at j x (N + L)
  int32_t constructionError;

 private:
  void RunSamples(const float* x, float* y);
  int32_t RunBlock(const float* x, float* y);

  // Block mode: the section's difference equation over the time-reversed
  // block x, continued over tailLength samples of silence, overlap-added into
  // the section's accumulator.
  void ReverseLowShelfPass(const float* x, float* accumulator);
  void ReverseHighShelfPass(const float* x, float* accumulator);
  void ReverseBandPass(const EqualizerBand& band, const float* x, float* accumulator);
  void AddReversedBlock(const float* x, float* accumulator);
  float* BandAccumulator(int32_t j);

  // One forward step of a section from its lasting state.
  float LowShelfStep(float in);
  float HighShelfStep(float in);
  static float BandStep(EqualizerBand& band, float in);
};
