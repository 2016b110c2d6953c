// The Windows module as a host loads it: through COM, by class identifier
// and by ProgID, and by LoadLibrary and DllGetClassObject, and the effect
// object it makes. The module lies
// beside this program and is registered (regsvr32) before these tests run.
// This program links nothing of the module's code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effectlib/kzorvosurr/effect/surround_effect.h"

#include <oleauto.h>

namespace {

constexpr const wchar_t* kModuleName = L"KzOrvoSurr.dll";

// A null handle means this program's own file. The returned length leaves out the terminator, so
// the string ends where the path does; a failed call gives length 0 and an empty string.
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

// Reads the key's default value, which holds the server's path; the size passed in counts bytes,
// not characters. A failure is reported here and gives an empty string, which matches no module
// path.
std::wstring RegisteredServer() {
  wchar_t path[MAX_PATH];
  DWORD bytes = sizeof path;
  const LSTATUS status = RegGetValueW(
      HKEY_CLASSES_ROOT, L"CLSID\\{E30F8DCF-7BA2-49C7-B950-E1EFA541D953}\\InprocServer32",
      nullptr, RRF_RT_REG_SZ, nullptr, path, &bytes);
  EXPECT_EQ(status, ERROR_SUCCESS);
  return status == ERROR_SUCCESS ? std::wstring(path) : std::wstring();
}

// Null when the module does not export the name. With void as Function the result only tells
// whether the export exists; a caller that means to call it must give the exact signature and
// calling convention. The step through void* allows the cast between unrelated function types
// without a warning.
template <class Function>
Function* Export(HMODULE module, const char* name) {
  return reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Takes over the string and frees it, so a caller must not use it afterwards. A null BSTR stands
// for an empty string.
std::wstring Text(BSTR text) {
  std::wstring copy = text == nullptr ? L"" : text;
  SysFreeString(text);
  return copy;
}

// A free-threaded apartment, as the class's threading model asks.
class Host : public ::testing::Test {
 protected:
  // S_OK is demanded rather than mere success: S_FALSE would mean that COM was already initialized
  // on this thread.
  void SetUp() override { ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK); }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(Host, ProgIdsNameTheClass) {
  CLSID clsid = GUID_NULL;
  ASSERT_EQ(CLSIDFromProgID(L"KzOrvoSurr.OrvoSurrLib", &clsid), S_OK);
  EXPECT_TRUE(clsid == CLSID_OrvoSurrLib);
  // Cleared so that the second lookup cannot pass on the first one's result.
  clsid = GUID_NULL;
  ASSERT_EQ(CLSIDFromProgID(L"KzOrvoSurr.OrvoSurrLib.1", &clsid), S_OK);
  EXPECT_TRUE(clsid == CLSID_OrvoSurrLib);
  // The way back from the class yields the versioned ProgID. COM allocates the string and the
  // caller frees it.
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_OrvoSurrLib, &progId), S_OK);
  EXPECT_EQ(std::wstring(progId), L"KzOrvoSurr.OrvoSurrLib.1");
  CoTaskMemFree(progId);
}

// One buffer of a stereo tone through an effect object, as a host renders
// it; true when the output is finite and not silent.
bool RendersAToneBuffer(ISurroundEffect* effect) {
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_IEEE_FLOAT;
  format.nChannels = 2;
  format.nSamplesPerSec = 48000;
  format.wBitsPerSample = 32;
  // Two channels of 32 bits make 2 * 4 = 8 bytes a frame, hence 384000 bytes a second.
  format.nBlockAlign = 8;
  format.nAvgBytesPerSec = 48000 * 8;
  EXPECT_EQ(effect->Initialize(&format, &format, 1, 0), S_OK);
  // Six input channels although the stream is stereo, as the rendering cases also supply; the four
  // beyond the stream stay silent.
  std::vector<std::vector<float>> in(6, std::vector<float>(512)), out(2, std::vector<float>(512));
  // 0.05 radians a frame is about 382 Hz at 48000 Hz, so the buffer holds roughly four periods.
  for (int i = 0; i < 512; ++i) in[0][i] = in[1][i] = std::sin(0.05f * float(i));
  float* inPointers[6];
  float* outPointers[2] = {out[0].data(), out[1].data()};
  for (int c = 0; c < 6; ++c) inPointers[c] = in[c].data();
  EXPECT_EQ(effect->Process(inPointers, outPointers, 512, 0, nullptr), S_OK);
  float peak = 0.0f;
  for (const auto& channel : out) {
    for (float x : channel) {
      // Tested before the peak is taken, because std::max would pass over a NaN.
      if (!std::isfinite(x)) return false;
      peak = std::max(peak, std::fabs(x));
    }
  }
  return peak > 0.01f;
}

