// What the module's tests share: getting the factory and objects through
// the exports, and an outer object to aggregate into.
#pragma once

#include <gtest/gtest.h>

#include <atomic>

#include "effectlib/kzorvosurr/module_exports.h"
#include "effectlib/kzorvosurr/tests/test_effect.h"

namespace com_test {

// The test effect's factory through DllGetClassObject, with a reference.
inline IClassFactory* Factory() {
  void* object = nullptr;
  EXPECT_EQ(DllGetClassObject(CLSID_TestEffect, IID_IClassFactory, &object), S_OK);
  return static_cast<IClassFactory*>(object);
}

// A plain test effect, asked for ISurroundEffect.
inline ISurroundEffect* NewEffect() {
  IClassFactory* factory = Factory();
  void* object = nullptr;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_ISurroundEffect, &object), S_OK);
  factory->Release();
  return static_cast<ISurroundEffect*>(object);
}

// A controlling object on the stack: it holds the inner unknown and hands
// every interface but IUnknown to it, as an aggregating object does.
class Outer final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown) {
      *object = static_cast<IUnknown*>(this);
      AddRef();
      return S_OK;
    }
    if (inner == nullptr) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    return inner->QueryInterface(iid, object);
  }
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }

  IUnknown* inner = nullptr;
  std::atomic<ULONG> references{1};
};

// Every test leaves the module unloadable; this checks it at the end.
class ModuleTest : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(DllCanUnloadNow(), S_OK); }
};

}  // namespace com_test
