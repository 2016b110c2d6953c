/*
 * Renders one lane and keeps its selection in step with the modules behind the handles. With
 * filterRoute off the speaker virtualizer works alone (the direct road); with it on, the stereo
 * filter follows, or the coefficient-set virtualizer replaces both when filteredType is 3 (the
 * filtered road). Each road remembers its own type, and the setters copy a choice into the module
 * concerned and flag it as changed, which UpdateTree later gathers. Process renders only while
 * constructionError and status are both 0.
 */
#include "effectlib/kzorvosurr/effect/surround_chain.h"

#include <cstring>
#include <new>

#include "effectlib/kzorvosurr/render/format_steps.h"

namespace {

// The type that routes the filtered road through the coefficient-set
// virtualizer.
constexpr int32_t kSetVirtualizerType = 3;

// Makes `handle` point at a new handle holding a new Module; null when the
// handle itself cannot be made (an empty handle is kept).
template <class Module>
void MakeOwnedHandle(std::unique_ptr<ModuleHandleOf<Module>>& handle) {
  handle.reset(new (std::nothrow) ModuleHandleOf<Module>);
  if (handle != nullptr) MakeModuleHandle(*handle);
}

// Guards what is written to the speaker virtualizer: type 3 fails the test, so virtualizerType
// keeps its last value while the other virtualizer runs.
bool IsVirtualizerType(int32_t type) { return type >= 0 && type <= 2; }

// The selected speaker's entry, when the database has it.
SpeakerEntry* SelectedSpeaker(CoefficientSetVirtualizer& v) {
  if (v.speakers == nullptr || v.selectedSpeaker < 0 || v.selectedSpeaker >= v.speakerCount) return nullptr;
  return &v.speakers[v.selectedSpeaker];
}

}  // namespace

SurroundChain::SurroundChain() {
  MakeModuleHandle(virtualizerHandle);
  MakeModuleHandle(setVirtualizerHandle);
  MakeModuleHandle(stereoFilterHandle);
  MakeOwnedHandle(equalizerHandle);
  MakeOwnedHandle(bassEnhancerHandle);
  MakeOwnedHandle(dynamicsHandle);
  // This tests the handles and not the modules in them, so each Get below is still checked for
  // null. Without all three handles constructionError is set, and Process then returns 0 whatever
  // format arrives.
  if (equalizerHandle != nullptr && bassEnhancerHandle != nullptr && dynamicsHandle != nullptr) {
    if (SpeakerVirtualizer* v = virtualizerHandle.Get()) {
      v->useEqualizer = v->useBassEnhancer = v->useDynamics = 0;
    }
    if (CoefficientSetVirtualizer* v = setVirtualizerHandle.Get()) {
      v->useEqualizer = v->useBassEnhancer = v->useDynamics = 0;
    }
    Equalizer* equalizer = equalizerHandle->Get();
    if (equalizer != nullptr && equalizer->enabled != 0) equalizer->SetEnabled(0);
    if (BassEnhancer* bass = bassEnhancerHandle->Get()) bass->SetEnabled(0);
  } else {
    constructionError = -1;
  }
  // Pushes the fields' starting values into the modules, which would otherwise run on their own
  // defaults.
  SetVariant(variant);
  SetFilteredType(filteredType);
  SetFilterIndex(filterIndex);
}

SurroundChain::~SurroundChain() {
  equalizerHandle.reset();
  dynamicsHandle.reset();
  bassEnhancerHandle.reset();
}

// The virtualizers take the input format first, because the modules after them are formatted with
// what the speaker virtualizer puts out. A refusal by a module sets status to -1, which silences
// Process and keeps SetFilterRoute from handing on outputFormat.
int32_t SurroundChain::SetFormat(const WAVEFORMATEXTENSIBLE* format) {
  auto refuse = [this] {
    status = -1;
    return -1;
  };
  if (TakeFormat(*this, format) != 0) return -1;
  if (virtualizerHandle.SetFormat(format) != 0 || setVirtualizerHandle.SetFormat(format) != 0) return refuse();
  std::memcpy(&outputFormat, virtualizerHandle.GetOutputFormat(), sizeof outputFormat);
  for (ModuleHandle* next : {static_cast<ModuleHandle*>(&stereoFilterHandle),
                             static_cast<ModuleHandle*>(equalizerHandle.get()),
                             static_cast<ModuleHandle*>(dynamicsHandle.get()),
                             static_cast<ModuleHandle*>(bassEnhancerHandle.get())}) {
    if (next != nullptr && next->SetFormat(&outputFormat) != 0) return refuse();
  }
  // Both types are applied again, but only the one whose road is in force reaches the virtualizer
  // and marks its selection as changed.
  SetFilteredType(filteredType);
  SetDirectType(directType);
  return 0;
}

