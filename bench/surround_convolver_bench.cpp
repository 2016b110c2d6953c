// Cost of rendering one 512-frame buffer through the surround convolver,
// for 2, 6 and 8 input channels, beside zita-convolver in the two ways of
// zita_peers.h: the convolver's own matrix (the engines doing the same
// work) and every input channel through its own response to each output
// (the convolver's folding against convolving every channel). All three are
// loaded with the built-in tables the effect object starts with, and both
// zita engines are checked to render what the convolver renders before they
// are timed.
//
// After the report the binary prints us per buffer and the ratios of the
// convolver to both zita engines, and of the same-work zita engine to the
// every-channel one (ratio_reporter.h).
#include <benchmark/benchmark.h>

#include "bench/buffer_bench.h"
#include "bench/ratio_reporter.h"
#include "bench/zita_peers.h"

namespace {

void Convolver(benchmark::State& state) { buffer_bench::TimeBuffers<BuiltInConvolver>(state); }
void ZitaSameWork(benchmark::State& state) { buffer_bench::TimeBuffers<SameWorkZita>(state, true); }
void ZitaEveryChannel(benchmark::State& state) { buffer_bench::TimeBuffers<EveryChannelZita>(state, true); }

BENCHMARK(Convolver)->Apply(buffer_bench::Formats);
BENCHMARK(ZitaSameWork)->Apply(buffer_bench::Formats);
BENCHMARK(ZitaEveryChannel)->Apply(buffer_bench::Formats);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(
      "channels",
      {{"The convolver against zita-convolver doing the same work, and against zita-convolver convolving "
        "every channel",
        "Convolver", {"ZitaSameWork", "ZitaEveryChannel"}},
       {"Folding against convolving every channel, both in zita-convolver", "ZitaSameWork", {"ZitaEveryChannel"}}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
