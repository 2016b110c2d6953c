/*
 * Computes one gain per frame from the smoothed excess of its peak over the threshold and applies
 * it to every channel. Process reads threshold, ratio and timing factors directly, so the dirty
 * flags only decide what Update reports. The envelope persists between calls, which keeps the gain
 * continuous across buffers.
 */
#include "effectlib/kzorvosurr/post/compressor.h"

#include <cmath>

#include "effectlib/kzorvosurr/post/decibels.h"
#include "effectlib/kzorvosurr/post/frame_peak.h"

namespace {

// Keeps the logarithm of silence finite and the excess never exactly 0.
constexpr float kFloor = 1e-25f;

}  // namespace

Compressor::Compressor()
    : thresholdDb(-3.0f), ratio(1.0f / 6.0f), envelope(kFloor), timing(10.0f, 100.0f, 44100.0f) {}

int32_t Compressor::SetFormat(const WAVEFORMATEXTENSIBLE* format) {
  if (AudioModule::SetFormat(format) != 0) return -1;
  timing.SetSampleRate(static_cast<float>(format->Format.nSamplesPerSec));
  dirtyFlags |= FormatChanged;
  return 0;
}

int32_t Compressor::Update() {
  const int32_t changed = (dirtyFlags & (FormatChanged | ThresholdChanged | RatioChanged)) != 0;
  dirtyFlags = 0;
  return changed;
}

int32_t Compressor::Process(ChannelArray in, ChannelArray out, int32_t n) {
  Update();
  const int32_t channels = outputFormat.Format.nChannels;
  if (channels < 1) return 0;
  const float attack = timing.attack.coefficient;
  const float release = timing.release.coefficient;
  for (int32_t i = 0; i < n; ++i) {
    const float peak = FramePeak(in, channels, i);
    const float level = static_cast<float>(std::log(peak + kFloor) * DecibelsPerNeper);
    float over = level - thresholdDb;
    if (over < 0.0f) over = 0.0f;
    over = over + kFloor;

    // A rising excess uses the attack factor, a falling one the release factor; a factor near 1
    // moves the envelope slowly, and 0 would make it jump to the new excess.
    const float k = over > envelope ? attack : release;
    envelope = over + (envelope - over) * k;

    // With the threshold at -3 dB and ratio 1/6, a steady 0 dB peak has 3 dB of excess; the
    // reduction is -5/6 * 3 = -2.5 dB, a gain of about 0.75.
    const float reductionDb = (ratio - 1.0f) * (envelope - kFloor);
    const float gain = static_cast<float>(std::exp(reductionDb * NepersPerDecibel));
    for (int32_t ch = 0; ch < channels; ++ch) out[ch][i] = gain * in[ch][i];
  }
  return n;
}

void Compressor::SetThreshold(float db) {
  thresholdDb = db;
  dirtyFlags |= ThresholdChanged;
}

void Compressor::SetRatio(float slope) {
  ratio = slope;
  dirtyFlags |= RatioChanged;
}

float Compressor::GetThreshold() { return thresholdDb; }
float Compressor::GetRatio() { return ratio; }
