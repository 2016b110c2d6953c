// Formats, planar buffers and test signals for the tests of the engine's
// modules.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "effectlib/kzorvosurr/modules/audio_module.h"

namespace module_test {

// How a float format record is tagged: extensible, with the float
// sub-format (as hosts describe their buffers), or with the plain float tag
// and no extension (as the effect object formats its lanes).
enum class FloatRecord { Extensible, Plain };

// 32-bit float, `channels` at `rate`, with block alignment and byte rate to
// match; every other byte 0.
inline WAVEFORMATEXTENSIBLE FloatFormat(uint16_t channels, uint32_t rate = 48000,
                                        FloatRecord record = FloatRecord::Extensible) {
  WAVEFORMATEXTENSIBLE f;
  std::memset(&f, 0, sizeof f);
  f.Format.wFormatTag = record == FloatRecord::Extensible ? WAVE_FORMAT_EXTENSIBLE : WAVE_FORMAT_IEEE_FLOAT;
  f.Format.nChannels = channels;
  f.Format.nSamplesPerSec = rate;
  f.Format.wBitsPerSample = 32;
  f.Format.nBlockAlign = static_cast<uint16_t>(4 * channels);
  f.Format.nAvgBytesPerSec = rate * 4u * channels;
  if (record == FloatRecord::Extensible) {
    f.Format.cbSize = sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX);
    f.Samples.wValidBitsPerSample = 32;
    // The float sub-format's bytes, so that no test program needs the
    // system's kernel-streaming library for its identifier.
    f.SubFormat = {0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
  }
  return f;
}

// Non-zero and below the smallest normal float: the values that slow the
// arithmetic of many processors down by orders of magnitude.
inline bool IsSubnormal(float v) { return v != 0.0f && std::fabs(v) < std::numeric_limits<float>::min(); }

inline int64_t SubnormalCount(const float* v, int64_t count) {
  int64_t found = 0;
  for (int64_t i = 0; i < count; ++i) found += IsSubnormal(v[i]) ? 1 : 0;
  return found;
}

// The frames of y from `from` on before it is exactly 0 for good: 0 when it
// is 0 from `from` to its end, y.size() - from when its last sample is not.
inline int64_t FramesUntilSilent(const std::vector<float>& y, int64_t from) {
  int64_t end = static_cast<int64_t>(y.size());
  while (end > from && y[static_cast<size_t>(end - 1)] == 0.0f) --end;
  return end - from;
}

// The frames of y from `from` on before it is finite for good: 0 when it is
// finite from `from` to its end.
inline int64_t FramesUntilFinite(const std::vector<float>& y, int64_t from) {
  int64_t end = static_cast<int64_t>(y.size());
  while (end > from && std::isfinite(y[static_cast<size_t>(end - 1)])) --end;
  return end - from;
}

// frames samples uniform in [-scale, scale].
inline std::vector<float> Noise(int64_t frames, float scale, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> sample(-scale, scale);
  std::vector<float> x(static_cast<size_t>(frames));
  for (float& v : x) v = sample(rng);
  return x;
}

// channels x frames floats with a ChannelArray over them.
struct Planar {
  Planar(int32_t channels, int32_t frames, float value = 0.0f)
      : data(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames), value)) {
    Point();
  }
  // A copy points at its own samples.
  Planar(const Planar& other) : data(other.data) { Point(); }
  Planar& operator=(const Planar&) = delete;

  ChannelArray channels() { return pointers.data(); }
  // The same buffers from frame offset on.
  std::vector<float*> At(int32_t offset) {
    std::vector<float*> shifted;
    for (auto& channel : data) shifted.push_back(channel.data() + offset);
    return shifted;
  }

  std::vector<std::vector<float>> data;
  std::vector<float*> pointers;

 private:
  void Point() {
    for (auto& channel : data) pointers.push_back(channel.data());
  }
};

// Every channel uniform noise in [-scale, scale], each from its own seed.
inline Planar NoisePlanar(int32_t channels, int32_t frames, float scale, uint32_t seed) {
  Planar p(channels, frames);
  for (size_t c = 0; c < p.data.size(); ++c) {
    const std::vector<float> x = Noise(frames, scale, seed + uint32_t(c) * 7919u);
    std::copy(x.begin(), x.end(), p.data[c].begin());  // the pointers stay valid
  }
  return p;
}

}  // namespace module_test
