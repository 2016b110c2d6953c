// Look-ahead peak limiter. The audio leaves lookaheadSamples late through a
// delay ring per channel, and the gain applied to a sample already reflects
// the peaks of the samples that follow it: the envelope rises by the attack
// factor towards the largest peak still in flight and falls by the release
// factor, and every channel of a frame gets threshold / envelope. Infinite
// and NaN samples pass, delayed, with the gain but add no peak. With the
// envelope starting at the ceiling, no output exceeds
// threshold / (1 - attack^(lookaheadSamples + 1)).
//
// Rings exist for channels 0 and 1 from construction and grow with the
// format, up to MaxModuleChannels; a failed ring allocation sets
// constructionError, after which the limiter processes nothing. Processing
// allocates nothing and works in place (in == out) as well.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/planar_module.h"
#include "effectlib/kzorvosurr/modules/sample_array.h"
#include "effectlib/kzorvosurr/post/time_constant.h"

class Limiter : public PlanarModule {
 public:
  // dirtyFlags bits; each restarts the limiter with empty rings.
  static constexpr int32_t RateChanged = 1 << 0;
  static constexpr int32_t ThresholdChanged = 1 << 1;
  static constexpr int32_t LookaheadChanged = 1 << 2;
  static constexpr int32_t ReleaseChanged = 1 << 3;

  static constexpr int32_t RingSize = 1024;
  // The longest delay a ring holds; longer look-aheads are clamped to it.
  static constexpr int32_t MaxLookaheadSamples = RingSize - 1;

  Limiter();

  // The base refusals (0 or more than 8 channels), then rings for every
  // channel and the rate for both factors. 0, or -1 with status -1 (and
  // constructionError -1 when a ring could not be allocated).
  int32_t SetFormat(const WAVEFORMATEXTENSIBLE* format) override;
  // Any pending change runs ResetState; then 1, else 0.
  int32_t Update() override;
  // n frames of every output channel; 0 without writing after an
  // allocation failure or for a format without channels.
  int32_t Process(ChannelArray in, ChannelArray out, int32_t n) override;

  // Ceiling in dB; the linear ceiling becomes 10^(dB/20).
  virtual void SetThreshold(float db);
  // The delay becomes rate x ms / 1000 samples, truncated and clamped to
  // 0..MaxLookaheadSamples; ms is also the attack time, clamped with the
  // delay: 0 for a negative or NaN ms, the time of MaxLookaheadSamples for a
  // longer one.
  virtual void SetLookahead(float ms);
  virtual void SetRelease(float ms);
  virtual float GetThreshold();
  virtual float GetLookahead();
  virtual float GetRelease();
  virtual int32_t GetLookaheadSamples();
  // Recomputes both factors; the delay in samples stays as it is.
  virtual void SetSampleRate(float rate);
  virtual float GetSampleRate();
  // Empty rings, the envelope and the held peak at the ceiling.
  virtual void ResetState();

  float thresholdDb;  // as reported; only SetThreshold moves threshold with it
  float threshold;    // linear ceiling applied
  int32_t lookaheadSamples;
  int32_t holdCount;  // age in frames of the held peak
  float heldPeak;     // largest peak of the frames in flight
  PowTimeConstant attack;
  PowTimeConstant release;
  float envelope;
  int32_t ringMask;
  int32_t writeIndex;
  SampleArray rings[MaxModuleChannels];  // RingSize samples each; empty for a channel not yet formatted

 private:
  // One frame's peak and its frame number, in the queue of candidates for
  // the held peak.
  struct QueuedPeak {
    float peak;
    uint32_t frame;
  };

  bool AllocateRings(int32_t channels);
  void TakePeak(float peak);
  // Sliding maximum over the frames in flight: peaks strictly decreasing and
  // frames increasing from the front, so the front is the held peak. A frame
  // whose peak was met or exceeded by a later one can never be held again,
  // which bounds the queue at lookaheadSamples + 1 entries.
  QueuedPeak peakQueue_[RingSize] = {};
  int32_t queueFront_ = 0;
  int32_t queueCount_ = 0;
  uint32_t frameNumber_ = 0;
};
