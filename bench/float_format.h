// The format of the benchmarks' renderings.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/audio_module.h"

namespace bench_support {

// 32-bit float at 48000 Hz with the given channel count.
inline WAVEFORMATEXTENSIBLE FloatFormat(int32_t channels) {
  WAVEFORMATEXTENSIBLE f = DefaultModuleFormat();
  f.Format.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
  f.Format.nChannels = uint16_t(channels);
  f.Format.nSamplesPerSec = 48000;
  f.Format.wBitsPerSample = 32;
  f.Format.nBlockAlign = uint16_t(4 * channels);
  f.Format.nAvgBytesPerSec = 48000u * f.Format.nBlockAlign;
  return f;
}

}  // namespace bench_support
