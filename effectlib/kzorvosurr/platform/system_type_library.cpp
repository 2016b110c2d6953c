// The type library of the Windows module: compiled into the module's
// resources (TYPELIB 1), registered and loaded by the system's automation
// functions.
#include <string>

#include "effectlib/kzorvosurr/platform/registry.h"
#include "effectlib/kzorvosurr/platform/type_library.h"
#include "effectlib/kzorvosurr/platform/type_library_keys.h"
#include "effectlib/kzorvosurr/platform/wide_text.h"

#include <oleauto.h>

namespace {

// The library is neutral: one registration serves every locale.
constexpr LCID kLibraryLocale = LANG_NEUTRAL;

std::wstring DirectoryOf(const std::wstring& path) {
  const std::size_t cut = path.find_last_of(L"\\/");
  return cut == std::wstring::npos ? std::wstring() : path.substr(0, cut);
}

}  // namespace

HRESULT LoadRegisteredTypeInfo(const TypeLibraryDescription& library, REFIID iid, LCID lcid,
                               ITypeInfo** info) {
  if (info == nullptr) return E_POINTER;
  *info = nullptr;
  ITypeLib* loaded = nullptr;
  HRESULT hr = LoadRegTypeLib(*library.libid, library.majorVersion, library.minorVersion, lcid,
                              &loaded);
  if (FAILED(hr)) return hr;
  hr = loaded->GetTypeInfoOfGuid(iid, info);
  loaded->Release();
  return hr;
}

HRESULT RegisterTypeLibrary(const TypeLibraryDescription&, std::string_view modulePath) {
  std::wstring path = WideFromUtf8(modulePath);
  if (path.empty()) return E_INVALIDARG;
  ITypeLib* loaded = nullptr;
  HRESULT hr = LoadTypeLibEx(path.c_str(), REGKIND_NONE, &loaded);
  if (FAILED(hr)) return hr;
  std::wstring directory = DirectoryOf(path);
  hr = RegisterTypeLib(loaded, path.data(), directory.data());
  loaded->Release();
  return hr;
}

// Unregistering a library that is not registered finds nothing to remove;
// the system's call would report that as a registry failure.
HRESULT UnregisterTypeLibrary(const TypeLibraryDescription& library) {
  if (!RegistryKeyExists(RegistryRoot::ClassesRoot, TypeLibraryVersionKey(library))) return S_OK;
  return UnRegisterTypeLib(*library.libid, library.majorVersion, library.minorVersion,
                           kLibraryLocale, SYS_WIN64);
}
