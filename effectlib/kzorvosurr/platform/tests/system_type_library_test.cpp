// The type library of the Windows module through the system's automation
// functions. This program carries the module's resources, type library
// included, so it is registered in the module's place.
#include <gtest/gtest.h>

#include <string>

#include "effectlib/kzorvosurr/identifiers.h"
#include "effectlib/kzorvosurr/platform/module_path.h"
#include "effectlib/kzorvosurr/platform/registry.h"
#include "effectlib/kzorvosurr/platform/tests/system_registry_listing.h"
#include "effectlib/kzorvosurr/platform/type_library.h"
#include "effectlib/kzorvosurr/platform/wide_text.h"
#include "effectlib/kzorvosurr/type_library.h"

#include <oleauto.h>

namespace {

using Lines = std::vector<std::string>;
// The result expected from LoadRegisteredTypeInfo, which passes on the system's failure unchanged.
// The cast is needed because the literal is unsigned and HRESULT is signed.
constexpr HRESULT kLibraryNotRegistered = static_cast<HRESULT>(0x8002801Du);

// Takes over the string and frees it, so a BSTR may be passed here only once. Null is a valid BSTR
// for the empty string, and SysFreeString accepts it.
std::string Text(BSTR text) {
  std::string narrow = text == nullptr ? "" : Utf8FromWide(text);
  SysFreeString(text);
  return narrow;
}

// A description's name and documentation string.
std::pair<std::string, std::string> Documentation(ITypeInfo* info) {
  // MEMBERID_NIL asks about the type itself and not one of its members. The strings start as null,
  // so a failed call yields two empty texts; the check is an EXPECT because ASSERT cannot be used
  // in a function that returns a value.
  BSTR name = nullptr;
  BSTR documentation = nullptr;
  EXPECT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, &documentation, nullptr, nullptr), S_OK);
  return {Text(name), Text(documentation)};
}

// The registration lives in the system and outlasts the process, so it is removed on both sides of
// each test. SetUp relies on UnregisterTypeLibrary returning S_OK when there is nothing to remove.
class SystemTypeLibrary : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(UnregisterTypeLibrary(ModuleTypeLibrary()), S_OK); }
  void TearDown() override { EXPECT_EQ(UnregisterTypeLibrary(ModuleTypeLibrary()), S_OK); }
};

TEST_F(SystemTypeLibrary, IsNotFoundBeforeRegistration) {
  // A start value other than null, never dereferenced, so that the null afterwards proves the
  // function cleared the result on failure.
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(LoadRegisteredTypeInfo(ModuleTypeLibrary(), IID_IOrvoSurrLib, 0, &info),
            kLibraryNotRegistered);
  EXPECT_EQ(info, nullptr);
  EXPECT_EQ(LoadRegisteredTypeInfo(ModuleTypeLibrary(), IID_IOrvoSurrLib, 0, nullptr), E_POINTER);
}

