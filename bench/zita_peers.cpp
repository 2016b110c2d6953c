#include "bench/zita_peers.h"

#include <cstring>
#include <filesystem>
#include <sched.h>
#include <vector>

#include "bench/built_in_convolver.h"

namespace {

constexpr int32_t kFrames = BuiltInConvolver::Frames;
constexpr int32_t kHead = SurroundConvolver::HeadLength;
constexpr int32_t kTaps = kHead + SurroundConvolver::TailLength;

// The convolver's fold gains and 7.1 rear mix.
constexpr float kStereoGain = 2.2f;
constexpr float kSurroundGain = 1.5554f;
constexpr float kLeftFromBackLeft = 0.92f;
constexpr float kLeftFromBackRight = 0.49f;
constexpr float kRightFromBackLeft = 0.392f;
constexpr float kRightFromBackRight = 0.871f;

// Outputs of the same-work matrix.
enum : uint32_t { kSum, kDifference, kLeftTail, kRightTail };

size_t ThreadCount() {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    (void)entry;
    ++n;
  }
  return n;
}

// Head filter F_i of the convolver, from h0 .. h4.
std::vector<float> HeadFilter(const HeadResponses& h, int32_t signal) {
  const float* const* r = h.response;
  std::vector<float> f(kHead);
  for (int32_t t = 0; t < kHead; ++t) {
    switch (signal) {
      case 0: f[size_t(t)] = (r[0][t] + r[1][t]) * 0.5f; break;
      case 1: f[size_t(t)] = (r[0][t] - r[1][t]) * 0.5f; break;
      case 2: f[size_t(t)] = r[2][t]; break;
      case 3: f[size_t(t)] = (r[3][t] + r[4][t]) * 0.5f; break;
      default: f[size_t(t)] = (r[3][t] - r[4][t]) * 0.5f; break;
    }
  }
  return f;
}

// How much of each of the five virtual speakers (front left, front right,
// centre, surround left, surround right) an input channel feeds.
std::vector<std::vector<double>> SpeakerMix(int32_t channels) {
  if (channels == 2) return {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}};
  std::vector<std::vector<double>> mix = {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0},
                                          {0.5, 0.5, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};
  if (channels == 8) {
    mix[4] = {0, 0, 0, kLeftFromBackLeft, kRightFromBackLeft};
    mix[5] = {0, 0, 0, kLeftFromBackRight, kRightFromBackRight};
    mix.push_back({0, 0, 0, 1, 0});
    mix.push_back({0, 0, 0, 0, 1});
  }
  return mix;
}

// The 4096-tap response from input channel `channel` to output `side`.
std::vector<float> EffectiveResponse(int32_t channels, int32_t channel, int32_t side) {
  const HeadResponses heads = StartingHeads();
  const TailResponses tails = StartingTails();
  // Head of each virtual speaker on the left; the right mirrors the pairs.
  const int32_t leftHead[5] = {0, 1, 2, 3, 4}, rightHead[5] = {1, 0, 2, 4, 3};
  const double gain = channels == 2 ? double(kStereoGain) : double(kSurroundGain);
  const std::vector<double> mix = SpeakerMix(channels)[size_t(channel)];
  std::vector<float> r(kTaps);
  double tailWeight = 0.0;
  for (int32_t v = 0; v < 5; ++v) tailWeight += mix[size_t(v)];
  for (int32_t t = 0; t < kHead; ++t) {
    double sum = 0.0;
    for (int32_t v = 0; v < 5; ++v) {
      sum += mix[size_t(v)] * heads.response[side == 0 ? leftHead[v] : rightHead[v]][t];
    }
    r[size_t(t)] = float(gain * sum);
  }
  for (int32_t t = kHead; t < kTaps; ++t) {
    r[size_t(t)] = float(gain * tailWeight * tails.response[side][t - kHead]);
  }
  return r;
}

}  // namespace

ZitaEngine::~ZitaEngine() {
  engine_.stop_process();
  engine_.cleanup();
}

