// One processing lane of the effect object: a module that owns one complete
// rendering tree and renders buffers in place.
//
// The main road is the speaker virtualizer, optionally followed by the stereo
// filter stage (the filter route). The lane keeps the user's selection: the
// route, one virtualizer type per route (filteredType while the route is on,
// directType while it is off), the head-response variant and the filter
// table, and hands each to its renderer by writing the renderer's selection
// fields and setting its reload bit; the renderer loads at its next Process.
// Types 0 to 2 are the speaker virtualizer's filter families. Type 3, as the
// filtered type, selects the coefficient-set virtualizer instead: with the
// route on it renders in place of both, and the variant and the filter index
// then choose its azimuth and its speaker. The effect object never sets type
// 3; other types are kept but reach no renderer.
//
// The lane also makes an equaliser, a dynamics processor and a bass
// enhancer, switches the virtualizer's own post-processing off, and formats
// the three with every format, but never runs them. When one of their
// handles cannot be made, constructionError is -1 and the lane never
// processes.
//
// Calls come only from the effect object, under its lock.
#pragma once

#include <cstdint>
#include <memory>

#include "effectlib/kzorvosurr/modules/module_handle.h"
#include "effectlib/kzorvosurr/modules/planar_module.h"
#include "effectlib/kzorvosurr/post/bass_enhancer.h"
#include "effectlib/kzorvosurr/post/dynamics_processor.h"
#include "effectlib/kzorvosurr/post/equalizer.h"
#include "effectlib/kzorvosurr/render/coefficient_set_virtualizer.h"
#include "effectlib/kzorvosurr/render/speaker_virtualizer.h"
#include "effectlib/kzorvosurr/render/stereo_filter_module.h"

class SurroundChain : public PlanarModule {
 public:
  // Makes the three renderers and the three post-processing handles, then
  // sends the starting selection down: route on, type 1, variant 1, table 0.
  SurroundChain();
  // Deletes the equaliser, dynamics processor and bass enhancer handles in
  // this order, then the renderers.
  ~SurroundChain() override;

  // Formats both virtualizers with `format`, then everything after them with
  // the speaker virtualizer's two-channel output format, and re-sends the
  // type in force, so that the virtualizer reloads (and clears its delay
  // lines) at its next Process. -1 with status -1 at the first handle that
  // refuses, an empty one included.
  int32_t SetFormat(const WAVEFORMATEXTENSIBLE* format) override;
  // After SetFormat: makes all that the renderers that run (the speaker
  // virtualizer and the stereo filter stage) can need, so that no later
  // Process, selection change or re-format allocates. 0 when it is made, or
  // when the lane never renders for a failed construction (nothing to make);
  // -1 when memory is short, the memory those renderers' SetFormat makes
  // included, with nothing lost: the next SetFormat and Prepare go on where
  // this one stopped.
  int32_t Prepare();
  // 1 when any of the bits 1, 2 and 4 of dirtyFlags was set, else 0; clears
  // dirtyFlags. Only reports: the renderers apply their own changes.
  int32_t Update() override;
  // The virtualizer renders into out; with the route on, the stereo filter
  // stage then filters out in place (with filteredType 3 and the route on,
  // the coefficient-set virtualizer renders alone). n, or 0 with the buffers
  // untouched while constructionError or status is set. in may be out.
  int32_t Process(ChannelArray in, ChannelArray out, int32_t n) override;
  // Update plus the UpdateTree of the renderers in use and of the three
  // post-processing modules.
  int32_t UpdateTree() override;

  // The selection. A type reaches the virtualizer only while its route is in
  // force and only when it is 0 to 2.
  void SetFilteredType(int32_t type);
  void SetDirectType(int32_t type);
  // With filteredType 3 (whatever the route): the coefficient-set
  // virtualizer's azimuth, when it has one of that index; variant stays.
  // Otherwise the variant, with no range check: the speaker virtualizer reads
  // any variant but 0, 1 and 3 as 2.
  void SetVariant(int32_t variant);
  // By filteredType: 0 to 2, the stereo filter stage's table; 3, the
  // coefficient-set virtualizer's speaker, when it has one of that index.
  void SetFilterIndex(int32_t index);
  // Brings the type of the route now in force to the virtualizer. Switching
  // the route on restarts the stereo filter stage from silence (its filters
  // stay): what it held was left from when the route was last on.
  void SetFilterRoute(bool on);
  // Route off, both types 1, variant 3, filter table 0.
  void ResetSelection();
  // With filteredType 3 the coefficient-set virtualizer's azimuth and speaker
  // in force (0 without it), else variant and filterIndex.
  int32_t GetVariant();
  int32_t GetFilterIndex();

  SpeakerVirtualizerHandle virtualizerHandle;
  CoefficientSetVirtualizerHandle setVirtualizerHandle;
  StereoFilterModuleHandle stereoFilterHandle;
  int32_t filteredType = 1;
  int32_t directType = 1;
  int32_t variant = 1;
  int32_t filterIndex = 0;
  int32_t filterRoute = 1;
  // 0 would fold or copy the input instead of rendering; nothing clears it.
  int32_t enabled = 1;
  std::unique_ptr<DynamicsProcessorHandle> dynamicsHandle;
  std::unique_ptr<EqualizerHandle> equalizerHandle;
  std::unique_ptr<BassEnhancerHandle> bassEnhancerHandle;
};

using SurroundChainHandle = ModuleHandleOf<SurroundChain>;
inline SurroundChain* MakeSurroundChainHandle(SurroundChainHandle& handle) { return MakeModuleHandle(handle); }
