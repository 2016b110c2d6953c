// Adds a processed bass signal to both channels of stereo audio, tuned by a
// preset of the built-in table for the format's rate. Only stereo at 32000,
// 44100 or 48000 Hz is processed; any other format, a disabled enhancer and
// a core that failed pass the input through unchanged.
#pragma once

#include <cstdint>
#include <memory>

#include "effectlib/kzorvosurr/modules/module_handle.h"
#include "effectlib/kzorvosurr/modules/planar_module.h"
#include "effectlib/kzorvosurr/post/bass_enhancer_core.h"

class BassEnhancer : public PlanarModule {
 public:
  // dirtyFlags bits.
  static constexpr int32_t EnabledChanged = 1 << 1;
  static constexpr int32_t PresetChanged = 1 << 2;
  static constexpr int32_t FormatChanged = 1 << 3;

  BassEnhancer();

  // Sets rateIndex from the rate (-1 for an unsupported one) and formats the
  // core. -1 with status -1 for a refused format (0 or more than 8 channels)
  // and after an allocation failure of the enhancer or its core.
  int32_t SetFormat(const WAVEFORMATEXTENSIBLE* format) override;
  // Loads the preset after a format or preset change; 1 when an enable,
  // preset or format change was pending.
  int32_t Update() override;
  // n frames; out may be in. 0 without writing only when the core itself
  // could not be allocated.
  int32_t Process(ChannelArray in, ChannelArray out, int32_t n) override;
  // Its own Update plus, when enabled, the core's.
  int32_t UpdateTree() override;

  // Stages row rateIndex x 8 + presetIndex in the core; nothing for indices
  // out of range or after a construction error.
  void LoadPreset();
  void SetEnabled(int32_t flag) {
    enabled = flag;
    dirtyFlags |= EnabledChanged;
  }

  int32_t presetIndex;
  int32_t rateIndex;  // 0, 1, 2 for 32000, 44100, 48000 Hz; -1 otherwise
  int32_t enabled;
  std::unique_ptr<BassEnhancerCore> core;  // null when its allocation failed
};

using BassEnhancerHandle = ModuleHandleOf<BassEnhancer>;

// Makes the handle own a new BassEnhancer (whose constructor records a core
// it could not allocate in its own constructionError) and returns it; null,
// with the handle empty, when the allocation fails.
inline BassEnhancer* MakeBassEnhancerHandle(BassEnhancerHandle& handle) { return MakeModuleHandle(handle); }
