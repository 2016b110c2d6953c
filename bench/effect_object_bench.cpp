// Cost of one 512-frame buffer through the whole effect object, as a host
// calls it, for stereo, 5.1 and 7.1 at 48 kHz with the parameters Initialize
// leaves (no filter stage, type 1, variant 3), beside the surround convolver
// alone loaded with the same built-in tables: the difference is what the
// lane, the renderers above the convolver, the post-processing modules that
// are built but switched off, and the object itself cost.
//
// The object is the product's shared library, loaded and driven as a host
// drives it: factory through DllGetClassObject, object through the
// factory, Process with scratch buffers and time stamps rising by the
// buffer's 10 ms. Both get a fresh copy of the input per buffer, as both
// work in the caller's buffers.
//
// Counters: x_realtime is audio time rendered per second of processing at
// 48 kHz (a buffer is 10.667 ms of audio). After the report the binary
// prints us per buffer and the ratio of the object to the convolver
// (ratio_reporter.h).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "bench/renderer_bench.h"
#include "effectlib/kzorvosurr/data/head_response_sets.h"
#include "effectlib/kzorvosurr/data/tail_responses.h"
#include "effectlib/kzorvosurr/render/surround_convolver.h"
#include "tools/render/effect_module.h"

namespace {

constexpr int32_t kBuffer = 512;
constexpr uint32_t kRate = 48000;
constexpr double kBufferSeconds = double(kBuffer) / kRate;

using Planar = std::vector<std::vector<float>>;

Planar Noise(int32_t channels) {
  std::mt19937 generator(1);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  Planar p(static_cast<size_t>(channels), std::vector<float>(kBuffer));
  for (auto& c : p) {
    for (float& x : c) x = value(generator);
  }
  return p;
}

void Copy(const Planar& from, Planar& to) {
  for (size_t c = 0; c < from.size(); ++c) std::memcpy(to[c].data(), from[c].data(), sizeof(float) * kBuffer);
}

std::vector<float*> Pointers(Planar& p) {
  std::vector<float*> pointers;
  for (auto& c : p) pointers.push_back(c.data());
  return pointers;
}

void EffectObject(benchmark::State& state) {
  const int32_t channels = static_cast<int32_t>(state.range(0));
  std::string error;
  std::unique_ptr<EffectModule> module = EffectModule::Load(KZORVOSURR_MODULE_FILE, error);
  ISurroundEffect* effect = module != nullptr ? module->CreateEffect(error) : nullptr;
  if (effect == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  const WAVEFORMATEXTENSIBLE in = module_test::FloatFormat(uint16_t(channels)), out = module_test::FloatFormat(2);
  if (effect->Initialize(&in.Format, &out.Format, 1, 0) != S_OK) {
    state.SkipWithError("format refused");
    effect->Release();
    return;
  }
  const Planar input = Noise(channels);
  const size_t buffers = static_cast<size_t>(std::max(6, channels));
  Planar work(buffers, std::vector<float>(kBuffer)), scratch = work, output(2, std::vector<float>(kBuffer));
  std::vector<float*> w = Pointers(work), s = Pointers(scratch), o = Pointers(output);
  uint32_t stamp = 0;
  // The first buffers make the transform plans and load the filters.
  for (int32_t k = 0; k < 4; ++k, stamp += 10) {
    Copy(input, work);
    effect->Process(w.data(), o.data(), kBuffer, stamp, s.data());
  }
  for (auto _ : state) {
    Copy(input, work);
    effect->Process(w.data(), o.data(), kBuffer, stamp, s.data());
    stamp += 10;
    benchmark::DoNotOptimize(output[0].data());
    benchmark::ClobberMemory();
  }
  effect->Release();
  state.counters["x_realtime"] = benchmark::Counter(kBufferSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

void ConvolverAlone(benchmark::State& state) {
  const int32_t channels = static_cast<int32_t>(state.range(0));
  const HeadResponseSet& set = HeadResponseSets[1][3];
  const HeadResponses heads = {{set.table[0], set.table[1], set.table[2], set.table[3], set.table[4]}};
  const TailResponses tails = {{TailResponsePairs[1].left, TailResponsePairs[1].right}};
  SurroundConvolver convolver;
  const WAVEFORMATEXTENSIBLE format = module_test::FloatFormat(uint16_t(channels));
  if (convolver.SetFormat(&format) != 0) {
    state.SkipWithError("format refused");
    return;
  }
  convolver.LoadFilters(heads, SurroundConvolver::HeadLength, tails, SurroundConvolver::TailLength);
  const Planar input = Noise(channels);
  Planar work = input, output(2, std::vector<float>(kBuffer));
  std::vector<float*> w = Pointers(work), o = Pointers(output);
  for (int32_t k = 0; k < 4; ++k) {
    Copy(input, work);
    convolver.Process(w.data(), o.data(), kBuffer);
  }
  for (auto _ : state) {
    Copy(input, work);
    convolver.Process(w.data(), o.data(), kBuffer);
    benchmark::DoNotOptimize(output[0].data());
    benchmark::ClobberMemory();
  }
  state.counters["x_realtime"] = benchmark::Counter(kBufferSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK(EffectObject)->ArgName("channels")->Arg(2)->Arg(6)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConvolverAlone)->ArgName("channels")->Arg(2)->Arg(6)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter("channels", {{"Effect object against the convolver", "EffectObject", {"ConvolverAlone"}}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
