// The effect object as the tests drive it: made through DllGetClassObject
// and the class factory, formatted, and fed a stream buffer by buffer as a
// host feeds it; and the offline reference of what a lane renders, the
// surround convolver loaded with the built-in tables of a selection.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "effectlib/kzorvosurr/effect/orvo_surr_lib.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace effect_test {

using Planar = std::vector<std::vector<float>>;  // [channel][frame]

// One plain effect object, released at the end of the scope.
class Effect {
 public:
  Effect();
  ~Effect();
  Effect(const Effect&) = delete;
  Effect& operator=(const Effect&) = delete;

  ISurroundEffect* operator->() const { return effect_; }
  ISurroundEffect* get() const { return effect_; }
  // The object behind the interface, for its fields.
  OrvoSurrLib& object() const { return *static_cast<OrvoSurrLib*>(effect_); }

 private:
  ISurroundEffect* effect_ = nullptr;
};

using module_test::FloatFormat;
// Initialize with `channels` in, two out, both float at `rate`, value 1.
HRESULT InitializeFor(ISurroundEffect* effect, uint16_t channels, uint32_t rate,
                      uint32_t flags = 0);
HRESULT Set(ISurroundEffect* effect, uint8_t id, uint32_t value);

// How a run feeds the effect.
struct Feed {
  int32_t frames = 512;  // per buffer (the last one shorter when the stream is)
  uint32_t rate = 48000;
  bool scratch = true;
  // The stamp of buffer k; by default k times the buffer's duration, which
  // never shows a gap.
  std::function<uint32_t(int32_t buffer)> stamp;
  // Runs before buffer k (parameter changes).
  std::function<void(int32_t buffer)> before;
  // Written into every input channel the stream does not fill, into every
  // scratch buffer and into the output before each call.
  float junk = 0.0f;
};

// A host's buffers: at least six input and scratch buffers, two output
// buffers, each of `frames` floats.
class Host {
 public:
  Host(ISurroundEffect* effect, int32_t channels, int32_t frames);

  // Frames [from, from + n) of `input` through one Process call; `junk` goes
  // into every input channel the stream does not fill, every scratch buffer
  // and the output beforehand. Returns the output's n frames.
  Planar Call(const Planar& input, int32_t from, int32_t n, uint32_t stamp, bool withScratch,
              float junk = 0.0f);
  // Process on the buffers as they are.
  HRESULT Process(uint32_t n, uint32_t stamp, bool withScratch);

  Planar in, scratch, out;

 private:
  ISurroundEffect* effect_;
  int32_t channels_;
  std::vector<float*> inPtr_, scratchPtr_, outPtr_;
};

// Output channels 0 and 1 of `input` rendered through `effect`.
Planar Render(ISurroundEffect* effect, const Planar& input, const Feed& feed);

// The stream's first two channels spread over six as lane 1 renders them:
// the up-mix with a silent low-frequency channel.
Planar Upmixed(const Planar& stereo);

// What a lane renders with virtualizer type `type` and head variant
// `variant` and no filter stage: the surround convolver with those built-in
// tables, fed in calls of `chunk` frames.
Planar ConvolverReference(const Planar& input, int32_t type, int32_t variant, int32_t chunk);

// Frames [from, from + count) of each channel.
Planar Slice(const Planar& p, int32_t from, int32_t count);
// True when the two hold the same floats, bit for bit.
bool SameBits(const Planar& a, const Planar& b);

}  // namespace effect_test
