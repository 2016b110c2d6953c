// Owning holders of one optional module. A handle forwards eight operations
// to the module it holds and answers a neutral value when it holds nothing,
// so that a module whose allocation failed needs no test before each call.
//
// An owner holds a ModuleHandleOf<Module> (each module's header names it,
// as EqualizerHandle), filled by the module's maker (MakeEqualizerHandle),
// which returns the module it made; Get() gives the module typed, so no
// owner casts. Handles are not copied; destroying one deletes its module.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "effectlib/kzorvosurr/modules/audio_module.h"

class ModuleHandleBase {
 public:
  ModuleHandleBase() = default;
  // Deletes the held module, through its virtual destructor.
  virtual ~ModuleHandleBase() = default;
  ModuleHandleBase(const ModuleHandleBase&) = delete;
  ModuleHandleBase& operator=(const ModuleHandleBase&) = delete;

  // Empty handle: 0.
  virtual int32_t ProcessMono(float* a, float* b, int32_t n);
  virtual int32_t ProcessMonoInPlace(float* a, float* b, int32_t n);
  virtual int32_t Process(ChannelArray in, ChannelArray out, int32_t n);
  virtual int32_t ProcessInPlace(ChannelArray buf, int32_t n);
  // 0 when the module accepted the format, -1 for any other result and for an
  // empty handle.
  virtual int32_t SetFormat(const WAVEFORMATEXTENSIBLE* format);
  // Empty handle: 0.
  virtual int32_t UpdateTree();
  // Empty handle: null.
  virtual const WAVEFORMATEXTENSIBLE* GetOutputFormat();
  virtual const WAVEFORMATEXTENSIBLE* GetInputFormat();

  // True when the handle holds a module.
  bool Holds() const { return module_ != nullptr; }

 protected:
  std::unique_ptr<AudioModule> module_;
};

// The handle of every held module but the transform cache. Owners hold the
// typed form below; this one is what they share.
class ModuleHandle : public ModuleHandleBase {
 protected:
  // Takes ownership of module (null leaves the handle empty), deleting any
  // module held before.
  void Adopt(AudioModule* module) { module_.reset(module); }
};

// A handle of one module class: it holds only a Module, so that its owner
// reaches the operations beyond the forwarders through Get() without a cast.
template <class Module>
class ModuleHandleOf : public ModuleHandle {
 public:
  // The held module; null when the handle is empty.
  Module* Get() const { return static_cast<Module*>(module_.get()); }
  // Takes ownership of module (null leaves the handle empty), deleting any
  // module held before.
  void Adopt(Module* module) { ModuleHandle::Adopt(module); }
};

// The makers of the module classes: each makes `handle` hold a new,
// default-constructed Module and returns it, or leaves the handle empty and
// returns null when the allocation fails. The maker reports nothing else;
// the owner decides what an empty handle means.
template <class Module>
Module* MakeModuleHandle(ModuleHandleOf<Module>& handle) {
  handle.Adopt(new (std::nothrow) Module);
  return handle.Get();
}
