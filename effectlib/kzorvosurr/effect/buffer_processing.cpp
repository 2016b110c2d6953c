// OrvoSurrLib::Process: one buffer through the lanes, with the time-gap
// reset, the dry window, the fades and the lane switch.
#include <algorithm>
#include <climits>
#include <cstring>

#include "effectlib/kzorvosurr/effect/channel_matrices.h"
#include "effectlib/kzorvosurr/effect/orvo_surr_lib.h"

namespace {

void CopyChannel(const float* from, float* to, uint32_t frames) {
  if (from != to) std::memmove(to, from, sizeof(float) * frames);
}

// in[0] and in[1] into out[0] and out[1], whichever input buffers the two
// outputs are: out[0] on in[1] takes its copy only once in[1] is read, and
// the swap exchanges the two in place.
void CopyRenderedPair(ChannelArray in, ChannelArray out, uint32_t frames) {
  if (out[0] != in[1]) {
    CopyChannel(in[0], out[0], frames);
    CopyChannel(in[1], out[1], frames);
  } else if (out[1] != in[0]) {
    CopyChannel(in[1], out[1], frames);
    CopyChannel(in[0], out[0], frames);
  } else {
    std::swap_ranges(in[0], in[0] + frames, in[1]);
  }
}

// A countdown less `frames`, which may go below 0 but never wraps.
int32_t CountDown(int32_t countdown, uint32_t frames) {
  return static_cast<int32_t>(std::max<int64_t>(int64_t{countdown} - frames, INT32_MIN));
}

// into[c][j] = w old[c][j] + t next[c][j] for channels 0 and 1, with t
// rising linearly from 0 at the first frame to 1 at the last and w = 1 - t;
// a single frame has t = 1.
void Crossfade(ChannelArray old, ChannelArray next, ChannelArray into, uint32_t frames) {
  const float last = static_cast<float>(frames - 1);
  for (int32_t c = 0; c < 2; ++c) {
    for (uint32_t j = 0; j < frames; ++j) {
      const float t = frames > 1 ? static_cast<float>(j) / last : 1.0f;
      const float w = 1.0f - t;
      into[c][j] = w * old[c][j] + t * next[c][j];
    }
  }
}

}  // namespace

HRESULT OrvoSurrLib::Process(ChannelArray in, ChannelArray out, uint32_t frames, uint32_t timeMs,
                             ChannelArray scratch) {
  if (in == nullptr || out == nullptr) return E_POINTER;
  // The output stage shares resetCountdown and fadeInPending with every
  // other call, so the lock covers it too.
  CriticalSectionGuard hold(lock);
  if (!Initialized()) return S_OK;
  CheckTimeGap(timeMs, BufferDuration(frames));
  MakeDrySignal(in, out, frames, scratch);
  RenderLanes(in, frames, scratch);
  if (switchCountdown > 0) switchCountdown = CountDown(switchCountdown, frames);
  WriteOutput(in, out, frames, scratch);
  return S_OK;
}

uint32_t OrvoSurrLib::BufferDuration(uint32_t frames) const {
  return frames * 1000u / laneFormats[0].Format.nSamplesPerSec;
}

void OrvoSurrLib::CheckTimeGap(uint32_t timeMs, uint32_t duration) {
  if (timeMs > nextTimeMs && timeMs - nextTimeMs > duration) {
    ReformatLane(0);
    ReformatLane(1);
    resetCountdown = WindowFrames;
    fadeInPending = 1;
    switchPending = 0;
  }
  nextTimeMs = timeMs + duration;
}

