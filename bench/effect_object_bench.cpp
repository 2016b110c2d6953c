// Cost of one 512-frame buffer through the whole effect object, as a host
// calls it, for stereo, 5.1 and 7.1 at 48 kHz with the parameters Initialize
// leaves (no filter stage, type 1, variant 3), beside
//   Convolver     the surround convolver alone, loaded with the same
//                 built-in tables: the difference is what the lane, the
//                 renderers above the convolver, the post-processing
//                 modules that are built but switched off, and the object
//                 itself cost;
//   ZitaSameWork  zita-convolver doing the convolver's work (its own
//                 matrix, fold and mix included; zita_peers.h), checked to
//                 render what the convolver renders before it is timed;
//   InputCopy     the fresh copy of the input per buffer that the object
//                 and the convolver rows include, as both work in the
//                 caller's buffers, and zita's does not need.
//
// The object is the product's shared library, loaded and driven as a host
// drives it: factory through DllGetClassObject, object through the
// factory, Process with scratch buffers and time stamps rising by the
// buffer's 10 ms (so no dry window).
//
// After the report the binary prints us per buffer and the ratios of the
// object to the convolver and to zita-convolver, and of the convolver to
// zita-convolver (ratio_reporter.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/buffer_bench.h"
#include "bench/ratio_reporter.h"
#include "bench/zita_peers.h"
#include "tools/render/effect_module.h"

namespace {

using buffer_bench::kFrames;
using buffer_bench::Planar;

class HostedEffect {
 public:
  explicit HostedEffect(int32_t channels)
      : module_(EffectModule::Load(KZORVOSURR_MODULE_FILE, error_)),
        work_(size_t(std::max(6, channels)), std::vector<float>(kFrames)),
        scratch_(work_),
        channels_(size_t(channels)) {
    effect_ = module_ != nullptr ? module_->CreateEffect(error_) : nullptr;
    if (effect_ == nullptr) return;
    const WAVEFORMATEXTENSIBLE in = module_test::FloatFormat(uint16_t(channels)), out = module_test::FloatFormat(2);
    if (effect_->Initialize(&in.Format, &out.Format, 1, 0) != S_OK) {
      error_ = "format refused";
      effect_->Release();
      effect_ = nullptr;
    }
    w_ = buffer_bench::Pointers(work_);
    s_ = buffer_bench::Pointers(scratch_);
  }
  ~HostedEffect() {
    if (effect_ != nullptr) effect_->Release();
  }
  HostedEffect(const HostedEffect&) = delete;
  HostedEffect& operator=(const HostedEffect&) = delete;

  const char* Error() const { return effect_ == nullptr ? error_.c_str() : nullptr; }

  void Buffer(const float* const* in, float* const* out) {
    for (size_t c = 0; c < channels_; ++c) std::memcpy(work_[c].data(), in[c], sizeof(float) * kFrames);
    effect_->Process(w_.data(), out, kFrames, stamp_, s_.data());
    stamp_ += 10;
  }

 private:
  std::string error_;
  std::unique_ptr<EffectModule> module_;
  ISurroundEffect* effect_ = nullptr;
  Planar work_, scratch_;
  std::vector<float*> w_, s_;
  size_t channels_;
  uint32_t stamp_ = 0;
};

// The copy the object and convolver rows make per buffer, alone.
class Copy {
 public:
  explicit Copy(int32_t channels) : work_(size_t(channels), std::vector<float>(kFrames)) {}
  const char* Error() const { return nullptr; }
  void Buffer(const float* const* in, float* const*) {
    for (size_t c = 0; c < work_.size(); ++c) std::memcpy(work_[c].data(), in[c], sizeof(float) * kFrames);
    benchmark::DoNotOptimize(work_.back().data());
  }

 private:
  Planar work_;
};

void EffectObject(benchmark::State& state) { buffer_bench::TimeBuffers<HostedEffect>(state); }
void Convolver(benchmark::State& state) { buffer_bench::TimeBuffers<BuiltInConvolver>(state); }
void ZitaSameWork(benchmark::State& state) { buffer_bench::TimeBuffers<SameWorkZita>(state, true); }
void InputCopy(benchmark::State& state) { buffer_bench::TimeBuffers<Copy>(state); }

BENCHMARK(EffectObject)->Apply(buffer_bench::Formats);
BENCHMARK(Convolver)->Apply(buffer_bench::Formats);
BENCHMARK(ZitaSameWork)->Apply(buffer_bench::Formats);
BENCHMARK(InputCopy)->Apply(buffer_bench::Formats);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter("channels", {{"The effect object against its convolver and against zita-convolver doing "
                                       "the same work",
                                       "EffectObject", {"Convolver", "ZitaSameWork"}},
                                      {"The convolver against zita-convolver doing the same work", "Convolver",
                                       {"ZitaSameWork"}}});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
