/*
 * Renders stereo through a convolver whose filter pair is looked up in the inherited set database,
 * then runs the post-processing modules on the result. A selection change only raises a flag; the
 * lookup and the load wait for the next update, which processing performs itself before it
 * convolves. The shared post-module functions reach the flags and handles of this object through a
 * bundle of references made anew for each call.
 */
#include "effectlib/kzorvosurr/render/coefficient_set_virtualizer.h"

CoefficientSetVirtualizer::CoefficientSetVirtualizer() {
  if (!Allocated() || convolver.constructionError != 0) {
    constructionError = -1;
    return;
  }
  LoadBuiltInSets();
  selectedSpeaker = 0;
  selectedAzimuth = 1;
  selectedAlpha = 0;
  currentSpeaker = 0;
  // Replaces the azimuth that the index build chose. Both entries exist whatever the counts say,
  // since a successful allocation makes all of them.
  speakers[0].currentAzimuth = 1;
  speakers[0].azimuths[1].currentAlpha = 0;
  dirtyFlags |= SelectionChanged;
}

// The body runs before the members are destroyed, so it decides the order of the handles instead
// of their declaration order.
CoefficientSetVirtualizer::~CoefficientSetVirtualizer() { ReleasePostModules(Slots()); }

PostModuleSlots CoefficientSetVirtualizer::Slots() {
  // The order must follow the fields of PostModuleSlots: the three flags have one type, so
  // exchanged flags would still compile.
  return {useEqualizer, useBassEnhancer, useDynamics, equalizerHandle, bassEnhancerHandle, dynamicsHandle};
}

const CoefficientSet* CoefficientSetVirtualizer::SelectedSet() const {
  // The bounds are the counts, not the capacities, because entries beyond a count may hold sets of
  // an earlier build.
  if (speakers == nullptr || selectedSpeaker < 0 || selectedSpeaker >= speakerCount) return nullptr;
  const SpeakerEntry& speaker = speakers[selectedSpeaker];
  if (selectedAzimuth < 0 || selectedAzimuth >= speaker.azimuthCount) return nullptr;
  const AzimuthEntry& azimuth = speaker.azimuths[selectedAzimuth];
  if (selectedAlpha < 0 || selectedAlpha >= azimuth.alphaCount) return nullptr;
  return &azimuth.sets[selectedAlpha];
}

int32_t CoefficientSetVirtualizer::SetFormat(const WAVEFORMATEXTENSIBLE* format) {
  return FormatRenderer(*this, convolver, Slots(), format, PostSwitchOff::AtEveryFormat);
}

int32_t CoefficientSetVirtualizer::Update() {
  const CoefficientSet* set = (dirtyFlags & SelectionChanged) != 0 ? SelectedSet() : nullptr;
  const bool loaded =
      set != nullptr && convolver.LoadFilterPair({set->responseA, set->responseB}, set->length) == 0;
  return FinishLoadUpdate(dirtyFlags, loaded);
}

int32_t CoefficientSetVirtualizer::Process(ChannelArray in, ChannelArray out, int32_t n) {
  if (constructionError != 0 || status != 0) return 0;
  Update();
  const int32_t handled = convolver.Process(in, out, n);
  RunPostModules(Slots(), out, n);
  return handled;
}

int32_t CoefficientSetVirtualizer::UpdateTree() {
  // Separate statements fix the order, own update first; operands within one sum could be
  // evaluated in either order.
  const int32_t own = Update();
  const int32_t convolverTree = convolver.UpdateTree();
  return own + convolverTree + UpdatePostModules(Slots());
}
