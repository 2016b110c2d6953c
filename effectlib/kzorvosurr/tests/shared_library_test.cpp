/*
 * Loads the built module with dlopen and reaches it only through dlsym, which tests the export
 * table rather than code linked into the program. The test looks up all four entry points before
 * calling any, and checks that an internal function cannot be found.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "effectlib/kzorvosurr/identifiers.h"
#include "effectlib/kzorvosurr/platform/com_interfaces.h"

namespace {

// The built module, loaded as a host loads it.
class SharedLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    module = dlopen(KZORVOSURR_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp fails, so the handle can be null here.
    if (module != nullptr) dlclose(module);
  }
  template <class Function>
  Function* Find(const char* name) {
    return reinterpret_cast<Function*>(dlsym(module, name));
  }

  void* module = nullptr;
};

TEST_F(SharedLibrary, ExportsTheFourEntryPointsUndecorated) {
  auto* canUnload = Find<HRESULT()>("DllCanUnloadNow");
  auto* getClassObject = Find<HRESULT(REFCLSID, REFIID, void**)>("DllGetClassObject");
  auto* registerServer = Find<HRESULT()>("DllRegisterServer");
  auto* unregisterServer = Find<HRESULT()>("DllUnregisterServer");
  ASSERT_NE(canUnload, nullptr);
  ASSERT_NE(getClassObject, nullptr);
  ASSERT_NE(registerServer, nullptr);
  ASSERT_NE(unregisterServer, nullptr);
  EXPECT_EQ(Find<void>("ModuleLockCount"), nullptr);
  // The same function under its mangled C++ name: 15 is the length of the identifier and v means
  // no parameters.
  EXPECT_EQ(Find<void>("_Z15ModuleLockCountv"), nullptr);

  EXPECT_EQ(canUnload(), S_OK);
  // Starts non-null, so the null check below proves that the failed call cleared it.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(getClassObject(IID_IUnknown, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(getClassObject(CLSID_OrvoSurrLib, IID_IClassFactory, nullptr), E_POINTER);
  EXPECT_EQ(registerServer(), S_OK);
  EXPECT_EQ(unregisterServer(), S_OK);
}

}  // namespace
