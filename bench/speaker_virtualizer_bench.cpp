// Cost of one 512-frame block through the speaker virtualizer with the
// built-in tables (post-processing modules off, as the lane runs it), for 2,
// 6 and 8 input channels, and of a block that starts with a selection change:
// the reload transforms the 22 partitions of the new head set and tail pair
// before the block is rendered.
//
// Counters: x_realtime is audio time rendered per second of processing at
// 48 kHz (a block is 10.667 ms of audio).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "effectlib/kzorvosurr/render/speaker_virtualizer.h"

namespace {

constexpr int32_t kBlock = 512;
constexpr double kBlockSeconds = double(kBlock) / 48000.0;

WAVEFORMATEXTENSIBLE FloatFormat(int32_t channels) {
  WAVEFORMATEXTENSIBLE f = DefaultModuleFormat();
  f.Format.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
  f.Format.nChannels = uint16_t(channels);
  f.Format.nSamplesPerSec = 48000;
  f.Format.wBitsPerSample = 32;
  f.Format.nBlockAlign = uint16_t(4 * channels);
  f.Format.nAvgBytesPerSec = 48000u * f.Format.nBlockAlign;
  return f;
}

void RenderBlocks(benchmark::State& state, bool reloadEachBlock) {
  const int32_t channels = static_cast<int32_t>(state.range(0));
  SpeakerVirtualizer v;
  v.useEqualizer = v.useBassEnhancer = v.useDynamics = 0;
  const WAVEFORMATEXTENSIBLE format = FloatFormat(channels);
  if (v.SetFormat(&format) != 0) {
    state.SkipWithError("format refused");
    return;
  }
  std::mt19937 generator(1);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  std::vector<std::vector<float>> input(static_cast<size_t>(channels), std::vector<float>(kBlock));
  for (auto& c : input) {
    for (float& x : c) x = value(generator);
  }
  std::vector<std::vector<float>> buffers = input, out(2, std::vector<float>(kBlock));
  std::vector<float*> in, o{out[0].data(), out[1].data()};
  for (auto& b : buffers) in.push_back(b.data());
  v.Process(in.data(), o.data(), kBlock);  // the first load

  int32_t variant = 0;
  for (auto _ : state) {
    // The direct path works in the caller's buffers: a fresh copy per block.
    for (int32_t c = 0; c < channels; ++c) {
      std::memcpy(buffers[size_t(c)].data(), input[size_t(c)].data(), sizeof(float) * kBlock);
    }
    if (reloadEachBlock) {
      variant = (variant + 1) % 4;
      v.virtualizerVariant = variant;
      v.dirtyFlags |= SpeakerVirtualizer::SelectionChanged;
    }
    v.Process(in.data(), o.data(), kBlock);
    benchmark::DoNotOptimize(out[0].data());
    benchmark::ClobberMemory();
  }
  state.counters["x_realtime"] =
      benchmark::Counter(kBlockSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

void VirtualizerBlock(benchmark::State& state) { RenderBlocks(state, false); }
void VirtualizerReloadBlock(benchmark::State& state) { RenderBlocks(state, true); }

BENCHMARK(VirtualizerBlock)->ArgName("channels")->Arg(2)->Arg(6)->Arg(8);
BENCHMARK(VirtualizerReloadBlock)->ArgName("channels")->Arg(2)->Arg(6)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
