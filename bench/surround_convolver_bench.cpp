// Cost of rendering one 512-frame block through the surround convolver, for
// 2, 6 and 8 input channels, beside the usual way of doing the same rendering
// with a general partitioned convolution engine: every input channel through
// a 4096-tap filter to each of the two outputs, one partition size of 512
// so that all work runs in the calling thread.
//
// The reference engine is given the convolver's own effective responses
// (fold, head filters and delayed tails per input channel and side), and
// both are checked to render the same output before they are timed.
//
// Counters: x_realtime is audio time rendered per second of processing at
// 48 kHz (a block is 10.667 ms of audio).
#include <benchmark/benchmark.h>
#include <zita-convolver.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>
#include <sched.h>
#include <vector>

#include "bench/renderer_bench.h"
#include "effectlib/kzorvosurr/render/surround_convolver.h"

namespace {

constexpr int32_t kBlock = 512;
constexpr int32_t kTaps = 4096;
constexpr double kBlockSeconds = double(kBlock) / 48000.0;

using Planar = std::vector<std::vector<float>>;

Planar Random(int32_t channels, int32_t frames, uint32_t seed, float scale) {
  std::mt19937 generator(seed);
  std::uniform_real_distribution<float> value(-scale, scale);
  Planar p(static_cast<size_t>(channels), std::vector<float>(static_cast<size_t>(frames)));
  for (auto& c : p) {
    for (float& x : c) x = value(generator);
  }
  return p;
}

// Head responses at the scale of the built-in ones, tails smaller.
struct Filters {
  Filters() : head(Random(5, 1024, 1, 0.09f)), tail(Random(2, 3072, 2, 0.005f)) {}
  HeadResponses Heads() const {
    return {{head[0].data(), head[1].data(), head[2].data(), head[3].data(), head[4].data()}};
  }
  TailResponses Tails() const { return {{tail[0].data(), tail[1].data()}}; }
  Planar head, tail;
};

// How much of each of the five virtual speakers (front left, front right,
// centre, surround left, surround right) an input channel feeds.
std::vector<std::vector<double>> SpeakerMix(int32_t channels) {
  if (channels == 2) return {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}};
  std::vector<std::vector<double>> mix = {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0},
                                          {0.5, 0.5, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};
  if (channels == 8) {
    mix[4] = {0, 0, 0, 0.92f, 0.392f};
    mix[5] = {0, 0, 0, 0.49f, 0.871f};
    mix.push_back({0, 0, 0, 1, 0});
    mix.push_back({0, 0, 0, 0, 1});
  }
  return mix;
}

// The 4096-tap response from input channel `channel` to output `side`.
std::vector<float> EffectiveResponse(const Filters& f, int32_t channels, int32_t channel,
                                     int32_t side) {
  // Head of each virtual speaker on the left; the right mirrors the pairs.
  const int32_t leftHead[5] = {0, 1, 2, 3, 4}, rightHead[5] = {1, 0, 2, 4, 3};
  const double gain = channels == 2 ? double(2.2f) : double(1.5554f);
  const std::vector<double> mix = SpeakerMix(channels)[size_t(channel)];
  std::vector<float> r(kTaps);
  double tailWeight = 0.0;
  for (int32_t v = 0; v < 5; ++v) tailWeight += mix[size_t(v)];
  for (int32_t t = 0; t < 1024; ++t) {
    double sum = 0.0;
    for (int32_t v = 0; v < 5; ++v) {
      sum += mix[size_t(v)] * f.head[size_t(side == 0 ? leftHead[v] : rightHead[v])][size_t(t)];
    }
    r[size_t(t)] = float(gain * sum);
  }
  for (int32_t t = 0; t < 3072; ++t) {
    r[size_t(1024 + t)] = float(gain * tailWeight * f.tail[size_t(side)][size_t(t)]);
  }
  return r;
}

size_t ThreadCount() {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    (void)entry;
    ++n;
  }
  return n;
}

class Convolver {
 public:
  Convolver(int32_t channels, const Filters& f) : channels_(channels) {
    const WAVEFORMATEXTENSIBLE format = module_test::FloatFormat(uint16_t(channels));
    engine_.SetFormat(&format);
    engine_.LoadFilters(f.Heads(), 1024, f.Tails(), 3072);
    buffers_ = Random(channels, kBlock, 0, 0.0f);
    for (auto& b : buffers_) pointers_.push_back(b.data());
  }
  // The direct path works in the caller's buffers, so each block starts from
  // a fresh copy of the input.
  void Block(const Planar& in, size_t offset, float* const* out) {
    for (int32_t c = 0; c < channels_; ++c) {
      std::memcpy(buffers_[size_t(c)].data(), in[size_t(c)].data() + offset, sizeof(float) * kBlock);
    }
    engine_.Process(pointers_.data(), out, kBlock);
  }

