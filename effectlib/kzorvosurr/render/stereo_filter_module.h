// The optional second stage of a processing lane: filters the stereo output
// of the speaker virtualizer with one of the five built-in stereo filter
// tables, through a stereo shuffler convolver in its block 768
// configuration (767 frames of latency once its queues are in use).
//
// Selection: filterIndex 0 to 3 picks table 0 to 3, any other value table 4.
// The owner writes filterIndex and sets the bit of value 2 of dirtyFlags;
// the next Process loads the table before it filters, which restarts the
// convolver's history from silence. Nothing is loaded before that: dirtyFlags
// is 0 after construction.
//
// Like the other renderers it makes and formats an equaliser, a dynamics
// processor and a bass enhancer at SetFormat while their use flags are on (a
// newly made equaliser and bass enhancer switched off), but never runs them:
// the output is the convolver's alone. SetFormat keeps the loaded filters
// and clears the convolver's history and re-blocking.
#pragma once

#include <cstdint>
#include <memory>

#include "effectlib/kzorvosurr/modules/module_handle.h"
#include "effectlib/kzorvosurr/modules/planar_module.h"
#include "effectlib/kzorvosurr/render/post_modules.h"
#include "effectlib/kzorvosurr/render/stereo_shuffler_convolver.h"

// The stereo filter table that filterIndex selects: table 0 to 3 for 0 to 3,
// table 4 for every other value.
const float* SelectStereoFilterTable(int32_t filterIndex);

class StereoFilterModule : public PlanarModule {
 public:
  // dirtyFlags bit asking for the table of filterIndex to be loaded.
  static constexpr int32_t SelectionChanged = 1 << 1;

  StereoFilterModule();
  // Deletes the dynamics processor, bass enhancer and equaliser handles in
  // this order, then the convolver.
  ~StereoFilterModule() override;

  // Formats the convolver (2 or 6 channels; the output has 2), then makes and
  // formats the flagged post-processing modules. -1 with status -1 when the
  // convolver refuses the format or a module cannot be made.
  int32_t SetFormat(const WAVEFORMATEXTENSIBLE* format) override;
  // With the bit of value 2 set: loads the selected table and returns 1 (a
  // convolver that cannot load, after a failed construction, answers as
  // without the bit). Otherwise 1 when the bit of value 1 was set, else 0.
  // Clears dirtyFlags.
  int32_t Update() override;
  // n, or 0 with nothing run while constructionError or status is set. in
  // may be out; the input channels may be overwritten.
  int32_t Process(ChannelArray in, ChannelArray out, int32_t n) override;
  // The convolver's UpdateTree plus the module's own Update.
  int32_t UpdateTree() override;
  // After an accepted SetFormat: the convolver's Prepare, so that no later
  // load or Process allocates. -1 when the format was refused or memory is
  // short.
  int32_t Prepare();

  int32_t useEqualizer = 1;
  int32_t useBassEnhancer = 1;
  int32_t useDynamics = 1;
  StereoShufflerConvolver convolver{StereoShufflerConvolver::Configuration::Block768};
  int32_t filterIndex = 2;
  std::unique_ptr<DynamicsProcessorHandle> dynamicsHandle;
  std::unique_ptr<EqualizerHandle> equalizerHandle;
  std::unique_ptr<BassEnhancerHandle> bassEnhancerHandle;

 private:
  PostModuleSlots Slots();
};

using StereoFilterModuleHandle = ModuleHandleOf<StereoFilterModule>;
