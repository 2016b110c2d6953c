/*
 * Supplies what processing modules share: block size and format bookkeeping, stereo fold-downs and
 * a channel copy. SetFormat is the gate, moving status between -1 and 0 and giving input and
 * output the same format. CopyThrough reads both channel counts through the virtual getters, so a
 * subclass that overrides them changes what is copied.
 */
#include "effectlib/kzorvosurr/modules/audio_module.h"

#include <algorithm>
#include <cstring>

namespace {

// The fold gains as the mixes were tuned: not 1/sqrt 2, sqrt 2 and
// 1 + 1.707, but these exact single-precision values.
constexpr float kFoldCentre = 0.707f;  // 0x3F34FDF4
constexpr float kFoldGain = 1.414f;    // 0x3FB4FDF4
constexpr float kFoldNorm = 2.707f;    // 0x402D3F7D

// Both fold-downs: the sums left to right (the side channel last, for 7.1),
// then the gain, then the norm. Every read of a frame comes before its
// writes, so out may be in.
template <bool WithSides>
int32_t FoldToTwo(ChannelArray in, ChannelArray out, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    const float centre = kFoldCentre * in[2][i];
    const float lfe = kFoldCentre * in[3][i];
    // Float addition is not associative, so regrouping these terms can change the low bits of the
    // result.
    float left = ((centre + in[0][i]) + lfe) + in[4][i];
    float right = ((centre + in[1][i]) + lfe) + in[5][i];
    if constexpr (WithSides) {
      left = left + in[6][i];
      right = right + in[7][i];
    }
    // No clamp follows: with 1.0 in all six channels left is 0.707 + 1 + 0.707 + 1 = 3.414, and
    // 3.414 * 1.414 / 2.707 is about 1.78.
    out[0][i] = left * kFoldGain / kFoldNorm;
    out[1][i] = right * kFoldGain / kFoldNorm;
  }
  return n;
}

}  // namespace

WAVEFORMATEXTENSIBLE DefaultModuleFormat() {
  WAVEFORMATEXTENSIBLE f;
  std::memset(&f, 0, sizeof f);
  f.Format.wFormatTag = WAVE_FORMAT_PCM;
  f.Format.nChannels = 2;
  f.Format.nSamplesPerSec = 44100;
  // 2 channels of 16 bits make 4 bytes a frame, and 44100 * 4 = 176400; the three fields must
  // agree.
  f.Format.nAvgBytesPerSec = 176400;
  f.Format.nBlockAlign = 4;
  f.Format.wBitsPerSample = 16;
  return f;
}

ModuleBase::ModuleBase()
    : requestedBlockSize(128),
      blockSize(128),
      inputFormat(DefaultModuleFormat()),
      outputFormat(DefaultModuleFormat()),
      dirtyFlags(0),
      mode(2),
      status(-1),
      constructionError(0) {}

void ModuleBase::SetBlockSize(int32_t n) {
  if (n <= 0) return;
  requestedBlockSize = n;
  blockSize = n;
}

int32_t ModuleBase::GetBlockSize() { return blockSize; }

int32_t ModuleBase::SetFormat(const WAVEFORMATEXTENSIBLE* format) {
  // A refusal leaves both stored formats as they were and changes only status, so a module that
  // was running stops until a good format arrives.
  if (format == nullptr || format->Format.nChannels == 0 ||
      format->Format.nChannels > MaxModuleChannels) {
    status = -1;
    return -1;
  }
  // Reads the full extensible record whatever the format tag says, so the caller must not pass a
  // bare WAVEFORMATEX.
  std::memcpy(&inputFormat, format, sizeof inputFormat);
  std::memcpy(&outputFormat, format, sizeof outputFormat);
  status = 0;
  return 0;
}

const WAVEFORMATEXTENSIBLE* ModuleBase::GetOutputFormat() { return &outputFormat; }
const WAVEFORMATEXTENSIBLE* ModuleBase::GetInputFormat() { return &inputFormat; }
void ModuleBase::SetMode(int32_t newMode) { mode = newMode; }
int32_t ModuleBase::GetMode() { return mode; }

int32_t ModuleBase::Update() {
  dirtyFlags = 0;
  return 0;
}

int32_t AudioModule::Reserved1() { return 0; }
int32_t AudioModule::Reserved2() { return 0; }
int32_t AudioModule::ProcessBlock(ChannelArray, ChannelArray) { return 0; }
int32_t AudioModule::ProcessBlockInPlace(ChannelArray) { return 0; }

int32_t AudioModule::FoldSixToTwo(ChannelArray in, ChannelArray out, int32_t n) {
  return FoldToTwo<false>(in, out, n);
}

int32_t AudioModule::FoldSixToTwoInPlace(ChannelArray buf, int32_t n) {
  return FoldSixToTwo(buf, buf, n);
}

int32_t AudioModule::FoldEightToTwo(ChannelArray in, ChannelArray out, int32_t n) {
  return FoldToTwo<true>(in, out, n);
}

int32_t AudioModule::FoldEightToTwoInPlace(ChannelArray buf, int32_t n) {
  return FoldEightToTwo(buf, buf, n);
}

int32_t AudioModule::CopyThrough(ChannelArray in, ChannelArray out, int32_t n) {
  if (n <= 0) return 0;
  // The cap keeps k inside the channel array; inputs needs none, because k never reaches past
  // outputs.
  const int32_t outputs = std::min<int32_t>(GetOutputFormat()->Format.nChannels, MaxModuleChannels);
  const int32_t inputs = GetInputFormat()->Format.nChannels;
  for (int32_t k = 0; k < outputs; ++k) {
    if (k < inputs) {
      // memcpy does not allow overlap: in[k] and out[k] must be the same buffer or fully separate
      // ones.
      if (in[k] != out[k]) std::memcpy(out[k], in[k], sizeof(float) * static_cast<size_t>(n));
    } else {
      std::fill(out[k], out[k] + n, 0.0f);
    }
  }
  return n;
}
