// The rendering cases every build of the module must render alike: stereo,
// 5.1 and 7.1 at both rates, driven through ISurroundEffect as a host drives
// it (Initialize, parameter changes before chosen buffers, Process buffer by
// buffer with time stamps that rise with the audio), over the selections,
// the filter route, the stereo up-mix with and without scratch buffers, and
// time gaps. Their input comes from an integer generator, so that it is the
// same float for float on every platform.
//
// The Linux build's output of every case is committed as a fixture
// (host_render_fixture.h); its tests and the Windows host's compare their
// module's rendering with it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "effectlib/kzorvosurr/effect/surround_effect.h"

namespace host_render {

using Planar = std::vector<std::vector<float>>;  // [channel][frame]

// SetParameter(id, 4, value) before buffer `beforeBuffer` (from 0).
struct ParameterChange {
  int32_t beforeBuffer;
  uint8_t id;
  uint32_t value;
};

struct RenderCase {
  const char* name;
  uint16_t channels;
  uint32_t rate;
  uint32_t flags;  // Initialize's flags
  int32_t bufferFrames;
  int32_t frames;  // of the whole stream, a multiple of bufferFrames
  bool scratch;    // scratch buffers given to every call
  // Buffer k is stamped firstStamp + k times the buffer's duration, plus
  // gapMs from buffer gapBeforeBuffer on (-1: no gap).
  uint32_t firstStamp;
  int32_t gapBeforeBuffer;
  uint32_t gapMs;
  std::span<const ParameterChange> changes;
};

std::span<const RenderCase> RenderCases();

// The case's input: `channels` channels of uniform integer noise scaled by
// powers of two, from a linear congruential generator seeded by the channel.
Planar CaseInput(const RenderCase& c);

// Output channels 0 and 1 of the case rendered by a new effect object. The
// host's buffers are cleared before every call (the input channels the
// stream does not fill, the scratch buffers and the output). False with
// `error` when the object refuses the format or a parameter change, or
// Process fails.
bool RenderCaseOutput(ISurroundEffect& effect, const RenderCase& c, Planar& output,
                      std::string& error);

}  // namespace host_render
