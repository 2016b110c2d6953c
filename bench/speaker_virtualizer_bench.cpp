// Cost of one 512-frame block through the speaker virtualizer with the
// built-in tables (post-processing modules off, as the lane runs it), for 2,
// 6 and 8 input channels, and of a block that starts with a selection change:
// the reload transforms the 22 partitions of the new head set and tail pair
// before the block is rendered.
#include <benchmark/benchmark.h>

#include "bench/renderer_bench.h"
#include "effectlib/kzorvosurr/render/speaker_virtualizer.h"

namespace {

constexpr int32_t kBlock = 512;

void VirtualizerBlock(benchmark::State& state) {
  renderer_bench::RenderBlocks<SpeakerVirtualizer>(state, kBlock);
}

void VirtualizerReloadBlock(benchmark::State& state) {
  renderer_bench::RenderBlocks<SpeakerVirtualizer>(state, kBlock, [](SpeakerVirtualizer& v, int32_t k) {
    v.virtualizerVariant = (k + 1) % 4;
    v.dirtyFlags |= SpeakerVirtualizer::SelectionChanged;
  });
}

BENCHMARK(VirtualizerBlock)->ArgName("channels")->Arg(2)->Arg(6)->Arg(8);
BENCHMARK(VirtualizerReloadBlock)->ArgName("channels")->Arg(2)->Arg(6)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
