// The dispatch operations of an object of the effect's shape answered from
// the registered type library through the system's automation functions:
// IOrvoSurrLib's from its description, ISurroundEffect's with the library's
// failure, since the library does not describe that interface.
#include <gtest/gtest.h>

#include "effectlib/kzorvosurr/identifiers.h"
#include "effectlib/kzorvosurr/tests/com_test_support.h"
#include "effectlib/kzorvosurr/tests/system_registration.h"

namespace {

constexpr HRESULT kLibraryNotRegistered = static_cast<HRESULT>(0x8002801Du);

class SystemDispatch : public system_registration::Unregistered {
 protected:
  void SetUp() override {
    Unregistered::SetUp();
    effect = com_test::NewEffect();
    ASSERT_NE(effect, nullptr);
    void* object = nullptr;
    ASSERT_EQ(effect->QueryInterface(IID_IOrvoSurrLib, &object), S_OK);
    dual = static_cast<IOrvoSurrLib*>(object);
  }
  void TearDown() override {
    if (dual != nullptr) dual->Release();
    if (effect != nullptr) effect->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    Unregistered::TearDown();
  }

  ISurroundEffect* effect = nullptr;
  IOrvoSurrLib* dual = nullptr;
  OLECHAR name_[8] = OLESTR("Process");
  LPOLESTR names_[1] = {name_};
};

TEST_F(SystemDispatch, DualInterfaceIsDescribedOnceRegistered) {
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(dual->GetTypeInfo(0, 0x409, &info), kLibraryNotRegistered);
  EXPECT_EQ(info, nullptr);
  ASSERT_EQ(DllRegisterServer(), S_OK);

  UINT count = 0;
  EXPECT_EQ(dual->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(dual->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
  ASSERT_EQ(dual->GetTypeInfo(0, 0x409, &info), S_OK);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  EXPECT_TRUE(attributes->guid == IID_IOrvoSurrLib);
  EXPECT_EQ(attributes->typekind, TKIND_DISPATCH);
  EXPECT_NE(attributes->wTypeFlags & TYPEFLAG_FDUAL, 0);
  info->ReleaseTypeAttr(attributes);
  info->Release();

  DISPID id = 0;
  EXPECT_EQ(dual->GetIDsOfNames(IID_NULL, names_, 1, 0, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  for (DISPID member : {0, 1, -1}) {
    EXPECT_EQ(dual->Invoke(member, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND)
        << member;
  }
}

TEST_F(SystemDispatch, HostInterfaceFailsWithTheLibrarysCode) {
  UINT count = 0;
  EXPECT_EQ(effect->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(effect->GetTypeInfo(0, 0, &info), kLibraryNotRegistered);
  ASSERT_EQ(DllRegisterServer(), S_OK);
  EXPECT_EQ(effect->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
  EXPECT_EQ(effect->GetTypeInfo(0, 0, nullptr), E_POINTER);
  EXPECT_EQ(effect->GetTypeInfo(0, 0x409, &info), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(info, nullptr);
  DISPID id = 5;
  EXPECT_EQ(effect->GetIDsOfNames(IID_NULL, names_, 1, 0, &id), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(id, 5);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  EXPECT_EQ(effect->Invoke(0, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            TYPE_E_ELEMENTNOTFOUND);
}

}  // namespace