// COM finds the registered server, loads it and makes the effect object,
// which renders and answers its interfaces.
TEST_F(Host, ComLoadsTheRegisteredModuleAndMakesTheEffect) {
  EXPECT_EQ(RegisteredServer(), ModuleBesideThisProgram());
  // The module must not be loaded yet, or finding it below would not prove that CoCreateInstance
  // brought it in.
  ASSERT_EQ(GetModuleHandleW(kModuleName), nullptr);
  CLSID clsid = GUID_NULL;
  ASSERT_EQ(CLSIDFromProgID(L"KzOrvoSurr.OrvoSurrLib", &clsid), S_OK);
  void* object = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), S_OK);
  auto* unknown = static_cast<IUnknown*>(object);
  const HMODULE loaded = GetModuleHandleW(kModuleName);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(ModuleFileName(loaded), ModuleBesideThisProgram());

  void* effect = nullptr;
  void* dispatch = nullptr;
  ASSERT_EQ(unknown->QueryInterface(IID_ISurroundEffect, &effect), S_OK);
  ASSERT_EQ(unknown->QueryInterface(IID_IDispatch, &dispatch), S_OK);
  EXPECT_TRUE(RendersAToneBuffer(static_cast<ISurroundEffect*>(effect)));
  // The registered library describes the dual interface, not the host's.
  ITypeInfo* info = nullptr;
  ASSERT_EQ(static_cast<IDispatch*>(dispatch)->GetTypeInfo(0, LOCALE_NEUTRAL, &info), S_OK);
  info->Release();
  info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(static_cast<ISurroundEffect*>(effect)->GetTypeInfo(0, LOCALE_NEUTRAL, &info), TYPE_E_ELEMENTNOTFOUND);
  static_cast<IUnknown*>(dispatch)->Release();
  static_cast<IUnknown*>(effect)->Release();
  // A count of 0 shows that the object is gone: the two queried references were released just
  // above, and this was the last.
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

TEST_F(Host, LoadLibraryFindsTheFourEntryPointsUndecorated) {
  // The full path keeps the library search order from picking another copy.
  const HMODULE module = LoadLibraryW(ModuleBesideThisProgram().c_str());
  ASSERT_NE(module, nullptr) << GetLastError();
  auto* canUnload = Export<HRESULT WINAPI()>(module, "DllCanUnloadNow");
  auto* getClassObject =
      Export<HRESULT WINAPI(REFCLSID, REFIID, void**)>(module, "DllGetClassObject");
  ASSERT_NE(canUnload, nullptr);
  ASSERT_NE(getClassObject, nullptr);
  EXPECT_NE(Export<void>(module, "DllRegisterServer"), nullptr);
  EXPECT_NE(Export<void>(module, "DllUnregisterServer"), nullptr);
  // On 32-bit x86 the stdcall decoration appends the argument bytes, three arguments of 4 bytes
  // making @12. COM asks for the plain name, so only that may be exported.
  EXPECT_EQ(Export<void>(module, "DllGetClassObject@12"), nullptr);
  EXPECT_EQ(Export<void>(module, "ModuleLockCount"), nullptr);

  // Nothing has been made yet, so nothing holds the module.
  EXPECT_EQ(canUnload(), S_OK);
  // Non-null at the start, so the null expected below shows that the refused request clears its
  // result.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(getClassObject(IID_ISurroundEffect, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(getClassObject(CLSID_OrvoSurrLib, IID_IClassFactory, nullptr), E_POINTER);
  ASSERT_EQ(getClassObject(CLSID_OrvoSurrLib, IID_IClassFactory, &object), S_OK);
  auto* factory = static_cast<IClassFactory*>(object);
  EXPECT_EQ(canUnload(), S_FALSE);  // the factory holds the module
  void* effect = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISurroundEffect, &effect), S_OK);
  factory->Release();
  EXPECT_EQ(canUnload(), S_FALSE);  // and so does the object
  EXPECT_TRUE(RendersAToneBuffer(static_cast<ISurroundEffect*>(effect)));
  // The last reference has to go before FreeLibrary, since the object's code and vtable lie in the
  // module being unmapped.
  static_cast<IUnknown*>(effect)->Release();
  EXPECT_EQ(canUnload(), S_OK);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(Host, TypeLibraryIsRegisteredFromTheModule) {
  ITypeLib* library = nullptr;
  ASSERT_EQ(LoadRegTypeLib(LIBID_KzOrvoSurrLib, 1, 0, LOCALE_NEUTRAL, &library), S_OK);
  BSTR path = nullptr;
  ASSERT_EQ(QueryPathOfRegTypeLib(LIBID_KzOrvoSurrLib, 1, 0, LOCALE_NEUTRAL, &path), S_OK);
  // The registered path is the module itself, so the library is carried inside it and not in a
  // separate file.
  EXPECT_EQ(Text(path), ModuleBesideThisProgram());
  BSTR name = nullptr;
  BSTR documentation = nullptr;
  // Index -1 asks for the library's own name and description; MEMBERID_NIL below does the same for
  // a single type.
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
  // This missing entry matches the code that the effect's own GetTypeInfo returns.
  EXPECT_EQ(library->GetTypeInfoOfGuid(IID_ISurroundEffect, &info), TYPE_E_ELEMENTNOTFOUND);
  library->Release();
}

TEST_F(Host, ModuleCarriesTheProjectsName) {
  // Mapped as data only: its resources can be read, but none of its code runs.
  const HMODULE module =
      LoadLibraryExW(ModuleBesideThisProgram().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  wchar_t text[32] = {};
  // LoadStringW returns the characters copied without the terminator, and KzOrvoSurr has ten.
  EXPECT_EQ(LoadStringW(module, 100, text, 32), 10);
  EXPECT_EQ(std::wstring(text), L"KzOrvoSurr");
  FreeLibrary(module);
}

}  // namespace
