// Sound files through libsndfile: any file it reads, as planar float in wave
// channel order, and stereo WAV files written in float or integer samples,
// whole or not at all where the output allows it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/render/audio_source.h"
#include "tools/render/file_replacement.h"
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
  // A WAV file with less data than its header declares, or an Ogg stream
  // without its last page.
  std::string Shortfall() const override;

 private:
  SoundFileReader() = default;

  sf_private_tag* file_ = nullptr;
  std::string path_;
  int32_t channels_ = 0;
  int32_t rate_ = 0;
  int64_t frames_ = 0;    // there to read; -1 when libsndfile cannot tell
  int64_t declared_ = 0;  // by the header; -1 when it declares none
  int64_t read_ = 0;
  bool cutStream_ = false;
  // The file's channel of each wave-order channel.
  std::vector<int32_t> fileChannel_;
  std::vector<float> interleaved_;
};

// The wave order of a file's channels from its channel map (libsndfile's
// SF_CHANNEL_MAP_* values): entry c is the file channel that holds wave
// channel c. The file's own order when the map names other positions or
// names one twice.
std::vector<int32_t> WaveOrder(const std::vector<int32_t>& map);

// Written beside `path` until Finish puts it in place, or where that cannot
// be, into `path` itself (see FileReplacement).
class StereoWavWriter {
 public:
  // Null with `error` naming the file when it cannot be made.
  static std::unique_ptr<StereoWavWriter> Create(const std::string& path, int32_t rate, SampleFormat format,
                                                 std::string& error);
  // Without a Finish that succeeded, drops what was written beside the
  // path: a file the path named stays as it was.
  ~StereoWavWriter();

  // `frames` frames of the two channels. False with `error` when the file
  // does not take them.
  bool Write(const float* left, const float* right, int32_t frames, std::string& error);
  // Completes the file and puts it in place at the path. False with `error`
  // when either fails.
  bool Finish(std::string& error);

 private:
  StereoWavWriter() = default;

  sf_private_tag* file_ = nullptr;
  std::string path_;
  FileReplacement replacement_;
  std::vector<float> interleaved_;
};
