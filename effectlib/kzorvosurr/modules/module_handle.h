// Owning holders of one optional module. A handle forwards eight operations
// to the module it holds and answers a neutral value when it holds nothing,
// so that a module whose allocation failed needs no test before each call.
#pragma once

#include <cstdint>
#include <memory>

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

  // The held module, for owners that reach operations beyond the forwarders;
  // they cast it to the type their maker built. Null when empty.
  AudioModule* Get() const { return module_.get(); }

 protected:
  std::unique_ptr<AudioModule> module_;
};

class ModuleHandle : public ModuleHandleBase {
 public:
  ModuleHandle() = default;

  // Takes ownership of module (null leaves the handle empty), deleting any
  // module held before.
  void Adopt(AudioModule* module);
};
