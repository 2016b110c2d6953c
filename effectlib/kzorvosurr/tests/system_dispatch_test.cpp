// The dispatch operations of an object of the effect's shape before the
// module is registered: the system finds no library, and both interfaces
// fail with its code (dispatch_test.cpp has them with the registered one).
#include <gtest/gtest.h>

#include "effectlib/kzorvosurr/identifiers.h"
#include "effectlib/kzorvosurr/tests/com_test_support.h"
#include "effectlib/kzorvosurr/tests/dispatch_expectations.h"
#include "effectlib/kzorvosurr/tests/system_registration.h"

namespace {

constexpr HRESULT kLibraryNotRegistered = static_cast<HRESULT>(0x8002801Du);

using UnregisteredDispatch = system_registration::Unregistered;

TEST_F(UnregisteredDispatch, FailsWithTheSystemsCode) {
  ISurroundEffect* effect = com_test::NewEffect();
  ASSERT_NE(effect, nullptr);
  void* object = nullptr;
  ASSERT_EQ(effect->QueryInterface(IID_IOrvoSurrLib, &object), S_OK);
  auto* dual = static_cast<IOrvoSurrLib*>(object);
  OLECHAR name[] = OLESTR("Process");
  LPOLESTR names[] = {name};
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  // The same four operations on both interfaces.
  auto expectNoLibrary = [&](auto* operations) {
    UINT count = 0;
    EXPECT_EQ(operations->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(operations->GetTypeInfo(0, 0x409, &info), kLibraryNotRegistered);
    EXPECT_EQ(info, nullptr);
    info = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(operations->GetTypeInfo(1, 0x409, &info), DISP_E_BADINDEX);
    EXPECT_EQ(info, nullptr);
    DISPID id = 0;
    EXPECT_EQ(operations->GetIDsOfNames(IID_NULL, names, 1, 0, &id), kLibraryNotRegistered);
    EXPECT_EQ(operations->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr,
                                 nullptr),
              kLibraryNotRegistered);
  };
  expectNoLibrary(dual);
  expectNoLibrary(effect);
  // The interface identifier is refused before the library is looked for.
  dispatch_expectations::ExpectOnlyTheNullInterfaceId(dual);
  dispatch_expectations::ExpectOnlyTheNullInterfaceId(effect);
  dual->Release();
  effect->Release();
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

}  // namespace
