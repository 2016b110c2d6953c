/*
 * Gives a module its input and output formats and derives a stereo output from an accepted channel
 * count.
 */
#include "effectlib/kzorvosurr/render/format_steps.h"

#include <algorithm>
#include <cstring>

int32_t TakeFormat(AudioModule& module, const WAVEFORMATEXTENSIBLE* format) {
  if (format == nullptr) {
    module.status = -1;
    return -1;
  }
  std::memcpy(&module.inputFormat, format, sizeof module.inputFormat);
  std::memcpy(&module.outputFormat, format, sizeof module.outputFormat);
  module.status = 0;
  return 0;
}

int32_t TakeStereoOutputFormat(AudioModule& module, const WAVEFORMATEXTENSIBLE* format,
                               std::initializer_list<int32_t> accepted) {
  if (TakeFormat(module, format) != 0) return -1;
  // A refused channel count is found after the copy, so both formats then hold the refused record
  // and only the status tells.
  if (std::find(accepted.begin(), accepted.end(), int32_t{format->Format.nChannels}) == accepted.end()) {
    module.status = -1;
    return -1;
  }
  WAVEFORMATEX& out = module.outputFormat.Format;
  out.nChannels = 2;
  // For 16 bits at 48000 Hz this gives 2 x 16 / 8 = 4 bytes per frame and 192000 bytes per second.
  out.nBlockAlign = static_cast<uint16_t>((2 * uint32_t{out.wBitsPerSample}) / 8);
  out.nAvgBytesPerSec = static_cast<uint32_t>(uint64_t{out.nSamplesPerSec} * out.nBlockAlign);
  return 0;
}