TEST_F(SystemTypeLibrary, RegistersTheLibraryOfTheModulesResources) {
  const std::string path = ModulePath();
  ASSERT_EQ(RegisterTypeLibrary(ModuleTypeLibrary(), path), S_OK);
  const std::string lib = "HKCR\\TypeLib\\{BD6B0795-D14B-4DD2-814C-6E740BDDD177}";
  const std::string dual = "HKCR\\Interface\\{D317E1A1-13FB-4BF7-AC05-3E52E4319F87}";
  const std::string stub = " @ = {00020424-0000-0000-C000-000000000046}";
  // substr(5) cuts off "HKCR\", which the listing puts in front again.
  Lines listing = SystemRegistryListing(HKEY_CLASSES_ROOT, "HKCR", lib.substr(5));
  const Lines interfaceListing = SystemRegistryListing(HKEY_CLASSES_ROOT, "HKCR", dual.substr(5));
  // Each listing is sorted by itself, and the interface's lines follow the library's; the expected
  // lines keep that order.
  listing.insert(listing.end(), interfaceListing.begin(), interfaceListing.end());
  // FLAGS are the library's own, as the system reads them (TLIBATTR).
  ITypeLib* loaded = nullptr;
  // REGKIND_NONE loads the library from the file without registering it.
  ASSERT_EQ(LoadTypeLibEx(WideFromUtf8(path).c_str(), REGKIND_NONE, &loaded), S_OK);
  TLIBATTR* attributes = nullptr;
  ASSERT_EQ(loaded->GetLibAttr(&attributes), S_OK);
  const std::string flags = std::to_string(attributes->wLibFlags);
  loaded->ReleaseTLibAttr(attributes);
  loaded->Release();
  // Version 1.0, locale 0 and the platform make up the path 1.0\0\win64. HELPDIR is the folder
  // RegisterTypeLibrary derives from the module path: for C:\t\a.exe it would be C:\t.
  EXPECT_EQ(listing,
            (Lines{lib, lib + "\\1.0", lib + "\\1.0 @ = KzOrvoSurr 1.0 Type Library",
                   lib + "\\1.0\\0", lib + "\\1.0\\0\\win64", lib + "\\1.0\\0\\win64 @ = " + path,
                   lib + "\\1.0\\FLAGS", lib + "\\1.0\\FLAGS @ = " + flags, lib + "\\1.0\\HELPDIR",
                   lib + "\\1.0\\HELPDIR @ = " + path.substr(0, path.find_last_of('\\')),
                   dual, dual + " @ = IOrvoSurrLib", dual + "\\ProxyStubClsid",
                   dual + "\\ProxyStubClsid" + stub, dual + "\\ProxyStubClsid32",
                   dual + "\\ProxyStubClsid32" + stub, dual + "\\TypeLib",
                   dual + "\\TypeLib @ = {BD6B0795-D14B-4DD2-814C-6E740BDDD177}",
                   dual + "\\TypeLib Version = 1.0"}));

  ASSERT_EQ(UnregisterTypeLibrary(ModuleTypeLibrary()), S_OK);
  EXPECT_TRUE(SystemRegistryListing(HKEY_CLASSES_ROOT, "HKCR", lib.substr(5)).empty());
  // Registering the library also wrote the interface's key, so unregistering has to take that away
  // too.
  EXPECT_TRUE(SystemRegistryListing(HKEY_CLASSES_ROOT, "HKCR", dual.substr(5)).empty());
  // A second removal finds no version key and returns S_OK before the system's function is called.
  EXPECT_EQ(UnregisterTypeLibrary(ModuleTypeLibrary()), S_OK);
}