// The stereo filter is prepared even while its route is off, so that a later parameter change can
// bring it in without Process having to find memory.
int32_t SurroundChain::Prepare() {
  SpeakerVirtualizer* virtualizer = virtualizerHandle.Get();
  StereoFilterModule* stereoFilter = stereoFilterHandle.Get();
  // A lane that lacks a part reports success: -1 would make OrvoSurrLib::Initialize fail and
  // silence the other lane too.
  if (constructionError != 0 || virtualizer == nullptr || !setVirtualizerHandle.Holds() ||
      stereoFilter == nullptr || virtualizer->convolver.Disabled()) {
    return 0;
  }
  // Only the two renderers that run can be short of memory for a format:
  // the post-processing modules refuse one only for what their construction
  // could not make, and the lane then never renders.
  return virtualizer->Prepare() == 0 && stereoFilter->Prepare() == 0 ? 0 : -1;
}

int32_t SurroundChain::Update() {
  // Yields 1 or 0, not a count, and clears the flags: after SetFilterRoute leaves 2, the first
  // call returns 1 and the next 0.
  const int32_t changed = (dirtyFlags & 7) != 0 ? 1 : 0;
  dirtyFlags = 0;
  return changed;
}

int32_t SurroundChain::Process(ChannelArray in, ChannelArray out, int32_t n) {
  // A silenced chain returns 0 and leaves out untouched; otherwise the result is n.
  if (constructionError != 0 || status != 0) return 0;
  if (enabled != 0) {
    if (filteredType == kSetVirtualizerType && filterRoute != 0) {
      setVirtualizerHandle.Process(in, out, n);
    } else {
      virtualizerHandle.Process(in, out, n);
      // The filter works in place on what the virtualizer has just written, so the two calls
      // cannot be swapped.
      if (filterRoute != 0) stereoFilterHandle.Process(out, out, n);
    }
  } else if (inputFormat.Format.nChannels == 8) {
    FoldEightToTwo(in, out, n);
  } else if (inputFormat.Format.nChannels == 6) {
    FoldSixToTwo(in, out, n);
  } else {
    CopyThrough(in, out, n);
  }
  return n;
}

int32_t SurroundChain::UpdateTree() {
  int32_t sum = Update();
  if (enabled != 0) {
    // This choice must match the one in Process. The road not in use is not visited, so its
    // modules' changes wait until it is chosen.
    if (filteredType == kSetVirtualizerType && filterRoute != 0) {
      sum += setVirtualizerHandle.UpdateTree();
    } else {
      sum += virtualizerHandle.UpdateTree();
      if (filterRoute != 0) sum += stereoFilterHandle.UpdateTree();
    }
  }
  for (ModuleHandle* post : {static_cast<ModuleHandle*>(bassEnhancerHandle.get()),
                             static_cast<ModuleHandle*>(equalizerHandle.get()),
                             static_cast<ModuleHandle*>(dynamicsHandle.get())}) {
    if (post != nullptr) sum += post->UpdateTree();
  }
  return sum;
}

// The type is stored in any case but reaches the virtualizer only while the filtered road is on;
// otherwise it would disturb the direct road, which shares that module. SetDirectType is the
// mirror image.
void SurroundChain::SetFilteredType(int32_t type) {
  filteredType = type;
  SpeakerVirtualizer* v = virtualizerHandle.Get();
  if (filterRoute != 0 && IsVirtualizerType(type) && v != nullptr) {
    v->virtualizerType = type;
    v->dirtyFlags |= SpeakerVirtualizer::SelectionChanged;
  }
}

void SurroundChain::SetDirectType(int32_t type) {
  directType = type;
  SpeakerVirtualizer* v = virtualizerHandle.Get();
  if (filterRoute == 0 && IsVirtualizerType(type) && v != nullptr) {
    v->virtualizerType = type;
    v->dirtyFlags |= SpeakerVirtualizer::SelectionChanged;
  }
}

