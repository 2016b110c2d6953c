// Sound files through libsndfile: any file it reads, as planar float in wave
// channel order, and stereo WAV files written in float or integer samples.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/render/audio_source.h"
#include "tools/render/render_options.h"

struct sf_private_tag;

class SoundFileReader : public AudioSource {
 public:
  // Null with `error` naming the file when libsndfile cannot read it.
  static std::unique_ptr<SoundFileReader> Open(const std::string& path, std::string& error);
  ~SoundFileReader() override;

  int32_t Channels() const override { return channels_; }
  int32_t Rate() const override { return rate_; }
  int64_t Frames() const override { return frames_; }
  std::string Name() const override { return path_; }
  bool Read(float* const* planar, int32_t frames, int32_t& read, std::string& error) override;

 private:
  SoundFileReader() = default;

  sf_private_tag* file_ = nullptr;
  std::string path_;
  int32_t channels_ = 0;
  int32_t rate_ = 0;
  int64_t frames_ = 0;
  // The file's channel of each wave-order channel.
  std::vector<int32_t> fileChannel_;
  std::vector<float> interleaved_;
};

// The wave order of a file's channels from its channel map (libsndfile's
// SF_CHANNEL_MAP_* values): entry c is the file channel that holds wave
// channel c. The file's own order when the map names other positions or
// names one twice.
std::vector<int32_t> WaveOrder(const std::vector<int32_t>& map);

class StereoWavWriter {
 public:
  // Null with `error` naming the file when it cannot be made.
  static std::unique_ptr<StereoWavWriter> Create(const std::string& path, int32_t rate, SampleFormat format,
                                                 std::string& error);
  // Closes the file; Close reports what that gives.
  ~StereoWavWriter();

  // `frames` frames of the two channels. False with `error` when the file
  // does not take them.
  bool Write(const float* left, const float* right, int32_t frames, std::string& error);
  bool Close(std::string& error);

 private:
  StereoWavWriter() = default;

  sf_private_tag* file_ = nullptr;
  std::string path_;
  std::vector<float> interleaved_;
};
