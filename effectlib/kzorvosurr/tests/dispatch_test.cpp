/*
 * Checks what a freshly made effect object answers to type information and dispatch calls, through
 * its host interface, its dual interface and plain IDispatch. The fixture registers the module,
 * makes the object and queries the other two pointers from it, and each test then works on those
 * three references. The first three tests call the methods by name; the last makes the same kinds
 * of calls by vtable slot number, so a changed order of declarations shows there even when every
 * named call still passes.
 */
#include <gtest/gtest.h>

#include "effectlib/kzorvosurr/identifiers.h"
#include "effectlib/kzorvosurr/platform/tests/vtable_slot.h"
#include "effectlib/kzorvosurr/tests/com_test_support.h"

namespace {

// The object's two sets of dispatch operations: IOrvoSurrLib's (also
// reached as IDispatch) and ISurroundEffect's own. They load the registered
// type library, so every test registers the module first: the in-process
// registry and stand-in in module_tests, the system's registry and library in
// the Windows module_system_tests.
class Dispatch : public com_test::ModuleTest {
 protected:
  // Each ASSERT ends the setup at its first failure, which skips the test's body and leaves the
  // pointers not yet fetched null, as TearDown expects.
  void SetUp() override {
    ASSERT_EQ(DllRegisterServer(), S_OK);
    effect = com_test::NewEffect();
    ASSERT_NE(effect, nullptr);
    void* object = nullptr;
    ASSERT_EQ(effect->QueryInterface(IID_IOrvoSurrLib, &object), S_OK);
    dual = static_cast<IOrvoSurrLib*>(object);
    ASSERT_EQ(effect->QueryInterface(IID_IDispatch, &object), S_OK);
    dispatch = static_cast<IDispatch*>(object);
  }
  // Runs after a failed SetUp too, hence the null checks. Each pointer owns one reference: effect
  // from its creation, dual and dispatch from their QueryInterface calls. All are dropped before
  // the module is unregistered.
  void TearDown() override {
    for (IUnknown* held : {static_cast<IUnknown*>(dispatch), static_cast<IUnknown*>(dual),
                           static_cast<IUnknown*>(effect)}) {
      if (held != nullptr) held->Release();
    }
    EXPECT_EQ(DllUnregisterServer(), S_OK);
    ModuleTest::TearDown();
  }

