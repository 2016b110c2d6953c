/*
 * Derives one gain per frame and applies it to audio read back from per-channel delay rings. In
 * Process the frame's peak, raised to at least the ceiling, enters a sliding maximum; the envelope
 * moves towards that maximum, and ceiling over envelope is the gain. Setters store their values
 * and raise dirtyFlags bits, and the Update at the start of Process answers these with ResetState.
 * A change in mid-stream therefore discards the audio still in the rings.
 */
#include "effectlib/kzorvosurr/post/limiter.h"

#include <algorithm>
#include <cmath>

#include "effectlib/kzorvosurr/post/decibels.h"
#include "effectlib/kzorvosurr/post/frame_peak.h"

Limiter::Limiter()
    : thresholdDb(-1.0f),
      threshold(1.0f),
      lookaheadSamples(0),
      holdCount(0),
      heldPeak(1.0f),
      attack(1.0f, 44100.0f),
      release(10.0f, 44100.0f),
      envelope(1.0f),
      ringMask(RingSize - 1),
      writeIndex(0) {
  // Reads the rate from attack, so attack must be constructed first: 44100 x 0.001 = 44.1,
  // truncated to a delay of 44 samples.
  SetLookahead(1.0f);
  if (!AllocateRings(2)) constructionError = -1;
}

bool Limiter::AllocateRings(int32_t channels) {
  for (int32_t ch = 0; ch < channels; ++ch) {
    // Rings that exist are kept, so a format with more channels adds only the missing ones and a
    // smaller one frees nothing.
    if (!rings[ch].Empty()) continue;
    if (!rings[ch].ReserveCleared(RingSize)) return false;
  }
  return true;
}

int32_t Limiter::SetFormat(const WAVEFORMATEXTENSIBLE* format) {
  if (AudioModule::SetFormat(format) != 0) return -1;
  // A failed allocation is not retried: once constructionError is set, later formats are refused
  // as well.
  if (constructionError == 0 && !AllocateRings(outputFormat.Format.nChannels)) {
    constructionError = -1;
  }
  if (constructionError != 0) {
    status = -1;
    return -1;
  }
  SetSampleRate(static_cast<float>(format->Format.nSamplesPerSec));
  return 0;
}

int32_t Limiter::Update() {
  const int32_t pending = RateChanged | ThresholdChanged | LookaheadChanged | ReleaseChanged;
  const int32_t changed = (dirtyFlags & pending) != 0;
  if (changed) ResetState();
  dirtyFlags = 0;
  return changed;
}

void Limiter::TakePeak(float peak) {
  // The clamp keeps the queue within its RingSize entries whatever was
  // written into lookaheadSamples.
  const uint32_t inFlight = static_cast<uint32_t>(std::clamp(lookaheadSamples, 0, MaxLookaheadSamples));
  // Unsigned subtraction keeps the age right when frameNumber_ wraps. With a look-ahead of 2 at
  // frame 5, the entry of frame 2 (age 3) goes and that of frame 3 stays.
  while (queueCount_ > 0 && frameNumber_ - peakQueue_[queueFront_].frame > inFlight) {
    queueFront_ = (queueFront_ + 1) % RingSize;
    --queueCount_;
  }
  // Equal peaks go too, since the newer one stays in flight longer. A queue of 5, 3 that meets a 4
  // becomes 5, 4.
  while (queueCount_ > 0 && peakQueue_[(queueFront_ + queueCount_ - 1) % RingSize].peak <= peak) {
    --queueCount_;
  }
  peakQueue_[(queueFront_ + queueCount_) % RingSize] = {peak, frameNumber_};
  ++queueCount_;

  heldPeak = peakQueue_[queueFront_].peak;
  holdCount = static_cast<int32_t>(frameNumber_ - peakQueue_[queueFront_].frame);
  ++frameNumber_;
}

