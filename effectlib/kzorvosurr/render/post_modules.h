// The optional post-processing modules of a renderer: an equaliser, a
// dynamics processor and a bass enhancer, each held through a separately
// made handle that the renderer owns and each used only while its use flag
// is on. The renderers keep the flags and handles as their own fields; these
// operations work on them through PostModuleSlots.
#pragma once

#include <cstdint>
#include <memory>

#include "effectlib/kzorvosurr/modules/module_handle.h"
#include "effectlib/kzorvosurr/platform/wave_format.h"
#include "effectlib/kzorvosurr/post/bass_enhancer.h"
#include "effectlib/kzorvosurr/post/dynamics_processor.h"
#include "effectlib/kzorvosurr/post/equalizer.h"

struct PostModuleSlots {
  int32_t& useEqualizer;
  int32_t& useBassEnhancer;
  int32_t& useDynamics;
  std::unique_ptr<EqualizerHandle>& equalizerHandle;
  std::unique_ptr<BassEnhancerHandle>& bassEnhancerHandle;
  std::unique_ptr<DynamicsProcessorHandle>& dynamicsHandle;
};

// For each flag that is on, in the order equaliser, dynamics processor, bass
// enhancer: makes the handle when it is missing, switches a newly made
// equaliser (when enabled) and bass enhancer off, and formats the handle
// with `format` (its result is not used). Returns -1 at the first handle
// that cannot be made, which stays null while the ones made before it stay;
// otherwise 0.
int32_t FormatPostModules(const PostModuleSlots& slots, const WAVEFORMATEXTENSIBLE* format);

// In place on `buf`, each only when its flag is on and its handle exists:
// bass enhancer, equaliser, dynamics processor.
void RunPostModules(const PostModuleSlots& slots, ChannelArray buf, int32_t n);

// The sum of their UpdateTree results, under the same conditions and in the
// same order.
int32_t UpdatePostModules(const PostModuleSlots& slots);
