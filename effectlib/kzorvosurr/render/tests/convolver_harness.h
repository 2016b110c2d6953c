// Test material for the surround convolver: random filter sets, planar
// streams, a runner that feeds a stream through Process in chunks, and an
// independent reference, the direct double-precision convolution of the
// folded signals with the head filters and the delayed tails.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "effectlib/kzorvosurr/render/surround_convolver.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace convolver_harness {

using Planar = std::vector<std::vector<float>>;  // [channel][frame]

// Five 1024-sample heads and two 7168-sample tails, uniform in [-1, 1] up to
// sample 3071 of the tails and junk (values around 1e3) after it, which the
// convolver must never read.
struct FilterSet {
  std::vector<float> head[5];
  std::vector<float> tail[2];
  HeadResponses Heads() const;
  TailResponses Tails() const;
};
FilterSet RandomFilters(uint32_t seed);

using module_test::FloatFormat;

Planar RandomStream(int32_t channels, int32_t frames, uint32_t seed);
Planar Silence(int32_t channels, int32_t frames);

// Feeds `input` through the module's Process in chunks of `chunk` frames
// (the last one shorter when the length is not a multiple) and returns
// output channels 0 and 1; empty when a call handled fewer frames than
// given. The caller's buffers are copies, so `input` stays as it is.
Planar Render(AudioModule& module, const Planar& input, int32_t chunk);
// The same, running `before`(k) ahead of call k (from 0).
Planar RenderWith(AudioModule& module, const Planar& input, int32_t chunk,
                  const std::function<void(int32_t call)>& before);

// Feeds the frames of `in` through Process in chunks of `chunk` frames,
// leaving the folded signals in `in` and the output in channels 0 and 1 of
// `out`; allocates nothing.
void RenderInPlace(SurroundConvolver& convolver, Planar& in, Planar& out, int32_t chunk);

// A convolver formatted for `channels` and loaded with `filters`.
void Prepare(SurroundConvolver& convolver, int32_t channels, const FilterSet& filters);
void Prepare(SurroundConvolver& convolver, int32_t channels, const HeadResponses& heads,
             const TailResponses& tails);

// `channels` channels of `frames` silent frames with a unit impulse on
// channel `channel` at frame `at`.
Planar Impulse(int32_t channels, int32_t channel, int32_t frames, int32_t at);

// Left and right of the rendering that the convolver computes, for the first
// `frames` frames of `input`: the folded signals convolved with F0 .. F4 over
// taps 0 to 1023 and the sum of signals 0, 2 and 3 with the tails over taps
// 1024 to 4095, in double precision.
std::vector<std::vector<double>> Reference(const Planar& input, const FilterSet& filters,
                                           int32_t frames);

// got is expect delayed by `delay` frames, the first `delay` frames exact
// zeros: the re-blocking's latency and nothing else.
void ExpectDelayedBy(const Planar& got, const Planar& expect, int32_t delay);

// left = L*A + R*B and right = L*B + R*A (same-side response A, other-side
// response B), in double, over the first `frames` frames of a stereo input:
// the stereo shufflers' rendering.
std::vector<std::vector<double>> Shuffled(const Planar& in, const std::vector<float>& a,
                                          const std::vector<float>& b, int32_t frames);

// Largest |got[c][k + delay] - expect[c][k]| over both channels and the
// reference's frames, divided by the reference's RMS.
double RelativeError(const Planar& got, const std::vector<std::vector<double>>& expect,
                     int32_t delay);

}  // namespace convolver_harness
