// Formats, planar buffers and a refusing allocator for the tests of the
// post-processing modules.
#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "effectlib/kzorvosurr/modules/audio_module.h"
#include "effectlib/kzorvosurr/post/sample_allocator.h"

namespace post_test {

// 32-bit float in an extensible record, as the effect hands it to modules.
inline WAVEFORMATEXTENSIBLE FloatFormat(uint16_t channels, uint32_t rate) {
  WAVEFORMATEXTENSIBLE f;
  std::memset(&f, 0, sizeof f);
  f.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
  f.Format.nChannels = channels;
  f.Format.nSamplesPerSec = rate;
  f.Format.wBitsPerSample = 32;
  f.Format.nBlockAlign = static_cast<uint16_t>(4 * channels);
  f.Format.nAvgBytesPerSec = rate * 4u * channels;
  f.Format.cbSize = 22;
  f.Samples.wValidBitsPerSample = 32;
  return f;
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

// Grants the first `allowed` requests (all when -1) of at most `largest`
// floats and refuses the others.
class RefusingAllocator : public SampleAllocator {
 public:
  explicit RefusingAllocator(int64_t allowedRequests = -1,
                             int64_t largestRequest = std::numeric_limits<int64_t>::max())
      : allowed(allowedRequests), largest(largestRequest) {}

  float* Allocate(int64_t count) override {
    ++requests;
    if (count > largest || (allowed >= 0 && granted >= allowed)) {
      ++refusals;
      return nullptr;
    }
    ++granted;
    return SampleAllocator::Allocate(count);
  }

  int64_t allowed;
  int64_t largest;
  int64_t requests = 0;
  int64_t granted = 0;
  int64_t refusals = 0;
};

}  // namespace post_test
