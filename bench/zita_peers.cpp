/*
 * Convolves one block at a time with two zita-convolver engines meant to render what the surround
 * convolver renders from the same starting tables. Each constructor passes Start a callback that
 * loads its filters, and a failure ends up in Error(), so that needs checking before Buffer is
 * called. Buffer fills the engine's inputs, processes one block and reads its outputs. The first
 * engine folds channels and mixes outputs on each call; the second has the fold worked into its
 * filters at construction.
 */
#include "bench/zita_peers.h"

#include <cstring>
#include <filesystem>
#include <sched.h>
#include <vector>

#include "bench/built_in_convolver.h"
#include "effectlib/kzorvosurr/modules/float_lanes.h"
#include "effectlib/kzorvosurr/render/surround_fold.h"

namespace {

constexpr int32_t kFrames = BuiltInConvolver::Frames;
constexpr int32_t kHead = SurroundConvolver::HeadLength;
constexpr int32_t kTaps = kHead + SurroundConvolver::TailLength;

// Outputs of the same-work matrix.
enum : uint32_t { kSum, kDifference, kLeftTail, kRightTail };

// Counts this process's threads: procfs holds one directory per live thread. Start compares two
// counts, so threads that already existed do not matter.
size_t ThreadCount() {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    (void)entry;
    ++n;
  }
  return n;
}

// Head filter F_i of the convolver.
std::vector<float> HeadFilter(const HeadResponses& h, int32_t signal) {
  std::vector<float> f(kHead);
  for (int32_t t = 0; t < kHead; ++t) f[size_t(t)] = SurroundConvolver::HeadTap(h, signal, t);
  return f;
}

