// The renderer every processing lane runs on every buffer: 2, 6 or 8 planar
// channels to a two-channel virtual surround image, through a surround
// convolver loaded with one of the built-in head sets and tail pairs.
//
// Selection: virtualizerType 0 to 2 picks the filter family (its tail pair
// and its four head sets), virtualizerVariant the head set: variants 0, 1
// and 3 themselves, any other value variant 2. The owner writes the two
// fields and sets the bit of value 2 of dirtyFlags; the next Process loads
// the selection before it renders, which empties the convolver's delay
// lines and smooths the first 128 output frames. dirtyFlags is -1 after
// construction, so the first Process always loads. A type outside 0 to 2
// loads nothing: the filters in force stay, delay lines included.
//
// After the convolver up to three post-processing modules run in place (bass
// enhancer, equaliser, dynamics processor), each made at SetFormat while its
// use flag is on; a newly made equaliser and bass enhancer start switched
// off. The lane clears all three flags, so in the system only the convolver
// renders.
//
// Any frame count is accepted: multiples of 512 go straight through the
// convolver, and from the first other count on, until the next SetFormat,
// the output lags the input by 511 frames. Process allocates nothing of its
// own; what the convolver and the post-processing modules allocate is theirs.
#pragma once

#include <cstdint>
#include <memory>

#include "effectlib/kzorvosurr/modules/module_handle.h"
#include "effectlib/kzorvosurr/modules/planar_module.h"
#include "effectlib/kzorvosurr/render/post_modules.h"
#include "effectlib/kzorvosurr/render/surround_convolver.h"

// The built-in responses of one selection.
struct BuiltInFilters {
  HeadResponses heads;
  TailResponses tails;
};

// Fills `filters` with the pointers of head set type/variant (variants other
// than 0, 1 and 3 meaning 2) and of the type's tail pair; false, with
// nothing written, for a type outside 0 to 2.
bool SelectBuiltInFilters(int32_t type, int32_t variant, BuiltInFilters& filters);

class SpeakerVirtualizer : public PlanarModule {
 public:
  // dirtyFlags bit asking for the current selection to be loaded.
  static constexpr int32_t SelectionChanged = 1 << 1;

  SpeakerVirtualizer();
  // Deletes the dynamics processor, bass enhancer and equaliser handles in
  // this order, then the convolver.
  ~SpeakerVirtualizer() override;

  // Formats the convolver (2, 6 or 8 channels; the output has 2), then makes
  // and formats the flagged post-processing modules. -1 with status -1 when
  // the convolver refuses the format or a module cannot be made.
  int32_t SetFormat(const WAVEFORMATEXTENSIBLE* format) override;
  // With the bit of value 2 set: loads the selection and returns 1 (a type
  // outside 0 to 2 loads nothing and answers as without the bit). Otherwise
  // 1 when the bit of value 1 was set, else 0. Clears dirtyFlags.
  int32_t Update() override;
  // n, or 0 with nothing run while constructionError or status is set. in
  // may be out; the input channels may be overwritten.
  int32_t Process(ChannelArray in, ChannelArray out, int32_t n) override;
  // Update, plus the convolver's UpdateTree, plus the flagged modules'.
  int32_t UpdateTree() override;
  // After an accepted SetFormat: the convolver's Prepare, so that no later
  // reload or Process allocates (the post-processing modules, made at
  // SetFormat, need nothing more). -1 when the format was refused or memory
  // is short.
  int32_t Prepare();

  int32_t useEqualizer = 1;
  int32_t useBassEnhancer = 1;
  int32_t useDynamics = 1;
  SurroundConvolver convolver;
  int32_t virtualizerVariant = 2;
  int32_t virtualizerType = 1;
  std::unique_ptr<DynamicsProcessorHandle> dynamicsHandle;
  std::unique_ptr<EqualizerHandle> equalizerHandle;
  std::unique_ptr<BassEnhancerHandle> bassEnhancerHandle;

 private:
  PostModuleSlots Slots();
};

using SpeakerVirtualizerHandle = ModuleHandleOf<SpeakerVirtualizer>;