 private:
  int32_t channels_;
  SurroundConvolver engine_;
  Planar buffers_;
  std::vector<float*> pointers_;
};

class Reference {
 public:
  Reference(int32_t channels, const Filters& f) : channels_(channels) {
    engine_.set_options(Convproc::OPT_FFTW_MEASURE);
    ok_ = engine_.configure(uint32_t(channels), 2, kTaps, kBlock, kBlock, kBlock, 0.0f) == 0;
    for (int32_t c = 0; c < channels && ok_; ++c) {
      for (int32_t side = 0; side < 2; ++side) {
        std::vector<float> r = EffectiveResponse(f, channels, c, side);
        ok_ = ok_ && engine_.impdata_create(uint32_t(c), uint32_t(side), 1, r.data(), 0, kTaps) == 0;
      }
    }
    const size_t threads = ThreadCount();
    ok_ = ok_ && engine_.start_process(0, SCHED_OTHER) == 0;
    inCallingThread_ = ThreadCount() == threads;
  }
  ~Reference() {
    engine_.stop_process();
    engine_.cleanup();
  }
  bool Ready() const { return ok_ && inCallingThread_; }
  void Block(const Planar& in, size_t offset, float* const* out) {
    for (int32_t c = 0; c < channels_; ++c) {
      std::memcpy(engine_.inpdata(uint32_t(c)), in[size_t(c)].data() + offset, sizeof(float) * kBlock);
    }
    engine_.process();
    for (uint32_t side = 0; side < 2; ++side) {
      std::memcpy(out[side], engine_.outdata(side), sizeof(float) * kBlock);
    }
  }

 private:
  int32_t channels_;
  Convproc engine_;
  bool ok_ = false;
  bool inCallingThread_ = false;
};

// Both engines render the same blocks to the same output, within float
// rounding, once every delay line is full.
bool SameRendering(int32_t channels, const Filters& f) {
  Convolver ours(channels, f);
  Reference theirs(channels, f);
  if (!theirs.Ready()) return false;
  const int32_t blocks = 12;
  const Planar in = Random(channels, blocks * kBlock, 3, 1.0f);
  Planar a(2, std::vector<float>(kBlock)), b(2, std::vector<float>(kBlock));
  float* pa[2] = {a[0].data(), a[1].data()};
  float* pb[2] = {b[0].data(), b[1].data()};
  double worst = 0.0, energy = 0.0;
  for (int32_t k = 0; k < blocks; ++k) {
    ours.Block(in, size_t(k) * kBlock, pa);
    theirs.Block(in, size_t(k) * kBlock, pb);
    for (size_t s = 0; s < 2; ++s) {
      for (size_t i = 0; i < size_t(kBlock); ++i) {
        worst = std::max(worst, std::abs(double(a[s][i]) - b[s][i]));
        energy += double(b[s][i]) * b[s][i];
      }
    }
  }
  return worst <= 1e-4 * std::sqrt(energy / (2.0 * blocks * kBlock));
}

template <class Engine>
void RenderBlocks(benchmark::State& state) {
  const int32_t channels = int32_t(state.range(0));
  const Filters f;
  if (!SameRendering(channels, f)) {
    state.SkipWithError("the two engines do not render the same output");
    return;
  }
  Engine engine(channels, f);
  const int32_t blocks = 16;
  const Planar in = Random(channels, blocks * kBlock, 4, 1.0f);
  Planar out(2, std::vector<float>(kBlock));
  float* pointers[2] = {out[0].data(), out[1].data()};
  int32_t k = 0;
  for (auto _ : state) {
    engine.Block(in, size_t(k) * kBlock, pointers);
    benchmark::DoNotOptimize(out[0].data());
    benchmark::ClobberMemory();
    k = k + 1 == blocks ? 0 : k + 1;
  }
  state.counters["x_realtime"] =
      benchmark::Counter(kBlockSeconds, benchmark::Counter::kIsIterationInvariantRate);
}

void SurroundConvolverBlock(benchmark::State& state) { RenderBlocks<Convolver>(state); }
void ZitaConvolverBlock(benchmark::State& state) { RenderBlocks<Reference>(state); }

BENCHMARK(SurroundConvolverBlock)->ArgName("channels")->Arg(2)->Arg(6)->Arg(8);
BENCHMARK(ZitaConvolverBlock)->ArgName("channels")->Arg(2)->Arg(6)->Arg(8);

}  // namespace
