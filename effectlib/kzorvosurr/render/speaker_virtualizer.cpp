#include "effectlib/kzorvosurr/render/speaker_virtualizer.h"

#include <cstring>

#include "effectlib/kzorvosurr/data/head_response_sets.h"
#include "effectlib/kzorvosurr/data/tail_responses.h"

bool SelectBuiltInFilters(int32_t type, int32_t variant, BuiltInFilters& filters) {
  if (type < 0 || type >= HeadFamilyCount) return false;
  const int32_t v = variant == 0 || variant == 1 || variant == 3 ? variant : 2;
  const HeadResponseSet& set = HeadResponseSets[type][v];
  for (int32_t i = 0; i < HeadTableCount; ++i) filters.heads.response[i] = set.table[i];
  filters.tails.response[0] = TailResponsePairs[type].left;
  filters.tails.response[1] = TailResponsePairs[type].right;
  return true;
}

SpeakerVirtualizer::SpeakerVirtualizer() { dirtyFlags = -1; }

SpeakerVirtualizer::~SpeakerVirtualizer() {
  dynamicsHandle.reset();
  bassEnhancerHandle.reset();
  equalizerHandle.reset();
}

PostModuleSlots SpeakerVirtualizer::Slots() {
  return {useEqualizer, useBassEnhancer, useDynamics, equalizerHandle, bassEnhancerHandle, dynamicsHandle};
}

int32_t SpeakerVirtualizer::SetFormat(const WAVEFORMATEXTENSIBLE* format) {
  if (format == nullptr) {
    status = -1;
    return -1;
  }
  std::memcpy(&inputFormat, format, sizeof inputFormat);
  std::memcpy(&outputFormat, format, sizeof outputFormat);
  status = 0;
  if (convolver.SetFormat(format) != 0) {
    status = -1;
    return -1;
  }
  std::memcpy(&outputFormat, convolver.GetOutputFormat(), sizeof outputFormat);
  if (FormatPostModules(Slots(), convolver.GetOutputFormat()) != 0) {
    status = -1;
    return -1;
  }
  return status;
}

int32_t SpeakerVirtualizer::Update() {
  BuiltInFilters filters;
  if ((dirtyFlags & SelectionChanged) == 0 || !SelectBuiltInFilters(virtualizerType, virtualizerVariant, filters)) {
    const int32_t changed = (dirtyFlags & 1) != 0 ? 1 : 0;
    dirtyFlags = 0;
    return changed;
  }
  convolver.LoadFilters(filters.heads, SurroundConvolver::HeadLength, filters.tails, SurroundConvolver::TailLength);
  dirtyFlags = 0;
  return 1;
}

int32_t SpeakerVirtualizer::Process(ChannelArray in, ChannelArray out, int32_t n) {
  if (constructionError != 0 || status != 0) return 0;
  Update();
  convolver.Process(in, out, n);
  RunPostModules(Slots(), out, n);
  return n;
}

int32_t SpeakerVirtualizer::UpdateTree() {
  const int32_t own = Update();
  const int32_t convolverTree = convolver.UpdateTree();
  return own + convolverTree + UpdatePostModules(Slots());
}
