// Planar float audio read frame by frame: a sound file or the generated test
// signal.
#pragma once

#include <cstdint>
#include <string>

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  virtual int32_t Channels() const = 0;
  virtual int32_t Rate() const = 0;
  // Frames in all; -1 when unknown.
  virtual int64_t Frames() const = 0;
  // What the messages call it.
  virtual std::string Name() const = 0;
  // Up to `frames` frames into one buffer per channel, in wave order; fewer
  // at the end. False on a read error, with `error` saying what failed.
  virtual bool Read(float* const* planar, int32_t frames, int32_t& read, std::string& error) = 0;
  // Once the source has ended: empty when it held every frame it declares,
  // else a sentence naming it with the frames declared and the frames read.
  virtual std::string Shortfall() const { return {}; }
};