// For type 3, v is an azimuth index of the selected speaker, and one out of range is ignored. The
// variant field is left alone then, so GetVariant gives the old variant again once the type is 0
// to 2.
void SurroundChain::SetVariant(int32_t v) {
  if (filteredType == kSetVirtualizerType) {
    CoefficientSetVirtualizer* sets = setVirtualizerHandle.Get();
    SpeakerEntry* speaker = sets != nullptr ? SelectedSpeaker(*sets) : nullptr;
    if (speaker != nullptr && v >= 0 && v < speaker->azimuthCount) {
      sets->selectedAzimuth = v;
      speaker->currentAzimuth = v;
      // The alpha already selected is carried over to the new azimuth.
      speaker->azimuths[v].currentAlpha = sets->selectedAlpha;
      sets->dirtyFlags |= CoefficientSetVirtualizer::SelectionChanged;
    }
    return;
  }
  variant = v;
  if (SpeakerVirtualizer* virtualizer = virtualizerHandle.Get()) {
    virtualizer->dirtyFlags |= SpeakerVirtualizer::SelectionChanged;
    virtualizer->virtualizerVariant = v;
  }
}

void SurroundChain::SetFilterIndex(int32_t index) {
  // Stored for every type, unlike the variant, which SetVariant skips for type 3.
  filterIndex = index;
  if (IsVirtualizerType(filteredType)) {
    if (StereoFilterModule* filter = stereoFilterHandle.Get()) {
      filter->filterIndex = index;
      filter->dirtyFlags |= StereoFilterModule::SelectionChanged;
    }
    return;
  }
  CoefficientSetVirtualizer* sets = setVirtualizerHandle.Get();
  if (filteredType != kSetVirtualizerType || sets == nullptr || sets->speakers == nullptr || index < 0 ||
      index >= sets->speakerCount) {
    return;
  }
  SpeakerEntry& speaker = sets->speakers[index];
  // Both indices move together: SelectedSpeaker, and through it SetVariant, uses the first, while
  // GetFilterIndex reports the second. The new speaker then takes over the azimuth and alpha in
  // force.
  sets->selectedSpeaker = index;
  sets->currentSpeaker = index;
  speaker.currentAzimuth = sets->selectedAzimuth;
  if (sets->selectedAzimuth >= 0 && sets->selectedAzimuth < speaker.azimuthCapacity) {
    speaker.azimuths[sets->selectedAzimuth].currentAlpha = sets->selectedAlpha;
  }
  sets->dirtyFlags |= CoefficientSetVirtualizer::SelectionChanged;
}

void SurroundChain::SetFilterRoute(bool on) {
  const bool wasOff = filterRoute == 0;
  dirtyFlags = 2;
  filterRoute = on ? 1 : 0;
  // Only a change from off to on formats the filter; switching on twice leaves it running
  // undisturbed.
  if (on && wasOff && status == 0) stereoFilterHandle.SetFormat(&outputFormat);
  // Both roads share one virtualizer, so it must be given the type of the road now in force. With
  // directType 0 and filteredType 2, switching on sets it to 2 and switching off returns it to 0.
  if (on) {
    SetFilteredType(filteredType);
  } else {
    SetDirectType(directType);
  }
}

void SurroundChain::ResetSelection() {
  enabled = 1;
  dirtyFlags = 2;
  // The route goes off first, since SetDirectType reaches the virtualizer only then.
  SetFilterRoute(false);
  // Must precede SetVariant and SetFilterIndex: with type 3 still set, they would address the
  // speaker entries instead of the variant and the stereo filter.
  filteredType = 1;
  SetDirectType(1);
  SetVariant(3);
  SetFilterIndex(0);
}

// Reads from where SetVariant writes for the current type, so that OrvoSurrLib::SetParameter
// compares with the value in force. With type 3 and no valid speaker it gives 0.
int32_t SurroundChain::GetVariant() {
  if (filteredType != kSetVirtualizerType) return variant;
  CoefficientSetVirtualizer* sets = setVirtualizerHandle.Get();
  SpeakerEntry* speaker = sets != nullptr ? SelectedSpeaker(*sets) : nullptr;
  return speaker != nullptr ? speaker->currentAzimuth : 0;
}

int32_t SurroundChain::GetFilterIndex() {
  // For type 3 the answer can differ from filterIndex: with three speakers, SetFilterIndex(5)
  // stores 5, but currentSpeaker stays as it was.
  if (filteredType != kSetVirtualizerType) return filterIndex;
  CoefficientSetVirtualizer* sets = setVirtualizerHandle.Get();
  return sets != nullptr ? sets->currentSpeaker : 0;
}
