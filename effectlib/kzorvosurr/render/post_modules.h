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

// When FormatPostModules switches the equaliser and the bass enhancer off:
// only as it makes them, or at every format, whatever switched them on since.
enum class PostSwitchOff { WhenMade, AtEveryFormat };

// For each flag that is on, in the order equaliser, dynamics processor, bass
// enhancer: makes the handle when it is missing, switches the equaliser (when
// enabled) and the bass enhancer off as `switchOff` says, and formats the
// handle with `format` (its result is not used). Returns -1 at the first
// handle that cannot be made, which stays null while the ones made before it
// stay; otherwise 0.
int32_t FormatPostModules(const PostModuleSlots& slots, const WAVEFORMATEXTENSIBLE* format,
                          PostSwitchOff switchOff = PostSwitchOff::WhenMade);

// The SetFormat of a renderer whose output is its convolver's: copies the
// record into both formats of `renderer` with status 0, formats `convolver`
// with it, takes the convolver's output format as the renderer's and formats
// the post-processing modules with that. Returns 0, or -1 with status -1 when
// the record is null, the convolver refuses it or a module cannot be made.
int32_t FormatRenderer(AudioModule& renderer, AudioModule& convolver, const PostModuleSlots& slots,
                       const WAVEFORMATEXTENSIBLE* format, PostSwitchOff switchOff);

// In place on `buf`, each only when its flag is on and its handle exists:
// bass enhancer, equaliser, dynamics processor.
void RunPostModules(const PostModuleSlots& slots, ChannelArray buf, int32_t n);

// The sum of their UpdateTree results, under the same conditions and in the
// same order.
int32_t UpdatePostModules(const PostModuleSlots& slots);

// Deletes the dynamics processor, bass enhancer and equaliser handles, in
// this order.
void ReleasePostModules(const PostModuleSlots& slots);
