#include "effectlib/kzorvosurr/render/post_modules.h"

#include <new>

#include "effectlib/kzorvosurr/post/bass_enhancer.h"
#include "effectlib/kzorvosurr/post/dynamics_processor.h"
#include "effectlib/kzorvosurr/post/equalizer.h"

namespace {

// Makes `handle` hold a new module when it is null. Returns the module it
// made, or null when the handle existed already; `failed` when the handle or
// its module cannot be made, in which case the handle is left null so that
// the next format tries again.
template <class Module>
Module* MakeMissing(std::unique_ptr<ModuleHandle>& handle, void (*make)(ModuleHandle&), bool& failed) {
  failed = false;
  if (handle != nullptr) return nullptr;
  handle.reset(new (std::nothrow) ModuleHandle);
  if (handle != nullptr) make(*handle);
  if (handle == nullptr || handle->Get() == nullptr) {
    handle.reset();
    failed = true;
    return nullptr;
  }
  return static_cast<Module*>(handle->Get());
}

}  // namespace

int32_t FormatPostModules(const PostModuleSlots& s, const WAVEFORMATEXTENSIBLE* format) {
  bool failed = false;
  if (s.useEqualizer != 0) {
    Equalizer* made = MakeMissing<Equalizer>(s.equalizerHandle, MakeEqualizerHandle, failed);
    if (failed) return -1;
    if (made != nullptr && made->enabled != 0) made->SetEnabled(0);
    s.equalizerHandle->SetFormat(format);
  }
  if (s.useDynamics != 0) {
    MakeMissing<DynamicsProcessor>(s.dynamicsHandle, MakeDynamicsProcessorHandle, failed);
    if (failed) return -1;
    s.dynamicsHandle->SetFormat(format);
  }
  if (s.useBassEnhancer != 0) {
    BassEnhancer* made = MakeMissing<BassEnhancer>(s.bassEnhancerHandle, MakeBassEnhancerHandle, failed);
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
