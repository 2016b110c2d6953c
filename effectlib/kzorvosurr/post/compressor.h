// Feed-forward peak compressor working in dB. Every channel of a frame gets
// the same gain, taken from the largest magnitude of the frame: the excess
// over the threshold is smoothed by an attack/release pair and reduced by
// (1 - ratio). Infinite and NaN samples pass with the frame's gain but add
// no level. Processes in place (in == out) as well. Tests neither status nor
// constructionError; it allocates nothing.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/planar_module.h"
#include "effectlib/kzorvosurr/post/attack_release.h"

class Compressor : public PlanarModule {
 public:
  // dirtyFlags bits.
  static constexpr int32_t FormatChanged = 1 << 0;
  static constexpr int32_t ThresholdChanged = 1 << 1;
  static constexpr int32_t RatioChanged = 1 << 2;

  Compressor();

  // The base refusals (0 or more than 8 channels); then the rate goes to the
  // attack and release factors. 0 or -1.
  int32_t SetFormat(const WAVEFORMATEXTENSIBLE* format) override;
  // 1 when a format, threshold or ratio change was pending.
  int32_t Update() override;
  // n frames of every output channel; 0 for a format without channels.
  int32_t Process(ChannelArray in, ChannelArray out, int32_t n) override;

  virtual void SetThreshold(float db);
  // Output slope above the threshold: 1/6 is 6:1.
  virtual void SetRatio(float slope);
  virtual float GetThreshold();
  virtual float GetRatio();

  float thresholdDb;
  float ratio;
  float envelope;  // smoothed excess over the threshold, dB
  AttackRelease timing;
};
