/*
 * Turns a type and variant into response pointers, gives them to the convolver when a load is
 * asked for, then renders through the convolver and runs the post modules on its output. Process
 * calls Update before rendering, so a selection written between two buffers takes effect with the
 * next one. Slots() is the one bundle of flags and handles that formatting, running, updating and
 * release share.
 */
#include "effectlib/kzorvosurr/render/speaker_virtualizer.h"

#include "effectlib/kzorvosurr/data/head_response_sets.h"
#include "effectlib/kzorvosurr/data/tail_responses.h"

bool SelectBuiltInFilters(int32_t type, int32_t variant, BuiltInFilters& filters) {
  if (type < 0 || type >= HeadFamilyCount) return false;
  // Keeps the second index within 0 to 3: variant 3 stays 3, while -1 and 7 both become 2.
  const int32_t v = variant == 0 || variant == 1 || variant == 3 ? variant : 2;
  const HeadResponseSet& set = HeadResponseSets[type][v];
  for (int32_t i = 0; i < HeadTableCount; ++i) filters.heads.response[i] = set.table[i];
  filters.tails.response[0] = TailResponsePairs[type].left;
  filters.tails.response[1] = TailResponsePairs[type].right;
  return true;
}

SpeakerVirtualizer::SpeakerVirtualizer() { dirtyFlags = -1; }

SpeakerVirtualizer::~SpeakerVirtualizer() { ReleasePostModules(Slots()); }

PostModuleSlots SpeakerVirtualizer::Slots() {
  return {useEqualizer, useBassEnhancer, useDynamics, equalizerHandle, bassEnhancerHandle, dynamicsHandle};
}

int32_t SpeakerVirtualizer::SetFormat(const WAVEFORMATEXTENSIBLE* format) {
  return FormatRenderer(*this, convolver, Slots(), format, PostSwitchOff::WhenMade);
}

int32_t SpeakerVirtualizer::Update() {
  BuiltInFilters filters;
  // filters is filled only when load comes out true, so it must not be read otherwise.
  const bool load = (dirtyFlags & SelectionChanged) != 0 &&
                    SelectBuiltInFilters(virtualizerType, virtualizerVariant, filters);
  if (load) {
    convolver.LoadFilters(filters.heads, SurroundConvolver::HeadLength, filters.tails, SurroundConvolver::TailLength);
  }
  return FinishLoadUpdate(dirtyFlags, load);
}

int32_t SpeakerVirtualizer::Process(ChannelArray in, ChannelArray out, int32_t n) {
  if (constructionError != 0 || status != 0) return 0;
  Update();
  convolver.Process(in, out, n);
  RunPostModules(Slots(), out, n);
  return n;
}

int32_t SpeakerVirtualizer::Prepare() { return status != 0 ? -1 : convolver.Prepare(); }

int32_t SpeakerVirtualizer::UpdateTree() {
  // Runs before the convolver's UpdateTree because a load raises the convolver's own dirty bit.
  const int32_t own = Update();
  const int32_t convolverTree = convolver.UpdateTree();
  return own + convolverTree + UpdatePostModules(Slots());
}