  ISurroundEffect* effect = nullptr;
  IOrvoSurrLib* dual = nullptr;
  IDispatch* dispatch = nullptr;
  // Seven letters and the terminator. The array is writable because GetIDsOfNames takes pointers
  // to non-const characters. Process is a method of ISurroundEffect, so a lookup through the dual
  // interface must not find it.
  OLECHAR name_[8] = OLESTR("Process");
  LPOLESTR names_[1] = {name_};
};

TEST_F(Dispatch, CountsOneDescriptionOnBothInterfaces) {
  UINT count = 0;
  EXPECT_EQ(effect->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  // Cleared so that the second call has to write the 1 itself.
  count = 0;
  EXPECT_EQ(dual->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(effect->GetTypeInfoCount(nullptr), E_POINTER);
  EXPECT_EQ(dispatch->GetTypeInfoCount(nullptr), E_POINTER);
}

TEST_F(Dispatch, DualInterfaceGetsItsDescription) {
  // The object has two sets of dispatch operations, and QueryInterface for IDispatch must hand out
  // the dual interface's, not the host interface's.
  EXPECT_EQ(dispatch, static_cast<IDispatch*>(dual));
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(dual->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
  EXPECT_EQ(dual->GetTypeInfo(1, 0, nullptr), DISP_E_BADINDEX);
  EXPECT_EQ(dual->GetTypeInfo(0, 0, nullptr), E_POINTER);
  ASSERT_EQ(dual->GetTypeInfo(0, 0x409, &info), S_OK);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  EXPECT_TRUE(attributes->guid == IID_IOrvoSurrLib);
  EXPECT_EQ(attributes->typekind, TKIND_DISPATCH);
  EXPECT_NE(attributes->wTypeFlags & TYPEFLAG_FDUAL, 0);
  // The attributes belong to the type info that returned them, so they go back before its
  // reference is released.
  info->ReleaseTypeAttr(attributes);
  info->Release();

  // Starts at 0, so the DISPID_UNKNOWN expected below must have been written by the failing
  // lookup.
  DISPID id = 0;
  EXPECT_EQ(dual->GetIDsOfNames(IID_NULL, names_, 1, 0, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);
  // A valid but empty argument block, so the failure below cannot come from a missing one.
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  EXPECT_EQ(dual->Invoke(0, IID_NULL, 0, 1, &none, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
}

// The library does not describe ISurroundEffect: everything past the count
// fails with the library's code, whatever the arguments.
TEST_F(Dispatch, HostInterfaceFindsNoDescription) {
  // Starts non-null, so the null expected after these calls must have been stored by one of them.
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(effect->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
  EXPECT_EQ(effect->GetTypeInfo(0, 0, nullptr), E_POINTER);
  EXPECT_EQ(effect->GetTypeInfo(0, 0, &info), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(info, nullptr);
  // Still 5 afterwards: the lookup fails before it touches the result, whereas the dual
  // interface's stores DISPID_UNKNOWN.
  DISPID id = 5;
  EXPECT_EQ(effect->GetIDsOfNames(IID_NULL, names_, 1, 0, &id), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(id, 5);
  EXPECT_EQ(effect->GetIDsOfNames(IID_NULL, nullptr, 0, 0, nullptr), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(effect->Invoke(0, IID_NULL, 0, 1, nullptr, nullptr, nullptr, nullptr),
            TYPE_E_ELEMENTNOTFOUND);
}

// ISurroundEffect's slots: IUnknown 0-2, Initialize 3, SetParameter 4,
// Process 5, then GetTypeInfoCount 6, GetTypeInfo 7, GetIDsOfNames 8 and
// Invoke 9. IDispatch's, on the dual interface: 3 to 6.
TEST_F(Dispatch, SlotsFollowTheDeclaredOrder) {
  // The cast holds only while NewEffect makes a TestEffect. Its record tells which method a slot
  // reached, 1, 2 or 3 for Initialize, SetParameter and Process, and one argument: 11 and 33 are
  // third arguments, 22 is read through the pointer. A swapped slot or shifted argument changes
  // the record.
  auto* object = static_cast<TestEffect*>(effect);
  EXPECT_EQ((vtable_slot::Call<HRESULT, const WAVEFORMATEX*, const WAVEFORMATEX*, uint32_t, uint32_t>(
                effect, 3, nullptr, nullptr, 11u, 0u)),
            S_OK);
  EXPECT_EQ(object->lastOperation, 1);
  EXPECT_EQ(object->lastValue, 11u);
  uint32_t value = 22;
  EXPECT_EQ((vtable_slot::Call<HRESULT, uint8_t, uint8_t, uint32_t*>(effect, 4, uint8_t{5},
                                                                      uint8_t{4}, &value)),
            S_OK);
  EXPECT_EQ(object->lastOperation, 2);
  EXPECT_EQ(object->lastValue, 22u);
  EXPECT_EQ((vtable_slot::Call<HRESULT, ChannelArray, ChannelArray, uint32_t, uint32_t, ChannelArray>(
                effect, 5, nullptr, nullptr, 33u, 0u, nullptr)),
            S_OK);
  EXPECT_EQ(object->lastOperation, 3);
  EXPECT_EQ(object->lastValue, 33u);

  UINT count = 0;
  EXPECT_EQ((vtable_slot::Call<HRESULT, UINT*>(effect, 6, &count)), S_OK);
  EXPECT_EQ(count, 1u);
  ITypeInfo* info = nullptr;
  EXPECT_EQ((vtable_slot::Call<HRESULT, UINT, LCID, ITypeInfo**>(effect, 7, 0u, LCID{0}, &info)),
            TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ((vtable_slot::Call<HRESULT, UINT, LCID, ITypeInfo**>(effect, 7, 2u, LCID{0}, &info)),
            DISP_E_BADINDEX);
  DISPID id = 0;
  // The method's REFIID parameter is a reference, which is passed as an address, so the slot's
  // signature spells it as const IID*.
  EXPECT_EQ((vtable_slot::Call<HRESULT, const IID*, LPOLESTR*, UINT, LCID, DISPID*>(
                effect, 8, &IID_NULL, names_, 1u, LCID{0}, &id)),
            TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ((vtable_slot::Call<HRESULT, DISPID, const IID*, LCID, WORD, DISPPARAMS*, VARIANT*,
                               EXCEPINFO*, UINT*>(effect, 9, DISPID{0}, &IID_NULL, LCID{0}, WORD{1},
                                                  nullptr, nullptr, nullptr, nullptr)),
            TYPE_E_ELEMENTNOTFOUND);

  // The same four operations sit three slots lower here, 3 to 6 instead of 6 to 9, because no
  // audio methods stand between them and IUnknown's.
  count = 0;
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  EXPECT_EQ((vtable_slot::Call<HRESULT, UINT*>(dual, 3, &count)), S_OK);
  EXPECT_EQ(count, 1u);
  ASSERT_EQ((vtable_slot::Call<HRESULT, UINT, LCID, ITypeInfo**>(dual, 4, 0u, LCID{0}, &info)), S_OK);
  info->Release();
  EXPECT_EQ((vtable_slot::Call<HRESULT, const IID*, LPOLESTR*, UINT, LCID, DISPID*>(
                dual, 5, &IID_NULL, names_, 1u, LCID{0}, &id)),
            DISP_E_UNKNOWNNAME);
  EXPECT_EQ((vtable_slot::Call<HRESULT, DISPID, const IID*, LCID, WORD, DISPPARAMS*, VARIANT*,
                               EXCEPINFO*, UINT*>(dual, 6, DISPID{0}, &IID_NULL, LCID{0}, WORD{1},
                                                  &none, nullptr, nullptr, nullptr)),
            DISP_E_MEMBERNOTFOUND);
}

}  // namespace