void ZitaEngine::Start(uint32_t inputs, uint32_t outputs, const std::function<bool()>& load) {
  engine_.set_options(Convproc::OPT_FFTW_MEASURE | Convproc::OPT_VECTOR_MODE);
  if (engine_.configure(inputs, outputs, kTaps, kFrames, kFrames, kFrames, 0.0f) != 0) {
    error_ = "zita-convolver refused the configuration";
  } else if (!load()) {
    error_ = "zita-convolver refused a filter";
  } else {
    const size_t threads = ThreadCount();
    if (engine_.start_process(0, SCHED_OTHER) != 0) {
      error_ = "zita-convolver did not start";
    } else if (ThreadCount() != threads) {
      error_ = "zita-convolver started a thread";
    }
  }
}

SameWorkZita::SameWorkZita(int32_t channels)
    : channels_(channels),
      signals_(channels == 2 ? 2 : SurroundConvolver::SignalCount),
      tailInput_(channels == 2 ? 0 : signals_) {
  Start(channels == 2 ? signals_ : signals_ + 1, 4, [&] {
    const HeadResponses heads = StartingHeads();
    const TailResponses tails = StartingTails();
    bool ok = true;
    for (uint32_t i = 0; i < signals_; ++i) {
      std::vector<float> f = HeadFilter(heads, int32_t(i));
      // Signals 1 and 4 take the difference path.
      const uint32_t path = i == 1 || i == 4 ? kDifference : kSum;
      ok = ok && engine_.impdata_create(i, path, 1, f.data(), 0, kHead) == 0;
    }
    for (uint32_t side = 0; side < 2; ++side) {
      std::vector<float> tail(tails.response[side], tails.response[side] + SurroundConvolver::TailLength);
      ok = ok && engine_.impdata_create(tailInput_, kLeftTail + side, 1, tail.data(), kHead, kTaps) == 0;
    }
    return ok;
  });
}

// The convolver's fold, straight into the engine's inputs.
void SameWorkZita::Buffer(const float* const* in, float* const* out) {
  float* s[SurroundConvolver::SignalCount] = {};
  for (uint32_t i = 0; i < signals_; ++i) s[i] = engine_.inpdata(i);
  if (channels_ == 2) {
    for (int32_t t = 0; t < kFrames; ++t) {
      const float fl = in[0][t], fr = in[1][t];
      s[1][t] = (fl - fr) * kStereoGain;
      s[0][t] = (fl + fr) * kStereoGain;
    }
  } else {
    float* tail = engine_.inpdata(tailInput_);
    const float g = kSurroundGain;
    for (int32_t t = 0; t < kFrames; ++t) {
      float ls = in[4][t], rs = in[5][t];
      if (channels_ == 8) {
        const float bl = in[4][t], br = in[5][t];
        ls = in[6][t] + kLeftFromBackLeft * bl + kLeftFromBackRight * br;
        rs = in[7][t] + kRightFromBackLeft * bl + kRightFromBackRight * br;
      }
      const float fl = in[0][t], fr = in[1][t];
      s[4][t] = (ls - rs) * g;
      s[3][t] = (ls + rs) * g;
      s[1][t] = (fl - fr) * g;
      s[0][t] = (fl + fr) * g + in[3][t] * g;
      s[2][t] = in[2][t] * g;
      tail[t] = s[0][t] + s[2][t] + s[3][t];
    }
  }
  engine_.process();
  const float *sum = engine_.outdata(kSum), *difference = engine_.outdata(kDifference);
  const float *left = engine_.outdata(kLeftTail), *right = engine_.outdata(kRightTail);
  for (int32_t t = 0; t < kFrames; ++t) {
    out[0][t] = sum[t] + difference[t] + left[t];
    out[1][t] = sum[t] - difference[t] + right[t];
  }
}

EveryChannelZita::EveryChannelZita(int32_t channels) : channels_(channels) {
  Start(uint32_t(channels), 2, [&] {
    bool ok = true;
    for (int32_t c = 0; c < channels; ++c) {
      for (uint32_t side = 0; side < 2; ++side) {
        std::vector<float> r = EffectiveResponse(channels, c, int32_t(side));
        ok = ok && engine_.impdata_create(uint32_t(c), side, 1, r.data(), 0, kTaps) == 0;
      }
    }
    return ok;
  });
}

void EveryChannelZita::Buffer(const float* const* in, float* const* out) {
  for (int32_t c = 0; c < channels_; ++c) {
    std::memcpy(engine_.inpdata(uint32_t(c)), in[c], sizeof(float) * kFrames);
  }
  engine_.process();
  for (uint32_t side = 0; side < 2; ++side) std::memcpy(out[side], engine_.outdata(side), sizeof(float) * kFrames);
}
