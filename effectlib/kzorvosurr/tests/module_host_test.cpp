// The Windows module as a host loads it: through COM, by class identifier
// and by ProgID, and by LoadLibrary and DllGetClassObject, and the effect
// object it makes, which renders the Linux build's output of the rendering
// cases and answers the dispatch operations from the registered type
// library. The module lies beside this program and is registered (regsvr32)
// before these tests run. This program links nothing of the module's code.
#include <gtest/gtest.h>

#include <string>

#include "effectlib/kzorvosurr/effect/surround_effect.h"
#include "effectlib/kzorvosurr/platform/tests/other_locale.h"
#include "effectlib/kzorvosurr/tests/dispatch_expectations.h"
#include "effectlib/kzorvosurr/tests/host_render_check.h"

#include <oleauto.h>

namespace {

constexpr const wchar_t* kModuleName = L"KzOrvoSurr.dll";

std::wstring ModuleFileName(HMODULE module) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  return std::wstring(path, length);
}

// The module's file: beside this program.
std::wstring ModuleBesideThisProgram() {
  std::wstring path = ModuleFileName(nullptr);
  return path.substr(0, path.find_last_of(L'\\') + 1) + kModuleName;
}

std::wstring RegisteredServer() {
  wchar_t path[MAX_PATH];
  DWORD bytes = sizeof path;
  const LSTATUS status = RegGetValueW(
      HKEY_CLASSES_ROOT, L"CLSID\\{E30F8DCF-7BA2-49C7-B950-E1EFA541D953}\\InprocServer32",
      nullptr, RRF_RT_REG_SZ, nullptr, path, &bytes);
  EXPECT_EQ(status, ERROR_SUCCESS);
  return status == ERROR_SUCCESS ? std::wstring(path) : std::wstring();
}

template <class Function>
Function* Export(HMODULE module, const char* name) {
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

std::wstring Text(BSTR text) {
  std::wstring copy = text == nullptr ? L"" : text;
  SysFreeString(text);
  return copy;
}

// A free-threaded apartment, as the class's threading model asks.
class Host : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(Host, ProgIdsNameTheClass) {
  CLSID clsid = GUID_NULL;
  ASSERT_EQ(CLSIDFromProgID(L"KzOrvoSurr.OrvoSurrLib", &clsid), S_OK);
  EXPECT_TRUE(clsid == CLSID_OrvoSurrLib);
  clsid = GUID_NULL;
  ASSERT_EQ(CLSIDFromProgID(L"KzOrvoSurr.OrvoSurrLib.1", &clsid), S_OK);
  EXPECT_TRUE(clsid == CLSID_OrvoSurrLib);
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_OrvoSurrLib, &progId), S_OK);
  EXPECT_EQ(std::wstring(progId), L"KzOrvoSurr.OrvoSurrLib.1");
  CoTaskMemFree(progId);
}

// The Windows module renders the Linux build's fixture bit for bit: the
// code is the same, built with the same floating-point rules, and the one
// value a C runtime could round differently (the sine and cosine of the
// real-spectrum twiddles) is rounded once from double precision.
constexpr double kRenderTolerance = 0.0;

// A new effect object made by COM, asked for ISurroundEffect.
ISurroundEffect* CreateThroughCom(REFCLSID clsid) {
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_ISurroundEffect, &object),
            S_OK);
  return static_cast<ISurroundEffect*>(object);
}

// COM finds the registered server, loads it and makes the effect object,
// which answers its interfaces.
TEST_F(Host, ComLoadsTheRegisteredModuleAndMakesTheEffect) {
  EXPECT_EQ(RegisteredServer(), ModuleBesideThisProgram());
  ASSERT_EQ(GetModuleHandleW(kModuleName), nullptr);
  CLSID clsid = GUID_NULL;
  ASSERT_EQ(CLSIDFromProgID(L"KzOrvoSurr.OrvoSurrLib", &clsid), S_OK);
  void* object = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), S_OK);
  auto* unknown = static_cast<IUnknown*>(object);
  const HMODULE loaded = GetModuleHandleW(kModuleName);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(ModuleFileName(loaded), ModuleBesideThisProgram());

  for (const IID* iid : {&IID_ISurroundEffect, &IID_IOrvoSurrLib, &IID_IDispatch}) {
    void* face = nullptr;
    ASSERT_EQ(unknown->QueryInterface(*iid, &face), S_OK);
    void* identity = nullptr;
    ASSERT_EQ(static_cast<IUnknown*>(face)->QueryInterface(IID_IUnknown, &identity), S_OK);
    EXPECT_EQ(identity, object);
    static_cast<IUnknown*>(identity)->Release();
    static_cast<IUnknown*>(face)->Release();
  }
  EXPECT_EQ(unknown->Release(), 0u);

  object = nullptr;
  ASSERT_EQ(CoGetClassObject(CLSID_OrvoSurrLib, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, &object),
            S_OK);
  static_cast<IUnknown*>(object)->Release();
  // A class nobody registered never reaches the module.
  EXPECT_EQ(CoCreateInstance(IID_ISurroundEffect, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             &object),
            REGDB_E_CLASSNOTREG);
}

