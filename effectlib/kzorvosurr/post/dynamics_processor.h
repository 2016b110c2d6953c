// Level control of planar float audio: an optional fixed pre-gain applied in
// place to the input buffers, then the compressor into the output, then the
// limiter on the output in place. Reaches the output lookaheadSamples of the
// limiter late. When its limiter could not allocate its rings the processor
// carries the same constructionError and processes nothing.
#pragma once

#include <cstdint>

#include "effectlib/kzorvosurr/modules/module_handle.h"
#include "effectlib/kzorvosurr/modules/planar_module.h"
#include "effectlib/kzorvosurr/post/compressor.h"
#include "effectlib/kzorvosurr/post/limiter.h"

class DynamicsProcessor : public PlanarModule {
 public:
  static constexpr int32_t FormatChanged = 1 << 3;  // dirtyFlags bit

  DynamicsProcessor();

  // Formats both stages. 0, or -1 when the format is refused (0 or more than
  // 8 channels) or the limiter's rings could not be allocated.
  int32_t SetFormat(const WAVEFORMATEXTENSIBLE* format) override;
  // 1 when any of bits 0 to 3 was pending.
  int32_t Update() override;
  // n; with a non-zero preGainDb the input buffers are scaled in place.
  // Disabled: the input is copied through. 0 after an allocation failure.
  int32_t Process(ChannelArray in, ChannelArray out, int32_t n) override;
  // Its own Update plus, when enabled, the two stages'.
  int32_t UpdateTree() override;

  Compressor compressor;
  Limiter limiter;
  float preGainDb;
  float preGain;  // linear form of preGainDb
  int32_t enabled;
};

using DynamicsProcessorHandle = ModuleHandleOf<DynamicsProcessor>;

// Makes the handle own a new DynamicsProcessor and returns it; null, with the
// handle empty, when the allocation fails.
inline DynamicsProcessor* MakeDynamicsProcessorHandle(DynamicsProcessorHandle& handle) {
  return MakeModuleHandle(handle);
}
