/*
 * Maps filterIndex to a table, loads it into the convolver when the selection bit is set, and
 * renders through the convolver alone. Process calls Update first, so a new index applies from the
 * next buffer. The post module slots matter only for formatting and release.
 */
#include "effectlib/kzorvosurr/render/stereo_filter_module.h"

#include "effectlib/kzorvosurr/data/stereo_filter_tables.h"

const float* SelectStereoFilterTable(int32_t filterIndex) {
  const int32_t table = filterIndex >= 0 && filterIndex <= 3 ? filterIndex : 4;
  return StereoFilterTables[table];
}

StereoFilterModule::StereoFilterModule() = default;

StereoFilterModule::~StereoFilterModule() { ReleasePostModules(Slots()); }

PostModuleSlots StereoFilterModule::Slots() {
  return {useEqualizer, useBassEnhancer, useDynamics, equalizerHandle, bassEnhancerHandle, dynamicsHandle};
}

int32_t StereoFilterModule::SetFormat(const WAVEFORMATEXTENSIBLE* format) {
  return FormatRenderer(*this, convolver, Slots(), format, PostSwitchOff::WhenMade);
}

int32_t StereoFilterModule::Update() {
  // Without the bit the table is not touched; a refused load leaves loaded false.
  const bool loaded = (dirtyFlags & SelectionChanged) != 0 &&
                      convolver.LoadFilterTable(SelectStereoFilterTable(filterIndex)) == 0;
  return FinishLoadUpdate(dirtyFlags, loaded);
}

int32_t StereoFilterModule::Process(ChannelArray in, ChannelArray out, int32_t n) {
  if (constructionError != 0 || status != 0) return 0;
  Update();
  convolver.Process(in, out, n);
  return n;
}

int32_t StereoFilterModule::Prepare() { return status != 0 ? -1 : convolver.Prepare(); }

int32_t StereoFilterModule::UpdateTree() {
  // The convolver goes first, so a load made by Update below leaves the convolver's dirty bit set
  // for its next Update.
  const int32_t convolverTree = convolver.UpdateTree();
  return convolverTree + Update();
}
