#include "effectlib/kzorvosurr/render/post_modules.h"

#include <new>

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
    handle.reset();
    failed = true;
  }
  return made;
}

}  // namespace

int32_t FormatPostModules(const PostModuleSlots& s, const WAVEFORMATEXTENSIBLE* format) {
  bool failed = false;
  if (s.useEqualizer != 0) {
    Equalizer* made = MakeMissing(s.equalizerHandle, failed);
    if (failed) return -1;
    if (made != nullptr && made->enabled != 0) made->SetEnabled(0);
    s.equalizerHandle->SetFormat(format);
  }
  if (s.useDynamics != 0) {
    MakeMissing(s.dynamicsHandle, failed);
    if (failed) return -1;
    s.dynamicsHandle->SetFormat(format);
  }
  if (s.useBassEnhancer != 0) {
    BassEnhancer* made = MakeMissing(s.bassEnhancerHandle, failed);
    if (failed) return -1;
    if (made != nullptr) made->SetEnabled(0);
    s.bassEnhancerHandle->SetFormat(format);
  }
  return 0;
}

void RunPostModules(const PostModuleSlots& s, ChannelArray buf, int32_t n) {
  if (s.useBassEnhancer != 0 && s.bassEnhancerHandle != nullptr) s.bassEnhancerHandle->ProcessInPlace(buf, n);
  if (s.useEqualizer != 0 && s.equalizerHandle != nullptr) s.equalizerHandle->ProcessInPlace(buf, n);
  if (s.useDynamics != 0 && s.dynamicsHandle != nullptr) s.dynamicsHandle->ProcessInPlace(buf, n);
}

int32_t UpdatePostModules(const PostModuleSlots& s) {
  int32_t sum = 0;
  if (s.useBassEnhancer != 0 && s.bassEnhancerHandle != nullptr) sum += s.bassEnhancerHandle->UpdateTree();
  if (s.useEqualizer != 0 && s.equalizerHandle != nullptr) sum += s.equalizerHandle->UpdateTree();
  if (s.useDynamics != 0 && s.dynamicsHandle != nullptr) sum += s.dynamicsHandle->UpdateTree();
  return sum;
}