void OrvoSurrLib::MakeDrySignal(ChannelArray in, ChannelArray out, uint32_t frames,
                                ChannelArray scratch) {
  if (resetCountdown <= 0 && fadeInPending == 0) return;
  if (scratch != nullptr) {
    for (int32_t c = 0; c < inputChannels; ++c) CopyChannel(in[c], scratch[c], frames);
    if (inputChannels > 2) DownmixToStereo(scratch, inputChannels, 2, frames, plainSurroundMix != 0);
    return;
  }
  if (resetCountdown <= 0) return;
  // No scratch: the fold goes to out before the lanes overwrite in; the
  // other channels are only read. An out that shares a buffer with in gets
  // no fold: it would become the lanes' input (and fill their delay lines),
  // and the lanes render over it anyway.
  for (int32_t c = 0; c < inputChannels; ++c) {
    if (in[c] == out[0] || in[c] == out[1]) return;
  }
  float* dry[MaxModuleChannels] = {out[0], out[1]};
  for (int32_t c = 2; c < inputChannels; ++c) dry[c] = in[c];
  CopyChannel(in[0], out[0], frames);
  CopyChannel(in[1], out[1], frames);
  if (inputChannels > 2) DownmixToStereo(dry, inputChannels, 2, frames, plainSurroundMix != 0);
}

void OrvoSurrLib::RenderLanes(ChannelArray in, uint32_t frames, ChannelArray scratch) {
  const int32_t n = static_cast<int32_t>(std::min<uint32_t>(frames, INT32_MAX));
  const bool stereo = inputChannels == 2;
  if (switchPending != 0 && fadeInPending == 0 && stereo && scratch != nullptr) {
    SwitchLanes(in, frames, scratch);
    return;
  }
  if (switchPending != 0 && stereo && (scratch == nullptr || fadeInPending != 0)) {
    // The lane changes at once without scratch, and while the dry window
    // hides the change (the fade-in then brings the new lane in). The lane
    // entered starts from silence rather than from what it held when it
    // was left (after a reset it has been silent since), and the lane left
    // is cleared for its next turn.
    const int32_t entered = stereoUpmixOn != 0 ? 1 : 0;
    if (fadeInPending == 0) ReformatLane(entered);
    ReformatLane(1 - entered);
    switchPending = 0;
  }
  if (stereoUpmixOn != 0 && stereo) {
    // The up-mix leaves the low-frequency channel as it finds it, and the
    // lane renders it.
    std::fill_n(in[3], frames, 0.0f);
    UpmixStereoToSurround(in, 2, 6, frames);
    lanes[1].ProcessInPlace(in, n);
  } else {
    lanes[0].ProcessInPlace(in, n);
  }
}

void OrvoSurrLib::SwitchLanes(ChannelArray in, uint32_t frames, ChannelArray scratch) {
  const int32_t n = static_cast<int32_t>(std::min<uint32_t>(frames, INT32_MAX));
  CopyChannel(in[0], scratch[0], frames);
  CopyChannel(in[1], scratch[1], frames);
  std::fill_n(scratch[3], frames, 0.0f);
  UpmixStereoToSurround(scratch, 2, 6, frames);
  lanes[0].ProcessInPlace(in, n);
  lanes[1].ProcessInPlace(scratch, n);
  const bool toLane1 = stereoUpmixOn != 0;
  if (switchCountdown > 0) {
    // The old lane stays audible; lane 0's result is in `in` already.
    if (!toLane1) {
      CopyChannel(scratch[0], in[0], frames);
      CopyChannel(scratch[1], in[1], frames);
    }
    return;
  }
  if (toLane1) {
    Crossfade(in, scratch, in, frames);
  } else {
    Crossfade(scratch, in, in, frames);
  }
  ReformatLane(toLane1 ? 0 : 1);
  switchPending = 0;
}

void OrvoSurrLib::WriteOutput(ChannelArray in, ChannelArray out, uint32_t frames, ChannelArray scratch) {
  if (resetCountdown > 0) {
    if (scratch != nullptr) {
      CopyChannel(scratch[0], out[0], frames);
      CopyChannel(scratch[1], out[1], frames);
    }
    resetCountdown = CountDown(resetCountdown, frames);
    return;
  }
  CopyRenderedPair(in, out, frames);
  if (fadeInPending != 0) {
    if (scratch != nullptr) Crossfade(scratch, out, out, frames);
    fadeInPending = 0;
  }
}
