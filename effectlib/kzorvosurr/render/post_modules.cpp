/*
 * Creates, formats, runs, updates and deletes a renderer's optional modules through references to
 * the renderer's own flags and handles. Handles are made only while formatting, so the run and
 * update steps skip a module whose flag is on but whose handle does not exist yet. Formatting a
 * renderer goes from the renderer to its convolver and then to the modules, and a failure at any
 * of these stages is recorded in the renderer's status.
 */
#include "effectlib/kzorvosurr/render/post_modules.h"

#include <cstring>
#include <new>

#include "effectlib/kzorvosurr/render/format_steps.h"

namespace {

// Makes `handle` hold a new module when it is null. Returns the module it
// made, or null when the handle existed already; `failed` when the handle or
// its module cannot be made, in which case the handle is left null so that
// the next format tries again.
template <class Module>
Module* MakeMissing(std::unique_ptr<ModuleHandleOf<Module>>& handle, bool& failed) {
  failed = false;
  if (handle != nullptr) return nullptr;
  handle.reset(new (std::nothrow) ModuleHandleOf<Module>);
  Module* made = handle != nullptr ? MakeModuleHandle(*handle) : nullptr;
  if (made == nullptr) {
    // A handle without a module must not stay, or the null test above would take it for a finished
    // one at the next format.
    handle.reset();
    failed = true;
  }
  return made;
}

}  // namespace

int32_t FormatPostModules(const PostModuleSlots& s, const WAVEFORMATEXTENSIBLE* format,
                          PostSwitchOff switchOff) {
  const bool always = switchOff == PostSwitchOff::AtEveryFormat;
  bool failed = false;
  if (s.useEqualizer != 0) {
    Equalizer* made = MakeMissing(s.equalizerHandle, failed);
    if (failed) return -1;
    // With WhenMade an existing handle yields null here, so a module that was switched on since
    // keeps its state; with AtEveryFormat the module is fetched from the handle whether it is new
    // or not.
    Equalizer* equalizer = always ? s.equalizerHandle->Get() : made;
    if (equalizer != nullptr && equalizer->enabled != 0) equalizer->SetEnabled(0);
    s.equalizerHandle->SetFormat(format);
  }
  if (s.useDynamics != 0) {
    // The returned module is not needed, as the dynamics processor is not switched off under
    // either policy.
    MakeMissing(s.dynamicsHandle, failed);
    if (failed) return -1;
    s.dynamicsHandle->SetFormat(format);
  }
  if (s.useBassEnhancer != 0) {
    BassEnhancer* made = MakeMissing(s.bassEnhancerHandle, failed);
    if (failed) return -1;
    BassEnhancer* bass = always ? s.bassEnhancerHandle->Get() : made;
    if (bass != nullptr) bass->SetEnabled(0);
    s.bassEnhancerHandle->SetFormat(format);
  }
  return 0;
}

int32_t FormatRenderer(AudioModule& renderer, AudioModule& convolver, const PostModuleSlots& slots,
                       const WAVEFORMATEXTENSIBLE* format, PostSwitchOff switchOff) {
  if (TakeFormat(renderer, format) != 0) return -1;
  if (convolver.SetFormat(format) != 0) {
    renderer.status = -1;
    return -1;
  }
  // Replaces the plain copy of the input: a convolver that takes 6 channels and gives 2 makes the
  // renderer report 2.
  std::memcpy(&renderer.outputFormat, convolver.GetOutputFormat(), sizeof renderer.outputFormat);
  // The modules work in place on the convolver's output, so they need its format and not the
  // input's. On failure the convolver stays formatted, and the renderer's status marks the whole
  // as unusable.
  if (FormatPostModules(slots, convolver.GetOutputFormat(), switchOff) != 0) {
    renderer.status = -1;
    return -1;
  }
  return renderer.status;
}

void RunPostModules(const PostModuleSlots& s, ChannelArray buf, int32_t n) {
  // A flag switched on after the last format has no handle yet, so it has no effect until the next
  // format makes one.
  if (s.useBassEnhancer != 0 && s.bassEnhancerHandle != nullptr) s.bassEnhancerHandle->ProcessInPlace(buf, n);
  if (s.useEqualizer != 0 && s.equalizerHandle != nullptr) s.equalizerHandle->ProcessInPlace(buf, n);
  if (s.useDynamics != 0 && s.dynamicsHandle != nullptr) s.dynamicsHandle->ProcessInPlace(buf, n);
}

void ReleasePostModules(const PostModuleSlots& s) {
  // Resetting through the references empties the renderer's own pointers, so a second call finds
  // nulls and does nothing.
  s.dynamicsHandle.reset();
  s.bassEnhancerHandle.reset();
  s.equalizerHandle.reset();
}

int32_t UpdatePostModules(const PostModuleSlots& s) {
  int32_t sum = 0;
  if (s.useBassEnhancer != 0 && s.bassEnhancerHandle != nullptr) sum += s.bassEnhancerHandle->UpdateTree();
  if (s.useEqualizer != 0 && s.equalizerHandle != nullptr) sum += s.equalizerHandle->UpdateTree();
  if (s.useDynamics != 0 && s.dynamicsHandle != nullptr) sum += s.dynamicsHandle->UpdateTree();
  return sum;
}
