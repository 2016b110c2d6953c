// A stereo virtualizer whose pair of responses comes from the database of
// coefficient sets: a speaker, an azimuth of it and an alpha of that azimuth
// name one set, whose responses a stereo shuffler convolver in its block 512
// configuration applies (511 frames of latency once its queues are in use).
//
// Construction fills the database with the 80 built-in sets, indexes them
// and selects speaker 0, azimuth 1, alpha 0 (speaker key 5, azimuth key 7,
// alpha key 0) with the load pending. The owner changes the selection by
// writing selectedSpeaker (with currentSpeaker) or selectedAzimuth and the
// matching currentAzimuth and currentAlpha, and setting the bit of value 2
// of dirtyFlags; the next Process loads the selected set before it renders,
// which empties the convolver's histories. A selection that names no stored
// set loads nothing: the filters in force stay.
//
// After the convolver up to three post-processing modules run in place (bass
// enhancer, equaliser, dynamics processor), each made at SetFormat while its
// use flag is on; every SetFormat switches the equaliser and the bass
// enhancer off.
#pragma once

#include <cstdint>
#include <memory>

#include "effectlib/kzorvosurr/modules/module_handle.h"
#include "effectlib/kzorvosurr/modules/planar_module.h"
#include "effectlib/kzorvosurr/render/coefficient_set_database.h"
#include "effectlib/kzorvosurr/render/post_modules.h"
#include "effectlib/kzorvosurr/render/stereo_shuffler_convolver.h"

class CoefficientSetVirtualizer : public PlanarModule, public CoefficientSetDatabase {
 public:
  // dirtyFlags bit asking for the selected set to be loaded.
  static constexpr int32_t SelectionChanged = 1 << 1;

  // A failed allocation (the database's or the convolver's) leaves
  // constructionError at -1: the module then never processes.
  CoefficientSetVirtualizer();
  // Deletes the dynamics processor, bass enhancer and equaliser handles in
  // this order, then the convolver and the database.
  ~CoefficientSetVirtualizer() override;

  // Formats the convolver (2, 6 or 8 channels; the output has 2), then makes
  // and formats the flagged post-processing modules, the equaliser and the
  // bass enhancer switched off. -1 with status -1 when the convolver refuses
  // the format or a module cannot be made.
  int32_t SetFormat(const WAVEFORMATEXTENSIBLE* format) override;
  // With the bit of value 2 set: loads the selected set and returns 1 (a
  // selection naming no stored set, or a set the convolver refuses, loads
  // nothing and answers as without the bit). Otherwise 1 when the bit of
  // value 1 was set, else 0. Clears dirtyFlags.
  int32_t Update() override;
  // The convolver's result (n), or 0 with nothing run while
  // constructionError or status is set. in may be out; the input channels
  // may be overwritten.
  int32_t Process(ChannelArray in, ChannelArray out, int32_t n) override;
  // Update, plus the convolver's UpdateTree, plus the flagged modules'.
  int32_t UpdateTree() override;

  // speakers[selectedSpeaker].azimuths[selectedAzimuth].sets[selectedAlpha],
  // or null when the selection names no stored set.
  const CoefficientSet* SelectedSet() const;

  int32_t useEqualizer = 1;
  int32_t useBassEnhancer = 1;
  int32_t useDynamics = 1;
  StereoShufflerConvolver convolver{StereoShufflerConvolver::Configuration::Block512};
  std::unique_ptr<DynamicsProcessorHandle> dynamicsHandle;
  std::unique_ptr<EqualizerHandle> equalizerHandle;
  std::unique_ptr<BassEnhancerHandle> bassEnhancerHandle;
  int32_t selectedSpeaker = 0;
  int32_t selectedAzimuth = 1;
  int32_t selectedAlpha = 0;  // nothing in the system changes it

 private:
  PostModuleSlots Slots();
};

using CoefficientSetVirtualizerHandle = ModuleHandleOf<CoefficientSetVirtualizer>;
