/*
 * Chains pre-gain, compressor and limiter over one call, with the output buffer carrying the
 * compressed signal into the limiter. Both stages receive the format before audio runs, and the
 * limiter's construction error is mirrored here so that Process can refuse early.
 */
#include "effectlib/kzorvosurr/post/dynamics_processor.h"

#include <new>

DynamicsProcessor::DynamicsProcessor()
    : preGainDb(0.0f), preGain(1.0f), enabled(1) {
  constructionError = limiter.constructionError;
}

int32_t DynamicsProcessor::SetFormat(const WAVEFORMATEXTENSIBLE* format) {
  if (AudioModule::SetFormat(format) != 0) return -1;
  compressor.SetFormat(format);
  if (limiter.SetFormat(format) != 0) {
    constructionError = limiter.constructionError;
    status = -1;
    return -1;
  }
  dirtyFlags |= FormatChanged;
  return 0;
}

int32_t DynamicsProcessor::Update() {
  constexpr int32_t kReportedBits = 0xF;  // bits 0 to 3
  const int32_t changed = (dirtyFlags & kReportedBits) != 0;
  dirtyFlags = 0;
  return changed;
}

int32_t DynamicsProcessor::Process(ChannelArray in, ChannelArray out, int32_t n) {
  if (constructionError != 0) return 0;
  Update();
  // The disabled path skips the pre-gain and both stages, so the copied audio has no lookahead
  // delay and the stages' states stand still.
  if (!enabled) {
    CopyThrough(in, out, n);
    return n;
  }
  if (preGainDb != 0.0f) {
    const int32_t channels = outputFormat.Format.nChannels;
    for (int32_t ch = 0; ch < channels; ++ch) {
      for (int32_t i = 0; i < n; ++i) in[ch][i] *= preGain;
    }
  }
  compressor.Process(in, out, n);
  // The limiter has to come last, since it bounds what the compressor left in out.
  limiter.Process(out, out, n);
  return n;
}

int32_t DynamicsProcessor::UpdateTree() {
  int32_t changed = Update();
  if (enabled) changed += compressor.UpdateTree() + limiter.UpdateTree();
  return changed;
}
