/*
 * Exercises the type library calls on a small library of two interfaces. One group of tests loads
 * a description through a holder that releases it, then checks its attributes, its refusals, its
 * reference count and its virtual table. The other group registers and unregisters the library and
 * compares the whole listing of the in-process registry, so a surplus key fails as surely as a
 * lacking one. Those comparisons need a registry that holds nothing at the start of the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effectlib/kzorvosurr/platform/in_process_registry.h"
#include "effectlib/kzorvosurr/platform/tests/empty_registry.h"
#include "effectlib/kzorvosurr/platform/registry.h"
#include "effectlib/kzorvosurr/platform/tests/vtable_slot.h"
#include "effectlib/kzorvosurr/platform/type_library.h"

namespace {

using Lines = std::vector<std::string>;

constexpr GUID kLibId = {0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};
// The last eight bytes print in two groups, two bytes and then six, so {1, 2, 3, 4, 5, 6, 7, 8}
// reads 0102-030405060708 in the expected keys.
constexpr IID kFirst = {0xAAAAAAAA, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr IID kSecond = {0xBBBBBBBB, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
// Left out of kInterfaces on purpose, for the lookup that finds nothing.
constexpr IID kUndescribed = {0xCCCCCCCC, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr TypeLibraryInterface kInterfaces[] = {{&kFirst, "IFirst"}, {&kSecond, "ISecond"}};
// Minor version 10 tells hexadecimal from decimal: the keys must read 2.a, while the help string
// is free text and keeps its 2.10.
constexpr TypeLibraryDescription kLibrary = {&kLibId, 2, 10, "Test 2.10 Library", kInterfaces};

// A description loaded from the library, released at the end of the scope.
class Loaded {
 public:
  explicit Loaded(REFIID iid) : hr(LoadRegisteredTypeInfo(kLibrary, iid, 0x409, &info)) {}
  ~Loaded() {
    if (info != nullptr) info->Release();
  }
  // Set before the load, to see that a failed load clears it.
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  // Must stay declared after info. Members are initialized in declaration order, so info gets its
  // marker first and the load in hr's initializer then overwrites it; the other way round, the
  // marker would replace the loaded pointer.
  HRESULT hr;
};

TEST(TypeLibraryStandIn, DescribesOnlyTheLibrarysInterfaces) {
  Loaded undescribed(kUndescribed);
  EXPECT_EQ(undescribed.hr, TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(undescribed.info, nullptr);
  // kFirst is in the library, so the error can come only from the null output.
  EXPECT_EQ(LoadRegisteredTypeInfo(kLibrary, kFirst, 0, nullptr), E_POINTER);
  for (const IID* iid : {&kFirst, &kSecond}) {
    Loaded loaded(*iid);
    ASSERT_EQ(loaded.hr, S_OK);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(loaded.info->GetTypeAttr(&attributes), S_OK);
    EXPECT_TRUE(attributes->guid == *iid);
    EXPECT_EQ(attributes->typekind, TKIND_DISPATCH);
    // The counts cover the interface's own members, not those it inherits from IDispatch.
    EXPECT_EQ(attributes->cFuncs, 0);
    EXPECT_EQ(attributes->cVars, 0);
    EXPECT_NE(attributes->wTypeFlags & TYPEFLAG_FDUAL, 0);
    EXPECT_NE(attributes->wTypeFlags & TYPEFLAG_FDISPATCHABLE, 0);
    // The record was allocated by GetTypeAttr and has to go back through the same object, before
    // Loaded releases it.
    loaded.info->ReleaseTypeAttr(attributes);
  }
}

TEST(TypeLibraryStandIn, KnowsNoNameAndNoMember) {
  Loaded loaded(kFirst);
  ASSERT_EQ(loaded.hr, S_OK);
  // Writable arrays, because LPOLESTR points to non-const characters and a literal does not
  // convert to it.
  OLECHAR first[] = OLESTR("Initialize");
  OLECHAR second[] = OLESTR("QueryInterface");
  LPOLESTR names[] = {first, second};
  // Neither entry starts as MEMBERID_NIL, so finding it in both shows that the failing call filled
  // the whole array.
  MEMBERID ids[2] = {7, 7};
  EXPECT_EQ(loaded.info->GetIDsOfNames(names, 2, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], MEMBERID_NIL);
  EXPECT_EQ(ids[1], MEMBERID_NIL);
  EXPECT_EQ(loaded.info->GetIDsOfNames(nullptr, 1, ids), E_INVALIDARG);
  EXPECT_EQ(loaded.info->GetIDsOfNames(names, 1, nullptr), E_INVALIDARG);
  EXPECT_EQ(loaded.info->GetIDsOfNames(names, 0, ids), E_INVALIDARG);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  for (MEMBERID member : {0, 1, -1, 0x60000000}) {
    EXPECT_EQ(loaded.info->Invoke(nullptr, member, 1, &none, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
  }
  // The non-null marker is never dereferenced; it shows that the failed call nulls its output. The
  // variable and library pointers below work the same way, and count starts at 9 for the same
  // reason.
  FUNCDESC* function = reinterpret_cast<FUNCDESC*>(1);
  EXPECT_EQ(loaded.info->GetFuncDesc(0, &function), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(function, nullptr);
  VARDESC* variable = reinterpret_cast<VARDESC*>(1);
  EXPECT_EQ(loaded.info->GetVarDesc(0, &variable), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(variable, nullptr);
  UINT count = 9;
  EXPECT_EQ(loaded.info->GetNames(0, nullptr, 0, &count), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(count, 0u);
  ITypeLib* library = reinterpret_cast<ITypeLib*>(1);
  EXPECT_EQ(loaded.info->GetContainingTypeLib(&library, nullptr), E_NOTIMPL);
  EXPECT_EQ(library, nullptr);
}

TEST(TypeLibraryStandIn, CountsReferencesAndAnswersItsInterfaces) {
  Loaded loaded(kFirst);
  ASSERT_EQ(loaded.hr, S_OK);
  void* object = nullptr;
  ASSERT_EQ(loaded.info->QueryInterface(IID_ITypeInfo, &object), S_OK);
  EXPECT_EQ(object, loaded.info);
  ASSERT_EQ(loaded.info->QueryInterface(IID_IUnknown, &object), S_OK);
  EXPECT_EQ(object, loaded.info);
  // The object describes a dispatch interface but is not one itself, so it refuses IDispatch and
  // nulls the output.
  EXPECT_EQ(loaded.info->QueryInterface(IID_IDispatch, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(loaded.info->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
  // The load gave one reference and the two successful queries one each, making three; the refused
  // queries added none. The calls below therefore go 2, 3, 2, 1, and the last reference is left
  // for Loaded to release.
  EXPECT_EQ(loaded.info->Release(), 2u);
  EXPECT_EQ(loaded.info->AddRef(), 3u);
  EXPECT_EQ(loaded.info->Release(), 2u);
  EXPECT_EQ(loaded.info->Release(), 1u);
}

// The binary standard's slots: IUnknown 0-2, GetTypeAttr 3, GetIDsOfNames 10,
// Invoke 11, ReleaseTypeAttr 19.
TEST(TypeLibraryStandIn, AnswersThroughTheStandardSlots) {
  Loaded loaded(kFirst);
  ASSERT_EQ(loaded.hr, S_OK);
  // Slots 1 and 2 are AddRef and Release, taking the count from 1 to 2 and back. The extra
  // parentheses keep the commas between template arguments from splitting the macro's argument.
  EXPECT_EQ((vtable_slot::Call<ULONG>(loaded.info, 1)), 2u);
  EXPECT_EQ((vtable_slot::Call<ULONG>(loaded.info, 2)), 1u);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ((vtable_slot::Call<HRESULT, TYPEATTR**>(loaded.info, 3, &attributes)), S_OK);
  EXPECT_TRUE(attributes->guid == kFirst);
  vtable_slot::Call<void, TYPEATTR*>(loaded.info, 19, attributes);
  OLECHAR name[] = OLESTR("X");
  LPOLESTR names[] = {name};
  MEMBERID id = 0;
  EXPECT_EQ((vtable_slot::Call<HRESULT, LPOLESTR*, UINT, MEMBERID*>(loaded.info, 10, names, 1u, &id)),
            DISP_E_UNKNOWNNAME);
  // The null DISPPARAMS is accepted because Invoke answers without looking at its arguments.
  EXPECT_EQ((vtable_slot::Call<HRESULT, PVOID, MEMBERID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                               UINT*>(loaded.info, 11, nullptr, 0, WORD{1}, nullptr, nullptr,
                                      nullptr, nullptr)),
            DISP_E_MEMBERNOTFOUND);
}

using TypeLibraryRegistration = EmptyRegistry;

TEST_F(TypeLibraryRegistration, WritesTheLibraryAndItsInterfaces) {
  ASSERT_EQ(RegisterTypeLibrary(kLibrary, "/usr/lib/test/libtest.so"), S_OK);
  const std::string lib = "HKCR\\TypeLib\\{11111111-2222-3333-4444-555555555555}";
  const std::string first = "HKCR\\Interface\\{AAAAAAAA-0001-0002-0102-030405060708}";
  const std::string second = "HKCR\\Interface\\{BBBBBBBB-0001-0002-0102-030405060708}";
  const std::string stub = " @ = {00020424-0000-0000-C000-000000000046}";
  const std::string libid = " @ = {11111111-2222-3333-4444-555555555555}";
  // Each key is followed by its values, with @ for the default one. Keys such as HKCR\TypeLib, the
  // library's own and 2.a\0 have no value, as they exist only as parents of the keys written. The
  // help directory is the module path cut before its last separator.
  EXPECT_EQ(InProcessRegistryListing(),
            (Lines{"HKCR\\Interface",
                   first, first + " @ = IFirst",
                   first + "\\ProxyStubClsid", first + "\\ProxyStubClsid" + stub,
                   first + "\\ProxyStubClsid32", first + "\\ProxyStubClsid32" + stub,
                   first + "\\TypeLib", first + "\\TypeLib" + libid,
                   first + "\\TypeLib Version = 2.a",
                   second, second + " @ = ISecond",
                   second + "\\ProxyStubClsid", second + "\\ProxyStubClsid" + stub,
                   second + "\\ProxyStubClsid32", second + "\\ProxyStubClsid32" + stub,
                   second + "\\TypeLib", second + "\\TypeLib" + libid,
                   second + "\\TypeLib Version = 2.a",
                   "HKCR\\TypeLib", lib,
                   lib + "\\2.a", lib + "\\2.a @ = Test 2.10 Library",
                   lib + "\\2.a\\0", lib + "\\2.a\\0\\win64",
                   lib + "\\2.a\\0\\win64 @ = /usr/lib/test/libtest.so",
                   lib + "\\2.a\\FLAGS", lib + "\\2.a\\FLAGS @ = 0",
                   lib + "\\2.a\\HELPDIR", lib + "\\2.a\\HELPDIR @ = /usr/lib/test"}));
}

TEST_F(TypeLibraryRegistration, UnregistersOnlyItsOwnVersion) {
  // A neighbour that the library did not write, to show that removal takes single interface keys
  // and not the branch above them.
  ASSERT_EQ(RegistryCreateKey(RegistryRoot::ClassesRoot, "Interface\\{Other}"), S_OK);
  ASSERT_EQ(RegisterTypeLibrary(kLibrary, "/m.so"), S_OK);
  ASSERT_EQ(UnregisterTypeLibrary(kLibrary), S_OK);
  EXPECT_EQ(InProcessRegistryListing(),
            (Lines{"HKCR\\Interface", "HKCR\\Interface\\{Other}", "HKCR\\TypeLib"}));

  // In the second round another version shares the library's key, which must then survive the
  // removal of 2.a.
  const std::string otherVersion = "TypeLib\\{11111111-2222-3333-4444-555555555555}\\1.0";
  ASSERT_EQ(RegistryCreateKey(RegistryRoot::ClassesRoot, otherVersion), S_OK);
  ASSERT_EQ(RegisterTypeLibrary(kLibrary, "/m.so"), S_OK);
  ASSERT_EQ(UnregisterTypeLibrary(kLibrary), S_OK);
  EXPECT_TRUE(RegistryKeyExists(RegistryRoot::ClassesRoot, otherVersion));
  // The first 46 characters are the library's key: 8 for "TypeLib\" and 38 for the GUID with its
  // braces.
  EXPECT_FALSE(RegistryKeyExists(RegistryRoot::ClassesRoot, otherVersion.substr(0, 46) + "\\2.a"));
  // Removing what is already gone counts as success.
  EXPECT_EQ(UnregisterTypeLibrary(kLibrary), S_OK);
}

}  // namespace
