// The built-in tunings of the bass enhancer: eight presets for each of the
// rates 32000, 44100 and 48000 Hz. Row = rate index x 8 + preset, with rate
// index 0, 1, 2 for 32000, 44100, 48000 Hz.
#pragma once

#include <cstdint>

// One row, 16 values. Columns:
//   0      low-pass input gain b0 (1 - pole)
//   1      low-pass pole p: y = b0 x + p y1
//   2..4   band-pass 1: gain g, feedbacks c1, c2: y = g (x - x2) + c1 y1 + c2 y2
//   5..7   band-pass 2, the same form
//   8..10  band-pass 3, the same form
//   11     fall rate of the envelope
//   12     rise rate of the envelope
//   13     envelope weight parameter
//   14     not used
//   15     gain of the mono sum
struct BassPreset {
  float values[16];
};

inline constexpr int32_t BassPresetRateCount = 3;
inline constexpr int32_t BassPresetsPerRate = 8;
inline constexpr int32_t BassPresetCount = BassPresetRateCount * BassPresetsPerRate;

inline constexpr int32_t BassColumnLowPassGain = 0;
inline constexpr int32_t BassColumnLowPassPole = 1;
inline constexpr int32_t BassColumnBandPass1 = 2;  // g, c1, c2 from here on
inline constexpr int32_t BassColumnBandPass2 = 5;
inline constexpr int32_t BassColumnBandPass3 = 8;
inline constexpr int32_t BassColumnFallRate = 11;
inline constexpr int32_t BassColumnRiseRate = 12;
inline constexpr int32_t BassColumnEnvelopeWeight = 13;
inline constexpr int32_t BassColumnMonoGain = 15;

extern const BassPreset BassPresets[BassPresetCount];
