/*
 * Drives the effect object the way a host would and supplies the signals its output is checked
 * against. The object comes from the module's own class factory and is then configured through its
 * interface. Render cuts a stream into buffers, and for each one the host refills its input,
 * scratch and output, calls the effect and returns a copy of what was rendered. References come
 * from a separate convolver instead, so that SameBits can demand identical samples.
 */
#include "effectlib/kzorvosurr/effect/tests/effect_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "effectlib/kzorvosurr/data/head_response_sets.h"
#include "effectlib/kzorvosurr/data/tail_responses.h"
#include "effectlib/kzorvosurr/effect/channel_matrices.h"
#include "effectlib/kzorvosurr/module_exports.h"
#include "effectlib/kzorvosurr/render/surround_convolver.h"
#include "effectlib/kzorvosurr/render/tests/convolver_harness.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace effect_test {

Effect::Effect() {
  void* factory = nullptr;
  EXPECT_EQ(DllGetClassObject(CLSID_OrvoSurrLib, IID_IClassFactory, &factory), S_OK);
  // gtest's ASSERT macros cannot be used in a constructor, so a failed step is recorded and
  // skipped by hand.
  if (factory == nullptr) return;
  void* object = nullptr;
  EXPECT_EQ(static_cast<IClassFactory*>(factory)->CreateInstance(nullptr, IID_ISurroundEffect, &object), S_OK);
  // The object holds its own reference, so the factory can go whether or not creation succeeded.
  static_cast<IClassFactory*>(factory)->Release();
  effect_ = static_cast<ISurroundEffect*>(object);
}

Effect::~Effect() {
  if (effect_ != nullptr) effect_->Release();
}

HRESULT InitializeFor(ISurroundEffect* effect, uint16_t channels, uint32_t rate, uint32_t flags) {
  const WAVEFORMATEXTENSIBLE in = FloatFormat(channels, rate);
  const WAVEFORMATEXTENSIBLE out = FloatFormat(2, rate);
  // The third argument is 1 because Initialize refuses 0.
  return effect->Initialize(&in.Format, &out.Format, 1, flags);
}

HRESULT Set(ISurroundEffect* effect, uint8_t id, uint32_t value) {
  return effect->SetParameter(id, 4, &value);
}

// At least six buffers even for stereo, since the up-mix spreads two channels over six and scratch
// must hold as many. The pointer lists stay valid because the vectors are not resized afterwards.
Host::Host(ISurroundEffect* effect, int32_t channels, int32_t frames)
    : in(size_t(std::max(6, channels)), std::vector<float>(size_t(frames))),
      scratch(in),
      out(2, std::vector<float>(size_t(frames))),
      effect_(effect),
      channels_(channels) {
  for (size_t c = 0; c < in.size(); ++c) {
    inPtr_.push_back(in[c].data());
    scratchPtr_.push_back(scratch[c].data());
  }
  for (auto& o : out) outPtr_.push_back(o.data());
}

Planar Host::Call(const Planar& input, int32_t from, int32_t n, uint32_t stamp, bool withScratch,
                  float junk) {
  for (size_t c = 0; c < in.size(); ++c) {
    if (c < size_t(channels_)) {
      // Copied anew for each call, because the effect renders in place and overwrites its input.
      std::memcpy(in[c].data(), input[c].data() + from, sizeof(float) * size_t(n));
    } else {
      // A junk value in channels the stream lacks, in scratch and in the output exposes a read of
      // stale data or an output left unwritten.
      std::fill(in[c].begin(), in[c].end(), junk);
    }
    std::fill(scratch[c].begin(), scratch[c].end(), junk);
  }
  for (auto& o : out) std::fill(o.begin(), o.end(), junk);
  EXPECT_EQ(Process(uint32_t(n), stamp, withScratch), S_OK);
  return Slice(out, 0, n);
}

HRESULT Host::Process(uint32_t n, uint32_t stamp, bool withScratch) {
  return effect_->Process(inPtr_.data(), outPtr_.data(), n, stamp,
                          withScratch ? scratchPtr_.data() : nullptr);
}

Planar Render(ISurroundEffect* effect, const Planar& input, const Feed& feed) {
  const int32_t total = static_cast<int32_t>(input[0].size());
  Host host(effect, static_cast<int32_t>(input.size()), feed.frames);
  // Whole milliseconds, rounded down: 480 frames at 48000 Hz give 10, and so do 512.
  const uint32_t duration = static_cast<uint32_t>(feed.frames) * 1000u / feed.rate;
  Planar output(2, std::vector<float>(static_cast<size_t>(total)));
  for (int32_t k = 0, p = 0; p < total; ++k, p += feed.frames) {
    // The last buffer may be short: 1000 frames in buffers of 480 go as 480, 480 and 40.
    const int32_t n = std::min(feed.frames, total - p);
    if (feed.before) feed.before(k);
    const uint32_t stamp = feed.stamp ? feed.stamp(k) : uint32_t(k) * duration;
    const Planar got = host.Call(input, p, n, stamp, feed.scratch, feed.junk);
    for (size_t c = 0; c < 2; ++c) std::copy(got[c].begin(), got[c].end(), output[c].begin() + p);
  }
  return output;
}

Planar Upmixed(const Planar& stereo) {
  const size_t frames = stereo[0].size();
  // Channels 2 to 5 start as zeros before the up-mix works in place.
  Planar six(6, std::vector<float>(frames));
  six[0] = stereo[0];
  six[1] = stereo[1];
  float* pointers[6];
  for (size_t c = 0; c < 6; ++c) pointers[c] = six[c].data();
  UpmixStereoToSurround(pointers, 2, 6, uint32_t(frames));
  return six;
}

Planar ConvolverReference(const Planar& input, int32_t type, int32_t variant, int32_t chunk) {
  const HeadResponseSet& set = HeadResponseSets[type][variant];
  const HeadResponses heads = {{set.table[0], set.table[1], set.table[2], set.table[3], set.table[4]}};
  const TailResponses tails = {{TailResponsePairs[type].left, TailResponsePairs[type].right}};
  // A new convolver per call, so each reference starts from silence.
  SurroundConvolver convolver;
  convolver_harness::Prepare(convolver, static_cast<int32_t>(input.size()), heads, tails);
  return convolver_harness::Render(convolver, input, chunk);
}

Planar Slice(const Planar& p, int32_t from, int32_t count) {
  Planar s;
  for (const auto& c : p) s.emplace_back(c.begin() + from, c.begin() + from + count);
  return s;
}

bool SameBits(const Planar& a, const Planar& b) {
  if (a.size() != b.size()) return false;
  for (size_t c = 0; c < a.size(); ++c) {
    if (a[c].size() != b[c].size() ||
        (!a[c].empty() && std::memcmp(a[c].data(), b[c].data(), sizeof(float) * a[c].size()) != 0)) {
      return false;
    }
  }
  return true;
}

}  // namespace effect_test