// How much of each of the five virtual speakers (front left, front right,
// centre, surround left, surround right) an input channel feeds.
std::vector<std::vector<double>> SpeakerMix(int32_t channels) {
  // Stereo channels are the front pair themselves, so no other rows exist; the caller's channel
  // index must stay below the channel count.
  if (channels == 2) return {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}};
  std::vector<std::vector<double>> mix = {{1, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0},
                                          {0.5, 0.5, 0, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}};
  // With eight channels, inputs 4 and 5 are the back pair and spread over both surrounds, while
  // the side pair moves to rows 6 and 7 and feeds one surround each.
  if (channels == 8) {
    mix[4] = {0, 0, 0, SurroundFoldLeftFromBackLeft, SurroundFoldRightFromBackLeft};
    mix[5] = {0, 0, 0, SurroundFoldLeftFromBackRight, SurroundFoldRightFromBackRight};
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
  const double gain = channels == 2 ? double(SurroundFoldStereoGain) : double(SurroundFoldGain);
  const std::vector<double> mix = SpeakerMix(channels)[size_t(channel)];
  std::vector<float> r(kTaps);
  // The tail depends on the output side but not on the speaker, so the five weights collapse into
  // one factor: a channel mixed as 0.5 and 0.5 into the fronts gets a tail weight of 1.
  double tailWeight = 0.0;
  for (int32_t v = 0; v < 5; ++v) tailWeight += mix[size_t(v)];
  for (int32_t t = 0; t < kHead; ++t) {
    double sum = 0.0;
    for (int32_t v = 0; v < 5; ++v) {
      sum += mix[size_t(v)] * heads.response[side == 0 ? leftHead[v] : rightHead[v]][t];
    }
    r[size_t(t)] = float(gain * sum);
  }
  // The tail follows the head without overlap: tap 1024 of the response reads tail sample 0.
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

// The steps run in this order and the first failure skips the rest: filters can only be loaded
// into a configured engine, and must be in place before processing starts.
void ZitaEngine::Start(uint32_t inputs, uint32_t outputs, const std::function<bool()>& load) {
  engine_.set_options(Convproc::OPT_FFTW_MEASURE | Convproc::OPT_VECTOR_MODE);
  if (engine_.configure(inputs, outputs, kTaps, kFrames, kFrames, kFrames, 0.0f) != 0) {
    error_ = "zita-convolver refused the configuration";
  } else if (!load()) {
    error_ = "zita-convolver refused a filter";
  } else {
    // Counted immediately before the start, so that a difference afterwards comes from
    // start_process.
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
  // Beyond stereo there are six inputs: signals 0 to 4, then the tail input at index 5.
  Start(channels == 2 ? signals_ : signals_ + 1, 4, [&] {
    const HeadResponses heads = StartingHeads();
    const TailResponses tails = StartingTails();
    bool ok = true;
    for (uint32_t i = 0; i < signals_; ++i) {
      std::vector<float> f = HeadFilter(heads, int32_t(i));
      // Signals 1 and 4 take the difference path.
      const uint32_t path = i == 1 || i == 4 ? kDifference : kSum;
      // Once a load fails, the short circuit skips the remaining ones and the callback returns
      // false.
      ok = ok && engine_.impdata_create(i, path, 1, f.data(), 0, kHead) == 0;
    }
    for (uint32_t side = 0; side < 2; ++side) {
      std::vector<float> tail(tails.response[side], tails.response[side] + SurroundConvolver::TailLength);
      // The tail's first sample lands at tap kHead, which delays it by the length of the head
      // filter.
      ok = ok && engine_.impdata_create(tailInput_, kLeftTail + side, 1, tail.data(), kHead, kTaps) == 0;
    }
    return ok;
  });
}

// The convolver's own fold, straight into the engine's inputs, and the
// tail input and the mix four frames a step, as the convolver's loops run.
void SameWorkZita::Buffer(const float* const* in, float* const* out) {
  // The fold addresses its outputs by slot, with gaps: signal 3 goes to slot 4 and signal 4 to
  // slot 5. The input pointers are fetched on every call because the engine's buffer position
  // moves as it processes.
  float* slots[8] = {};
  const int32_t slotOfSignal[SurroundConvolver::SignalCount] = {0, 1, 2, 4, 5};
  for (uint32_t i = 0; i < signals_; ++i) slots[slotOfSignal[i]] = engine_.inpdata(i);
  FoldSurroundChannels(in, slots, channels_, kFrames);
  // Slots 0, 2 and 4 hold signals 0, 2 and 3, the ones on the sum path. Stereo skips this, since
  // its tail filters read signal 0 directly.
  if (channels_ != 2) {
    float* const tail = engine_.inpdata(tailInput_);
    const float *front = slots[0], *centre = slots[2], *surround = slots[4];
    ForEachElement(kFrames, [=]<typename T>(int32_t t) {
      Store(tail + t, Load<T>(front + t) + Load<T>(centre + t) + Load<T>(surround + t));
    });
  }
  engine_.process();
  const float *sum = engine_.outdata(kSum), *difference = engine_.outdata(kDifference);
  const float *left = engine_.outdata(kLeftTail), *right = engine_.outdata(kRightTail);
  float *outLeft = out[0], *outRight = out[1];
  // The difference path enters the two sides with opposite signs: s = 0.5 and d = 0.25 give 0.75
  // left and 0.25 right before the tails are added.
  ForEachElement(kFrames, [=]<typename T>(int32_t t) {
    const T s = Load<T>(sum + t), d = Load<T>(difference + t);
    Store(outLeft + t, s + d + Load<T>(left + t));
    Store(outRight + t, s - d + Load<T>(right + t));
  });
}

EveryChannelZita::EveryChannelZita(int32_t channels) : channels_(channels) {
  Start(uint32_t(channels), 2, [&] {
    bool ok = true;
    for (int32_t c = 0; c < channels; ++c) {
      for (uint32_t side = 0; side < 2; ++side) {
        // Building the response here keeps the fold's gains and the table loading out of the timed
        // call.
        std::vector<float> r = EffectiveResponse(channels, c, int32_t(side));
        ok = ok && engine_.impdata_create(uint32_t(c), side, 1, r.data(), 0, kTaps) == 0;
      }
    }
    return ok;
  });
}

// The channels go in unscaled, because gain, fold and tail are already part of each response.
void EveryChannelZita::Buffer(const float* const* in, float* const* out) {
  for (int32_t c = 0; c < channels_; ++c) {
    std::memcpy(engine_.inpdata(uint32_t(c)), in[c], sizeof(float) * kFrames);
  }
  engine_.process();
  for (uint32_t side = 0; side < 2; ++side) std::memcpy(out[side], engine_.outdata(side), sizeof(float) * kFrames);
}
