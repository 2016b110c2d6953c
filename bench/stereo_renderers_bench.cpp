// Cost of the two stereo renderers with their post-processing modules off:
// one 768-frame block through the stereo filter module (stereo and 5.1
// input) and one 512-frame block through the coefficient-set virtualizer
// (stereo, 5.1 and 7.1), each also with a selection change before every
// block (a reload transforms the two filter spectra); and the construction of
// a coefficient-set virtualizer, which builds its whole database.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/renderer_bench.h"
#include "effectlib/kzorvosurr/render/coefficient_set_virtualizer.h"
#include "effectlib/kzorvosurr/render/stereo_filter_module.h"

namespace {

void SelectTable(StereoFilterModule& m, int32_t index) {
  m.filterIndex = index;
  m.dirtyFlags |= StereoFilterModule::SelectionChanged;
}

void FilterModuleBlock(benchmark::State& state) {
  renderer_bench::RenderBlocks<StereoFilterModule>(state, 768, [](StereoFilterModule& m, int32_t k) {
    if (k == 0) SelectTable(m, 0);
  });
}

void FilterModuleReloadBlock(benchmark::State& state) {
  renderer_bench::RenderBlocks<StereoFilterModule>(
      state, 768, [](StereoFilterModule& m, int32_t k) { SelectTable(m, k % 5); });
}

void SetVirtualizerBlock(benchmark::State& state) {
  renderer_bench::RenderBlocks<CoefficientSetVirtualizer>(state, 512);
}

void SetVirtualizerReloadBlock(benchmark::State& state) {
  renderer_bench::RenderBlocks<CoefficientSetVirtualizer>(state, 512, [](CoefficientSetVirtualizer& v, int32_t k) {
    v.selectedAzimuth = k % 4;
    v.dirtyFlags |= CoefficientSetVirtualizer::SelectionChanged;
  });
}

void SetVirtualizerConstruction(benchmark::State& state) {
  for (auto _ : state) {
    auto v = std::make_unique<CoefficientSetVirtualizer>();
    benchmark::DoNotOptimize(v->speakerCount);
  }
}

BENCHMARK(FilterModuleBlock)->ArgName("channels")->Arg(2)->Arg(6);
BENCHMARK(FilterModuleReloadBlock)->ArgName("channels")->Arg(2)->Arg(6);
BENCHMARK(SetVirtualizerBlock)->ArgName("channels")->Arg(2)->Arg(6)->Arg(8);
BENCHMARK(SetVirtualizerReloadBlock)->ArgName("channels")->Arg(2)->Arg(6)->Arg(8);
BENCHMARK(SetVirtualizerConstruction)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
