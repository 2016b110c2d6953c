// What the benchmarks of one 512-frame buffer at 48 kHz through the effect,
// its convolver and the reference engine share: the formats, the timed loop
// and the check that an engine renders what the convolver renders.
//
// An engine is made from its input channel count, says through Error()
// (null when ready) why it cannot run, and renders one buffer per
// Buffer(in, out) from `in`, which it leaves as it is, to two output
// channels.
//
// Counters: x_realtime is audio time rendered per second of processing (a
// buffer is 10.667 ms of audio).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/built_in_convolver.h"

namespace buffer_bench {

constexpr int32_t kFrames = BuiltInConvolver::Frames;
constexpr double kBufferSeconds = double(kFrames) / 48000.0;

using Planar = std::vector<std::vector<float>>;

inline Planar Noise(int32_t channels, int32_t frames, uint32_t seed) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  Planar p(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
  for (auto& c : p) {
    for (float& x : c) x = value(generator);
  }
  return p;
}

// Pointers to frame `from` of each channel.
inline std::vector<float*> Pointers(Planar& p, size_t from = 0) {
  std::vector<float*> pointers;
  for (auto& c : p) pointers.push_back(c.data() + from);
  return pointers;
}

// Within float rounding of the convolver, over blocks of changing noise
// until every delay line is full: the largest difference at most 1e-4 of
// the output's rms.
template <class Engine>
bool RendersAsConvolver(int32_t channels) {
  BuiltInConvolver ours(channels);
  Engine theirs(channels);
  if (ours.Error() != nullptr || theirs.Error() != nullptr) return false;
  const int32_t blocks = 12;
  Planar in = Noise(channels, blocks * kFrames, 3), a(2, std::vector<float>(kFrames)), b = a;
  const std::vector<float*> pa = Pointers(a), pb = Pointers(b);
  double worst = 0.0, energy = 0.0;
  for (int32_t k = 0; k < blocks; ++k) {
    const std::vector<float*> block = Pointers(in, size_t(k) * kFrames);
    ours.Buffer(block.data(), pa.data());
    theirs.Buffer(block.data(), pb.data());
    for (size_t s = 0; s < 2; ++s) {
      for (size_t i = 0; i < size_t(kFrames); ++i) {
        worst = std::max(worst, std::abs(double(a[s][i]) - b[s][i]));
        energy += double(b[s][i]) * b[s][i];
      }
    }
  }
  return energy > 0.0 && worst <= 1e-4 * std::sqrt(energy / (2.0 * blocks * kFrames));
}

// Stereo, 5.1 and 7.1, timed in µs.
inline void Formats(benchmark::internal::Benchmark* b) {
  b->ArgName("channels")->Arg(2)->Arg(6)->Arg(8)->Unit(benchmark::kMicrosecond);
}

// The same buffer of noise of state.range(0) channels through a new Engine
// again and again; the first four buffers (plans, filter loads) run outside
// the timed loop. With `checked`, the run is skipped unless the engine
// renders what the convolver renders.
template <class Engine>
void TimeBuffers(benchmark::State& state, bool checked = false) {
  const int32_t channels = int32_t(state.range(0));
  if (checked && !RendersAsConvolver<Engine>(channels)) {
    state.SkipWithError("the engine does not render what the convolver renders");
    return;
  }
  Engine engine(channels);
  if (engine.Error() != nullptr) {
    state.SkipWithError(engine.Error());
    return;
  }
  Planar input = Noise(channels, kFrames, 1), output(2, std::vector<float>(kFrames));
  const std::vector<float*> in = Pointers(input), out = Pointers(output);
  for (int32_t k = 0; k < 4; ++k) engine.Buffer(in.data(), out.data());
  for (auto _ : state) {
    engine.Buffer(in.data(), out.data());
    benchmark::DoNotOptimize(output[0].data());
    benchmark::ClobberMemory();
  }
  state.counters["x_realtime"] = benchmark::Counter(kBufferSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace buffer_bench