TEST_F(SystemTypeLibrary, DescribesTheDualInterfaceAndTheClass) {
  ASSERT_EQ(RegisterTypeLibrary(ModuleTypeLibrary(), ModulePath()), S_OK);
  ITypeInfo* info = nullptr;
  // The library is registered for the neutral locale alone; asked for 0x409, the system falls back
  // to it.
  ASSERT_EQ(LoadRegisteredTypeInfo(ModuleTypeLibrary(), IID_IOrvoSurrLib, 0x409, &info), S_OK);
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attributes), S_OK);
  EXPECT_TRUE(attributes->guid == IID_IOrvoSurrLib);
  // A dual interface is described as a dispatch interface by default; TYPEFLAG_FDUAL is what tells
  // it from a pure one.
  EXPECT_EQ(attributes->typekind, TKIND_DISPATCH);
  EXPECT_NE(attributes->wTypeFlags & TYPEFLAG_FDUAL, 0);
  EXPECT_NE(attributes->wTypeFlags & TYPEFLAG_FDISPATCHABLE, 0);
  // Attributes belong to the type info that handed them out and go back to it before its release;
  // the pointer is then free for the next type.
  info->ReleaseTypeAttr(attributes);
  EXPECT_EQ(Documentation(info),
            (std::pair<std::string, std::string>{"IOrvoSurrLib", "IOrvoSurrLib Interface"}));
  OLECHAR name[] = OLESTR("Process");
  LPOLESTR names[] = {name};
  MEMBERID id = 0;
  // The interface offers no member of this name to callers that bind by name.
  EXPECT_EQ(info->GetIDsOfNames(names, 1, &id), DISP_E_UNKNOWNNAME);

  ITypeLib* library = nullptr;
  UINT index = 0;
  // The library comes with a reference of its own, so `info` can be released while `library` stays
  // in use.
  ASSERT_EQ(info->GetContainingTypeLib(&library, &index), S_OK);
  info->Release();
  BSTR libraryName = nullptr;
  BSTR libraryText = nullptr;
  // Index -1 asks about the library itself; 0 and up would select one of its types.
  ASSERT_EQ(library->GetDocumentation(-1, &libraryName, &libraryText, nullptr, nullptr), S_OK);
  EXPECT_EQ(Text(libraryName), "KzOrvoSurrLib");
  EXPECT_EQ(Text(libraryText), "KzOrvoSurr 1.0 Type Library");
  TLIBATTR* libraryAttributes = nullptr;
  ASSERT_EQ(library->GetLibAttr(&libraryAttributes), S_OK);
  EXPECT_TRUE(libraryAttributes->guid == LIBID_KzOrvoSurrLib);
  EXPECT_EQ(libraryAttributes->wMajorVerNum, 1);
  EXPECT_EQ(libraryAttributes->wMinorVerNum, 0);
  EXPECT_EQ(libraryAttributes->syskind, SYS_WIN64);
  library->ReleaseTLibAttr(libraryAttributes);

  ITypeInfo* coclass = nullptr;
  ASSERT_EQ(library->GetTypeInfoOfGuid(CLSID_OrvoSurrLib, &coclass), S_OK);
  ASSERT_EQ(coclass->GetTypeAttr(&attributes), S_OK);
  EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
  EXPECT_EQ(attributes->cImplTypes, 1);
  coclass->ReleaseTypeAttr(attributes);
  EXPECT_EQ(Documentation(coclass),
            (std::pair<std::string, std::string>{"OrvoSurrLib", "OrvoSurrLib Class"}));
  INT implementationFlags = 0;
  EXPECT_EQ(coclass->GetImplTypeFlags(0, &implementationFlags), S_OK);
  // Equality, not a bit test: the interface is the default one and is marked neither as a source
  // nor as restricted.
  EXPECT_EQ(implementationFlags, IMPLTYPEFLAG_FDEFAULT);
  HREFTYPE reference = 0;
  // The class names its interface indirectly: index 0 gives a reference, which GetRefTypeInfo on
  // the same type info resolves to the description.
  ASSERT_EQ(coclass->GetRefTypeOfImplType(0, &reference), S_OK);
  ITypeInfo* implemented = nullptr;
  ASSERT_EQ(coclass->GetRefTypeInfo(reference, &implemented), S_OK);
  ASSERT_EQ(implemented->GetTypeAttr(&attributes), S_OK);
  EXPECT_TRUE(attributes->guid == IID_IOrvoSurrLib);
  implemented->ReleaseTypeAttr(attributes);
  implemented->Release();
  coclass->Release();
  // The library holds the class and the dual interface, and nothing else.
  EXPECT_EQ(library->GetTypeInfoCount(), 2u);
  library->Release();
}

// The host's interface is not in the library: the library's own code.
TEST_F(SystemTypeLibrary, DoesNotDescribeTheHostInterface) {
  ASSERT_EQ(RegisterTypeLibrary(ModuleTypeLibrary(), ModulePath()), S_OK);
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  // The library is found and loaded this time, and the lookup of the interface in it fails, hence
  // a different code from that of a missing registration.
  EXPECT_EQ(LoadRegisteredTypeInfo(ModuleTypeLibrary(), IID_ISurroundEffect, 0, &info),
            TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(info, nullptr);
}

TEST_F(SystemTypeLibrary, RefusesAFileWithoutOne) {
  // The system picks the code for a file it cannot load, so any failure will do; the empty path is
  // refused by RegisterTypeLibrary itself, with a fixed code.
  EXPECT_TRUE(FAILED(RegisterTypeLibrary(ModuleTypeLibrary(), "Z:\\no such folder\\none.dll")));
  EXPECT_EQ(RegisterTypeLibrary(ModuleTypeLibrary(), ""), E_INVALIDARG);
  // A failed attempt must not leave a partial registration behind.
  EXPECT_FALSE(RegistryKeyExists(RegistryRoot::ClassesRoot,
                                 "TypeLib\\{BD6B0795-D14B-4DD2-814C-6E740BDDD177}"));
}

}  // namespace
