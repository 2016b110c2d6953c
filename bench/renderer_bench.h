// What the benchmarks of the renderers and their convolvers share: the timed
// loop of one block at a time through a renderer with its post-processing
// modules off (as the lane runs it), on the direct path with a fresh copy of
// the input per block, optionally with a selection change before every
// block. Their formats are the tests' float records.
//
// Counters: x_realtime is audio time rendered per second of processing at
// 48 kHz.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "effectlib/kzorvosurr/modules/audio_module.h"
#include "effectlib/kzorvosurr/tests/support/module_test_support.h"

namespace renderer_bench {

// Blocks of `block` frames of state.range(0) channels through a new
// Renderer; `reload`(renderer, k), when given, changes the selection before
// block k.
template <class Renderer>
void RenderBlocks(benchmark::State& state, int32_t block,
                  const std::function<void(Renderer&, int32_t)>& reload = nullptr) {
  const int32_t channels = static_cast<int32_t>(state.range(0));
  Renderer r;
  r.useEqualizer = r.useBassEnhancer = r.useDynamics = 0;
  const WAVEFORMATEXTENSIBLE format = module_test::FloatFormat(uint16_t(channels));
  if (r.SetFormat(&format) != 0) {
    state.SkipWithError("format refused");
    return;
  }
  std::mt19937 generator(1);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  std::vector<std::vector<float>> input(static_cast<size_t>(channels), std::vector<float>(size_t(block)));
  for (auto& c : input) {
    for (float& x : c) x = value(generator);
  }
  std::vector<std::vector<float>> buffers = input, out(2, std::vector<float>(size_t(block)));
  std::vector<float*> in, o{out[0].data(), out[1].data()};
  for (auto& b : buffers) in.push_back(b.data());
  r.Process(in.data(), o.data(), block);  // the first load

  int32_t k = 0;
  for (auto _ : state) {
    // The direct path works in the caller's buffers: a fresh copy per block.
    for (int32_t c = 0; c < channels; ++c) {
      std::memcpy(buffers[size_t(c)].data(), input[size_t(c)].data(), sizeof(float) * size_t(block));
    }
    if (reload) reload(r, k++);
    r.Process(in.data(), o.data(), block);
    benchmark::DoNotOptimize(out[0].data());
    benchmark::ClobberMemory();
  }
  state.counters["x_realtime"] =
      benchmark::Counter(double(block) / 48000.0, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace renderer_bench
