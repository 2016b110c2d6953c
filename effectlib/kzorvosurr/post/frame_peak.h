// The level the dynamics stages detect in one frame.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "effectlib/kzorvosurr/modules/audio_module.h"

// The largest finite magnitude of frame i over the first `channels` channels,
// 0 when there is none. An infinite or NaN sample carries no level a
// detector could follow, and would turn its envelope to NaN for good.
inline float FramePeak(ChannelArray in, int32_t channels, int32_t i) {
  float peak = 0.0f;
  for (int32_t ch = 0; ch < channels; ++ch) {
    const float magnitude = std::fabs(in[ch][i]);
    if (magnitude <= std::numeric_limits<float>::max()) peak = std::max(peak, magnitude);
  }
  return peak;
}
