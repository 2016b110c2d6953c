// A sweep of the effect over every format and every setting: stereo, 5.1 and
// 7.1 at both rates, each with every filter route, virtualizer type, variant
// and filter table (and, for stereo, the up-mix off and on), driven as a host
// drives it. Each case also changes the variant mid-stream (a reload with its
// de-click), and the cases take turns at buffer sizes that go straight
// through the convolvers and sizes that pass their queues, at scratch buffers
// or none, and at time gaps.
//
// The sweep's output is summed up case by case in a 64-bit digest of its
// bits; data/render_sweep_digests.txt holds the Linux build's digests, so
// that a change of any output bit anywhere in the sweep is seen (a change
// meant to leave the rendering alone must leave every digest as it was).
// `cmake --build build/release --target regenerate_render_sweep_digests`
// writes the file afresh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "effectlib/kzorvosurr/effect/surround_effect.h"
#include "effectlib/kzorvosurr/tests/host_render_cases.h"

namespace render_sweep {

struct SweepCase {
  std::string name;
  std::vector<host_render::ParameterChange> changes;
  host_render::RenderCase render;  // its name and changes point into the two above
};

// Every case of the sweep, in a fixed order with unique names.
std::vector<SweepCase> SweepCases();

// FNV-1a over the bits of every sample, channel 0 first.
uint64_t Digest(const host_render::Planar& output);

// The digest of the case rendered by `effect`, a new object; false with
// `error` when the object refuses the case.
bool RenderDigest(ISurroundEffect& effect, const SweepCase& c, uint64_t& digest, std::string& error);

// One "digest name" line per case.
std::string DigestLine(uint64_t digest, const std::string& name);
// Parses the lines of the digest file into `digests` (name to digest order
// kept); false with `error` on a malformed line.
bool ParseDigests(const std::string& text, std::vector<std::pair<std::string, uint64_t>>& digests,
                  std::string& error);

}  // namespace render_sweep
