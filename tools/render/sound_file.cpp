#include "tools/render/sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kNotSeekable = ": cannot write it: a WAV output needs a seekable file, not a pipe or a terminal";

// Whether `path` names a pipe or a socket, through links (/dev/stdout's
// among them): opening a FIFO with no reader would wait for one, only for
// the output to be refused.
bool NamesAStream(const std::string& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  return std::filesystem::is_fifo(status) || std::filesystem::is_socket(status);
}

// The wave-order slot of a libsndfile channel position among `channels`
// channels, or -1. Surround pairs named as sides sit in the back slots of a
// 5.1 layout.
int32_t WaveSlot(int32_t position, int32_t channels) {
  switch (position) {
    case SF_CHANNEL_MAP_LEFT:
    case SF_CHANNEL_MAP_FRONT_LEFT:
      return 0;
    case SF_CHANNEL_MAP_RIGHT:
    case SF_CHANNEL_MAP_FRONT_RIGHT:
      return 1;
    case SF_CHANNEL_MAP_CENTER:
    case SF_CHANNEL_MAP_FRONT_CENTER:
      // In mono and stereo files only left and right have a slot; the -1 for other positions makes
      // WaveOrder keep the file's own order.
      return channels > 2 ? 2 : -1;
    case SF_CHANNEL_MAP_LFE:
      return channels > 2 ? 3 : -1;
    case SF_CHANNEL_MAP_REAR_LEFT:
      return channels > 2 ? 4 : -1;
    case SF_CHANNEL_MAP_REAR_RIGHT:
      return channels > 2 ? 5 : -1;
    case SF_CHANNEL_MAP_SIDE_LEFT:
      // In a 6-channel map that names both a rear and a side left, the two meet in slot 4, and
      // WaveOrder then drops the map.
      return channels == 8 ? 6 : channels == 6 ? 4 : -1;
    case SF_CHANNEL_MAP_SIDE_RIGHT:
      return channels == 8 ? 7 : channels == 6 ? 5 : -1;
    default:
      return -1;
  }
}

// Bytes per sample of the uncompressed encodings; 0 for the others.
int64_t SampleBytes(int32_t encoding) {
  switch (encoding) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
      return 1;
    case SF_FORMAT_PCM_16:
      return 2;
    case SF_FORMAT_PCM_24:
      return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
      return 4;
    case SF_FORMAT_DOUBLE:
      return 8;
    default:
      return 0;
  }
}

// The frames the data chunk of a WAV file declares, which libsndfile trims
// to the data there is; -1 for another file, an encoding whose frames do
// not follow from the size, or a size left open (0 or all ones) by a writer
// that could not seek back.
int64_t DeclaredWavFrames(SNDFILE* file, const SF_INFO& info) {
  const int32_t container = info.format & SF_FORMAT_TYPEMASK;
  const int64_t sampleBytes = SampleBytes(info.format & SF_FORMAT_SUBMASK);
  if ((container != SF_FORMAT_WAV && container != SF_FORMAT_WAVEX) || sampleBytes == 0 || info.channels <= 0) {
    return -1;
  }
  SF_CHUNK_INFO chunk = {};
  std::memcpy(chunk.id, "data", 4);
  chunk.id_size = 4;
  SF_CHUNK_ITERATOR* data = sf_get_chunk_iterator(file, &chunk);
  if (data == nullptr || sf_get_chunk_size(data, &chunk) != SF_ERR_NO_ERROR) return -1;
  if (chunk.datalen == 0 || chunk.datalen == 0xFFFFFFFFu) return -1;
  return int64_t(chunk.datalen) / (sampleBytes * info.channels);
}

}  // namespace

std::vector<int32_t> WaveOrder(const std::vector<int32_t>& map) {
  const int32_t channels = static_cast<int32_t>(map.size());
  std::vector<int32_t> order(map.size(), -1);
  for (int32_t f = 0; f < channels; ++f) {
    const int32_t slot = WaveSlot(map[size_t(f)], channels);
    // Refuses a position without a slot, a slot beyond the channel count (LFE in a 3-channel file
    // gives 3) and a slot already filled. When the loop completes, n channels have filled n
    // different slots, so no -1 is left. A file in the order centre, left, right gives slots 2, 0,
    // 1 and the order {1, 2, 0}.
    if (slot < 0 || slot >= channels || order[size_t(slot)] >= 0) {
      // Rewrites every entry, including those already set from the map, so the result is never a
      // mixture.
      for (int32_t c = 0; c < channels; ++c) order[size_t(c)] = c;
      return order;
    }
    order[size_t(slot)] = f;
  }
  return order;
}