// Objects COM makes by class identifier and by the ProgID's class render
// every case as the Linux build does, bit for bit.
TEST_F(Host, ComObjectsRenderTheLinuxBuildsOutput) {
  CLSID byProgId = GUID_NULL;
  ASSERT_EQ(CLSIDFromProgID(L"KzOrvoSurr.OrvoSurrLib", &byProgId), S_OK);
  {
    SCOPED_TRACE("CoCreateInstance(CLSID_OrvoSurrLib)");
    host_render::ExpectRendersTheFixture([] { return CreateThroughCom(CLSID_OrvoSurrLib); },
                                         kRenderTolerance);
  }
  {
    SCOPED_TRACE("CoCreateInstance(CLSIDFromProgID(\"KzOrvoSurr.OrvoSurrLib\"))");
    host_render::ExpectRendersTheFixture([&] { return CreateThroughCom(byProgId); },
                                         kRenderTolerance);
  }
}

// The effect object's dispatch operations, through the library regsvr32
// registered: the dual interface's description with its help string, and
// the failures of the host interface's.
TEST_F(Host, EffectDispatchesThroughTheRegisteredLibrary) {
  ISurroundEffect* effect = CreateThroughCom(CLSID_OrvoSurrLib);
  ASSERT_NE(effect, nullptr);
  void* object = nullptr;
  ASSERT_EQ(effect->QueryInterface(IID_IOrvoSurrLib, &object), S_OK);
  auto* dual = static_cast<IOrvoSurrLib*>(object);
  ASSERT_EQ(effect->QueryInterface(IID_IDispatch, &object), S_OK);
  EXPECT_EQ(object, static_cast<void*>(dual));
  static_cast<IUnknown*>(object)->Release();

  dispatch_expectations::ExpectOneDescriptionCounted(effect, dual);
  ITypeInfo* info = dispatch_expectations::ExpectDualInterfaceDescribed(dual);
  ASSERT_NE(info, nullptr);
  BSTR name = nullptr;
  BSTR documentation = nullptr;
  ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, &documentation, nullptr, nullptr), S_OK);
  EXPECT_EQ(Text(name), L"IOrvoSurrLib");
  EXPECT_EQ(Text(documentation), L"IOrvoSurrLib Interface");
  ITypeLib* library = nullptr;
  UINT index = 0;
  ASSERT_EQ(info->GetContainingTypeLib(&library, &index), S_OK);
  ASSERT_EQ(library->GetDocumentation(-1, &name, &documentation, nullptr, nullptr), S_OK);
  EXPECT_EQ(Text(name), L"KzOrvoSurrLib");
  EXPECT_EQ(Text(documentation), L"KzOrvoSurr 1.0 Type Library");
  library->Release();
  info->Release();

  dispatch_expectations::ExpectHostInterfaceUndescribed(effect);
  dual->Release();
  EXPECT_EQ(effect->Release(), 0u);
}

