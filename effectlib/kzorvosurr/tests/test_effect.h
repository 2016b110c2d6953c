// A served class of the effect object's shape for the module's tests: the
// host interface and the dual interface with their own dispatch operations,
// a lock initialised in FinalConstruct, and counters of its life.
#pragma once

#include <atomic>
#include <cstdint>

#include "effectlib/kzorvosurr/effect/surround_effect.h"
#include "effectlib/kzorvosurr/platform/critical_section.h"
#include "effectlib/kzorvosurr/type_library_dispatch.h"

// Served by the tests' class list in place of CLSID_OrvoSurrLib.
inline constexpr CLSID CLSID_TestEffect = {
    0x7764F59D, 0xDF12, 0x4FAF, {0x82, 0x71, 0x4C, 0x09, 0xE9, 0x93, 0x67, 0x8C}};

class TestEffect : public TypeLibraryDispatch<ISurroundEffect, IID_ISurroundEffect>,
                   public TypeLibraryDispatch<IOrvoSurrLib, IID_IOrvoSurrLib> {
 public:
  TestEffect() { ++constructed; }
  ~TestEffect() { ++destroyed; }

  HRESULT FinalConstruct() { return lock_.Initialize() ? S_OK : E_OUTOFMEMORY; }
  IUnknown* FindInterface(REFIID iid) {
    if (iid == IID_IUnknown || iid == IID_ISurroundEffect) {
      return static_cast<ISurroundEffect*>(this);
    }
    if (iid == IID_IDispatch || iid == IID_IOrvoSurrLib) return static_cast<IOrvoSurrLib*>(this);
    return nullptr;
  }

  // Each records which operation ran, so that tests can see the slot order.
  HRESULT Initialize(const WAVEFORMATEX*, const WAVEFORMATEX*, uint32_t value,
                     uint32_t) override {
    return Record(1, value);
  }
  HRESULT SetParameter(uint8_t, uint8_t, uint32_t* value) override {
    return Record(2, value != nullptr ? *value : 0);
  }
  HRESULT Process(ChannelArray, ChannelArray, uint32_t frames, uint32_t, ChannelArray) override {
    return Record(3, frames);
  }

  static inline std::atomic<int64_t> constructed{0};
  static inline std::atomic<int64_t> destroyed{0};
  int32_t lastOperation = 0;
  uint32_t lastValue = 0;

 private:
  HRESULT Record(int32_t operation, uint32_t value) {
    CriticalSectionGuard hold(lock_);
    lastOperation = operation;
    lastValue = value;
    return S_OK;
  }

  CriticalSection lock_;
};