std::unique_ptr<SoundFileReader> SoundFileReader::Open(const std::string& path, std::string& error) {
  SF_INFO info = {};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) {
    error = path + ": cannot read it as a sound file (" + sf_strerror(nullptr) + ")";
    return nullptr;
  }
  std::unique_ptr<SoundFileReader> reader(new SoundFileReader);
  reader->file_ = file;
  reader->path_ = path;
  reader->channels_ = info.channels;
  reader->rate_ = info.samplerate;
  // libsndfile counts SF_COUNT_MAX frames when it cannot tell, as for an
  // Ogg stream that ends without its last page.
  reader->frames_ = info.frames == SF_COUNT_MAX ? -1 : info.frames;
  const int64_t declared = DeclaredWavFrames(file, info);
  reader->declared_ = declared >= 0 ? declared : reader->frames_;
  reader->cutStream_ = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG && reader->frames_ < 0;
  // Without a channel map the file's order is taken as wave order.
  std::vector<int32_t> map(static_cast<size_t>(std::max(info.channels, 0)), -1);
  if (!map.empty() && sf_command(file, SFC_GET_CHANNEL_MAP_INFO, map.data(),
                                 static_cast<int>(sizeof(int32_t) * map.size())) != SF_TRUE) {
    std::fill(map.begin(), map.end(), -1);
  }
  reader->fileChannel_ = WaveOrder(map);
  return reader;
}

SoundFileReader::~SoundFileReader() {
  if (file_ != nullptr) sf_close(file_);
}

bool SoundFileReader::Read(float* const* planar, int32_t frames, int32_t& read, std::string& error) {
  interleaved_.resize(static_cast<size_t>(frames) * size_t(channels_));
  const sf_count_t got = sf_readf_float(file_, interleaved_.data(), frames);
  if (got < 0 || (got < frames && sf_error(file_) != SF_ERR_NO_ERROR)) {
    error = path_ + ": read failed after " + std::to_string(read_ + std::max<int64_t>(got, 0)) +
            (declared_ >= 0 ? " of " + std::to_string(declared_) : std::string()) + " frames (" +
            sf_strerror(file_) + ")";
    return false;
  }
  read = static_cast<int32_t>(got);
  read_ += got;
  for (int32_t c = 0; c < channels_; ++c) {
    const size_t from = size_t(fileChannel_[size_t(c)]);
    for (int32_t j = 0; j < read; ++j) planar[c][j] = interleaved_[size_t(j) * size_t(channels_) + from];
  }
  return true;
}

std::string SoundFileReader::Shortfall() const {
  const std::string frames = std::to_string(read_) + " frames were read";
  if (cutStream_) return path_ + " is truncated: its stream ends without its last page, so it declares no length, and " + frames;
  if (declared_ > read_) return path_ + " is truncated: its header declares " + std::to_string(declared_) + " frames and " + frames;
  return {};
}

std::unique_ptr<StereoWavWriter> StereoWavWriter::Create(const std::string& path, int32_t rate, SampleFormat format,
                                                         std::string& error) {
  SF_INFO info = {};
  info.samplerate = rate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | (format == SampleFormat::Pcm16   ? SF_FORMAT_PCM_16
                                 : format == SampleFormat::Pcm24 ? SF_FORMAT_PCM_24
                                                                 : SF_FORMAT_FLOAT);
  // A WAV file's header, at its start, is completed last, so libsndfile
  // writes none into a pipe or a terminal.
  if (NamesAStream(path)) {
    error = path + kNotSeekable;
    return nullptr;
  }
  std::unique_ptr<StereoWavWriter> writer(new StereoWavWriter);
  writer->path_ = path;
  if (!writer->replacement_.Begin(path, error)) return nullptr;
  writer->file_ = sf_open_fd(writer->replacement_.Descriptor(), SFM_WRITE, &info, SF_FALSE);
  if (writer->file_ == nullptr) {
    error = path + (writer->replacement_.Seekable() ? ": cannot write it (" + std::string(sf_strerror(nullptr)) + ")"
                                                    : kNotSeekable);
    return nullptr;
  }
  // Integer samples beyond full scale clip rather than wrap round; no peak
  // chunk, whose time stamp would make every file differ.
  sf_command(writer->file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  sf_command(writer->file_, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  return writer;
}

StereoWavWriter::~StereoWavWriter() {
  if (file_ != nullptr) sf_close(file_);
}

bool StereoWavWriter::Write(const float* left, const float* right, int32_t frames, std::string& error) {
  interleaved_.resize(2 * static_cast<size_t>(frames));
  for (int32_t j = 0; j < frames; ++j) {
    interleaved_[2 * size_t(j)] = left[j];
    interleaved_[2 * size_t(j) + 1] = right[j];
  }
  if (sf_writef_float(file_, interleaved_.data(), frames) != frames) {
    error = path_ + ": write failed (" + sf_strerror(file_) + ")";
    return false;
  }
  return true;
}

bool StereoWavWriter::Finish(std::string& error) {
  const int result = sf_close(file_);
  file_ = nullptr;
  if (result != 0) {
    error = path_ + ": closing failed (" + sf_error_number(result) + ")";
    return false;
  }
  return replacement_.Complete(error);
}