TEST_F(Host, LoadLibraryFindsTheFourEntryPointsUndecorated) {
  const HMODULE module = LoadLibraryW(ModuleBesideThisProgram().c_str());
  ASSERT_NE(module, nullptr) << GetLastError();
  auto* canUnload = Export<HRESULT WINAPI()>(module, "DllCanUnloadNow");
  auto* getClassObject =
      Export<HRESULT WINAPI(REFCLSID, REFIID, void**)>(module, "DllGetClassObject");
  ASSERT_NE(canUnload, nullptr);
  ASSERT_NE(getClassObject, nullptr);
  EXPECT_NE(Export<void>(module, "DllRegisterServer"), nullptr);
  EXPECT_NE(Export<void>(module, "DllUnregisterServer"), nullptr);
  EXPECT_EQ(Export<void>(module, "DllGetClassObject@12"), nullptr);
  EXPECT_EQ(Export<void>(module, "ModuleLockCount"), nullptr);

  EXPECT_EQ(canUnload(), S_OK);
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(getClassObject(IID_ISurroundEffect, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(getClassObject(CLSID_OrvoSurrLib, IID_IClassFactory, nullptr), E_POINTER);
  ASSERT_EQ(getClassObject(CLSID_OrvoSurrLib, IID_IClassFactory, &object), S_OK);
  auto* factory = static_cast<IClassFactory*>(object);
  EXPECT_EQ(canUnload(), S_FALSE);  // the factory holds the module
  // Its objects render every case as the Linux build does, bit for bit.
  host_render::ExpectRendersTheFixture([&] {
    void* made = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_ISurroundEffect, &made), S_OK);
    return static_cast<ISurroundEffect*>(made);
  }, kRenderTolerance);
  void* effect = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISurroundEffect, &effect), S_OK);
  factory->Release();
  EXPECT_EQ(canUnload(), S_FALSE);  // and so does the object
  static_cast<IUnknown*>(effect)->Release();
  EXPECT_EQ(canUnload(), S_OK);
  EXPECT_TRUE(FreeLibrary(module));
}

// The module's registration entry points, which switch to the system's
// thread locale while they run, give the caller its own back; unregistering
// and registering again leaves the registration as regsvr32 made it.
TEST_F(Host, RegistrationGivesTheCallerItsThreadLocaleBack) {
  const HMODULE module = LoadLibraryW(ModuleBesideThisProgram().c_str());
  ASSERT_NE(module, nullptr) << GetLastError();
  auto* registerServer = Export<HRESULT WINAPI()>(module, "DllRegisterServer");
  auto* unregisterServer = Export<HRESULT WINAPI()>(module, "DllUnregisterServer");
  ASSERT_NE(registerServer, nullptr);
  ASSERT_NE(unregisterServer, nullptr);
  const LCID original = GetThreadLocale();
  const LCID other = OtherThanSystemLocale();
  ASSERT_TRUE(SetThreadLocale(other));
  EXPECT_EQ(unregisterServer(), S_OK);
  EXPECT_EQ(GetThreadLocale(), other);
  EXPECT_EQ(registerServer(), S_OK);
  EXPECT_EQ(GetThreadLocale(), other);
  SetThreadLocale(original);
  EXPECT_EQ(RegisteredServer(), ModuleBesideThisProgram());
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(Host, TypeLibraryIsRegisteredFromTheModule) {
  ITypeLib* library = nullptr;
  ASSERT_EQ(LoadRegTypeLib(LIBID_KzOrvoSurrLib, 1, 0, LOCALE_NEUTRAL, &library), S_OK);
  BSTR path = nullptr;
  ASSERT_EQ(QueryPathOfRegTypeLib(LIBID_KzOrvoSurrLib, 1, 0, LOCALE_NEUTRAL, &path), S_OK);
  EXPECT_EQ(Text(path), ModuleBesideThisProgram());
  BSTR name = nullptr;
  BSTR documentation = nullptr;
  ASSERT_EQ(library->GetDocumentation(-1, &name, &documentation, nullptr, nullptr), S_OK);
  EXPECT_EQ(Text(name), L"KzOrvoSurrLib");
  EXPECT_EQ(Text(documentation), L"KzOrvoSurr 1.0 Type Library");

  ITypeInfo* info = nullptr;
  ASSERT_EQ(library->GetTypeInfoOfGuid(IID_IOrvoSurrLib, &info), S_OK);
  ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, &documentation, nullptr, nullptr), S_OK);
  EXPECT_EQ(Text(name), L"IOrvoSurrLib");
  EXPECT_EQ(Text(documentation), L"IOrvoSurrLib Interface");
  info->Release();
  ASSERT_EQ(library->GetTypeInfoOfGuid(CLSID_OrvoSurrLib, &info), S_OK);
  ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, &documentation, nullptr, nullptr), S_OK);
  EXPECT_EQ(Text(name), L"OrvoSurrLib");
  EXPECT_EQ(Text(documentation), L"OrvoSurrLib Class");
  info->Release();
  info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(library->GetTypeInfoOfGuid(IID_ISurroundEffect, &info), TYPE_E_ELEMENTNOTFOUND);
  library->Release();
}

TEST_F(Host, ModuleCarriesTheProjectsName) {
  const HMODULE module =
      LoadLibraryExW(ModuleBesideThisProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  wchar_t text[32] = {};
  EXPECT_EQ(LoadStringW(module, 100, text, 32), 10);
  EXPECT_EQ(std::wstring(text), L"KzOrvoSurr");
  FreeLibrary(module);
}

}  // namespace
