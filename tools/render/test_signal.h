// A generated 5.1 signal for a first listen: a voice-like sound (vowels sung
// in syllables on a gliding pitch) that goes once round the five main
// loudspeakers, clockwise from the centre, in 12 seconds at 48000 Hz; the
// low-frequency channel is silent. It is the same on every run.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/render/audio_source.h"

class TestSignal : public AudioSource {
 public:
  static constexpr int32_t SampleRate = 48000;
  static constexpr int32_t Seconds = 12;

  TestSignal();

  int32_t Channels() const override { return 6; }
  int32_t Rate() const override { return SampleRate; }
  int64_t Frames() const override { return static_cast<int64_t>(voice_.size()); }
  std::string Name() const override { return "the 5.1 test signal"; }
  bool Read(float* const* planar, int32_t frames, int32_t& read, std::string& error) override;

  // The gains of the five loudspeakers (wave channels 0, 1, 2, 4, 5) at frame
  // `frame`: constant power between the two the sound is passing.
  void SpeakerGains(int64_t frame, float gains[6]) const;

 private:
  std::vector<float> voice_;  // the mono voice, before panning
  int64_t position_ = 0;
};