int32_t Limiter::Process(ChannelArray in, ChannelArray out, int32_t n) {
  if (constructionError != 0) return 0;
  Update();
  const int32_t channels = outputFormat.Format.nChannels;
  if (channels < 1) return 0;
  for (int32_t i = 0; i < n; ++i) {
    float peak = FramePeak(in, channels, i);
    // Without this floor, quiet frames would pull the envelope below the ceiling and be amplified.
    if (threshold > peak) peak = threshold;

    // The held peak covers the frame that leaves the delay line now as well,
    // so each sample's gain has followed its own peak since it arrived.
    TakePeak(peak);

    const float k = heldPeak > envelope ? attack.coefficient : release.coefficient;
    // The factor is the share of the distance that remains: envelope 1, held peak 2 and k = 0.9
    // give 2 - 0.9 = 1.1.
    envelope = heldPeak + (envelope - heldPeak) * k;
    const float gain = threshold / envelope;

    // Written before it is read: a look-ahead of 0 delays nothing.
    const int32_t readIndex = (writeIndex - lookaheadSamples) & ringMask;
    // The mask wraps negative distances: writeIndex 10 with a delay of 44 gives -34 & 1023 = 990.
    for (int32_t ch = 0; ch < channels; ++ch) {
      rings[ch][writeIndex] = in[ch][i];
      out[ch][i] = rings[ch][readIndex] * gain;
    }
    writeIndex = (writeIndex + 1) & ringMask;
  }
  return n;
}

void Limiter::SetThreshold(float db) {
  thresholdDb = db;
  threshold = static_cast<float>(std::exp(db * NepersPerDecibel));
  dirtyFlags |= ThresholdChanged;
}

void Limiter::SetLookahead(float ms) {
  const double rate = attack.sampleRate;
  const double samples = rate * (static_cast<double>(ms) * 0.001);
  // The attack time follows the delay's clamp: a negative attack time would
  // give a factor above 1, and a longer one than the ring delays would let
  // peaks through that the delay cannot hold back.
  float time = ms;
  // Negated so that NaN, which fails every comparison, also ends at a delay of 0.
  if (!(samples >= 0.0)) {
    lookaheadSamples = 0;
    time = 0.0f;
  } else if (samples >= MaxLookaheadSamples) {
    // At 48000 Hz, 30 ms would need 1440 samples; the delay becomes 1023 and the attack time
    // 21.3125 ms.
    lookaheadSamples = MaxLookaheadSamples;
    time = static_cast<float>(std::min(static_cast<double>(ms), MaxLookaheadSamples / rate * 1000.0));
  } else {
    lookaheadSamples = static_cast<int32_t>(samples);
  }
  attack.timeMs = time;
  attack.Recompute();
  dirtyFlags |= LookaheadChanged;
}

void Limiter::SetRelease(float ms) {
  release.timeMs = ms;
  release.Recompute();
  dirtyFlags |= ReleaseChanged;
}

float Limiter::GetThreshold() { return thresholdDb; }
float Limiter::GetLookahead() { return attack.timeMs; }
float Limiter::GetRelease() { return release.timeMs; }
int32_t Limiter::GetLookaheadSamples() { return lookaheadSamples; }

void Limiter::SetSampleRate(float rate) {
  attack.SetSampleRate(rate);
  release.SetSampleRate(rate);
  dirtyFlags |= RateChanged;
}

float Limiter::GetSampleRate() { return attack.GetSampleRate(); }

void Limiter::ResetState() {
  // Envelope and held peak start at the current ceiling, so the gain starts at 1. The queue and
  // frameNumber_ restart together, because the ages of queued peaks are measured against that
  // counter.
  holdCount = 0;
  writeIndex = 0;
  heldPeak = threshold;
  envelope = threshold;
  for (SampleArray& ring : rings) ring.Fill(0.0f);
  queueFront_ = 0;
  queueCount_ = 0;
  frameNumber_ = 0;
}
