#include "effectlib/kzorvosurr/tests/host_render_cases.h"

#include <algorithm>

#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace host_render {
namespace {

constexpr ParameterChange kUpmixSwitchedOn[] = {{2, StereoUpmix, 1}};
constexpr ParameterChange kFilteredThenUpmixed[] = {
    {0, FilterBypass, 0}, {0, VirtualizerType, 2}, {0, FilterIndex, 3}, {4, StereoUpmix, 1}};
constexpr ParameterChange kTypeAndVariantZero[] = {{0, VirtualizerType, 0},
                                                   {0, VirtualizerVariant, 0}};
constexpr ParameterChange kFilteredVariantChanged[] = {
    {0, FilterBypass, 0}, {0, FilterIndex, 1}, {5, VirtualizerVariant, 2}};
constexpr ParameterChange kFilteredThenDirect[] = {
    {0, FilterBypass, 0}, {0, FilterIndex, 4}, {0, VirtualizerVariant, 1}, {5, FilterBypass, 1}};
constexpr ParameterChange kTypeAndVariantTwo[] = {{0, VirtualizerType, 2},
                                                  {0, VirtualizerVariant, 2}};

// Buffers of 512 frames go straight through the virtualizer; 480 and 441
// pass its re-blocking queues. Stamps rise by the buffer's duration in
// whole milliseconds (10 or 11).
constexpr RenderCase kCases[] = {
    // The switch window of two buffers and the cross-fade in the third;
    // the gap's two dry buffers and the fade-in after them.
    {"stereo 48000 Hz, up-mix switched on, a time gap", 2, 48000, 0, 480, 4800, true, 0, 7, 30,
     kUpmixSwitchedOn},
    // Without scratch the up-mix takes over at once, with no window.
    {"stereo 44100 Hz, filter route (type 2, table 3), up-mix without scratch", 2, 44100, 0, 512,
     4096, false, 0, -1, 0, kFilteredThenUpmixed},
    {"5.1 48000 Hz, type 0 variant 0, a time gap", 6, 48000, 0, 512, 4096, true, 0, 4, 25,
     kTypeAndVariantZero},
    {"5.1 44100 Hz, filter route (table 1), variant changed", 6, 44100, 0, 441, 4410, true, 0, -1,
     0, kFilteredVariantChanged},
    // A first stamp later than the buffer's duration starts with a dry
    // window; the plain surround fold makes it.
    {"7.1 48000 Hz, plain fold, dry start, filter route (table 4, variant 1) then off", 8, 48000, 4,
     480, 3840, true, 1000, -1, 0, kFilteredThenDirect},
    {"7.1 44100 Hz, type 2 variant 2, a time gap", 8, 44100, 0, 512, 4096, true, 0, 3, 40,
     kTypeAndVariantTwo},
};

// The host's buffers: at least six input and scratch buffers, two output.
struct Buffers {
  Buffers(size_t channels, int32_t frames)
      : data(channels, std::vector<float>(static_cast<size_t>(frames))) {
    for (auto& channel : data) pointers.push_back(channel.data());
  }
  void Clear() {
    for (auto& channel : data) std::fill(channel.begin(), channel.end(), 0.0f);
  }
  Planar data;
  std::vector<float*> pointers;
};

}  // namespace

std::span<const RenderCase> RenderCases() { return kCases; }

Planar CaseInput(const RenderCase& c) {
  Planar input(c.channels, std::vector<float>(static_cast<size_t>(c.frames)));
  for (uint32_t channel = 0; channel < c.channels; ++channel) {
    uint32_t state = 0x9E3779B9u * (channel + 1);
    // Channels at full, half and quarter scale in turn.
    const float scale = 1.0f / static_cast<float>(int32_t{32768} << (channel % 3));
    for (float& sample : input[channel]) {
      state = state * 1664525u + 1013904223u;
      // The top 16 bits as a signed integer: exact in a float, as is the
      // scaling by a power of two.
      sample = static_cast<float>(static_cast<int32_t>(state >> 16) - 32768) * scale;
    }
  }
  return input;
}

bool RenderCaseOutput(ISurroundEffect& effect, const RenderCase& c, Planar& output,
                      std::string& error) {
  const WAVEFORMATEXTENSIBLE in = module_test::FloatFormat(c.channels, c.rate);
  const WAVEFORMATEXTENSIBLE out = module_test::FloatFormat(2, c.rate);
  if (effect.Initialize(&in.Format, &out.Format, 1, c.flags) != S_OK) {
    error = "Initialize refused the case's format";
    return false;
  }
  const Planar input = CaseInput(c);
  const size_t hostChannels = std::max<size_t>(6, c.channels);
  Buffers inBuffers(hostChannels, c.bufferFrames), scratch(hostChannels, c.bufferFrames),
      outBuffers(2, c.bufferFrames);
  const uint32_t duration = static_cast<uint32_t>(c.bufferFrames) * 1000u / c.rate;
  output.assign(2, std::vector<float>(static_cast<size_t>(c.frames)));
  for (int32_t k = 0; k * c.bufferFrames < c.frames; ++k) {
    for (const ParameterChange& change : c.changes) {
      if (change.beforeBuffer != k) continue;
      uint32_t value = change.value;
      if (effect.SetParameter(change.id, 4, &value) != S_OK) {
        error = "SetParameter refused id " + std::to_string(change.id) + " value " +
                std::to_string(change.value) + " before buffer " + std::to_string(k);
        return false;
      }
    }
    const size_t from = static_cast<size_t>(k) * static_cast<size_t>(c.bufferFrames);
    inBuffers.Clear();
    scratch.Clear();
    outBuffers.Clear();
    for (size_t channel = 0; channel < c.channels; ++channel) {
      std::copy_n(input[channel].begin() + static_cast<std::ptrdiff_t>(from), c.bufferFrames,
                  inBuffers.data[channel].begin());
    }
    uint32_t stamp = c.firstStamp + static_cast<uint32_t>(k) * duration;
    if (c.gapBeforeBuffer >= 0 && k >= c.gapBeforeBuffer) stamp += c.gapMs;
    if (effect.Process(inBuffers.pointers.data(), outBuffers.pointers.data(),
                       static_cast<uint32_t>(c.bufferFrames), stamp,
                       c.scratch ? scratch.pointers.data() : nullptr) != S_OK) {
      error = "Process failed on buffer " + std::to_string(k);
      return false;
    }
    for (size_t channel = 0; channel < 2; ++channel) {
      std::copy(outBuffers.data[channel].begin(), outBuffers.data[channel].end(),
                output[channel].begin() + static_cast<std::ptrdiff_t>(from));
    }
  }
  return true;
}

}  // namespace host_render
