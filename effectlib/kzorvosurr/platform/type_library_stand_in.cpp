// The type library of this build: descriptions from the stand-in, and
// registration recorded in the registry under the keys the system's
// automation functions write for a library in a 64-bit module.
#include <new>
#include <string>

#include "effectlib/kzorvosurr/platform/guid_text.h"
#include "effectlib/kzorvosurr/platform/registry.h"
#include "effectlib/kzorvosurr/platform/type_info_stand_in.h"
#include "effectlib/kzorvosurr/platform/type_library.h"
#include "effectlib/kzorvosurr/platform/type_library_keys.h"

namespace {

// The automation marshaller, which serves every dual interface.
constexpr GUID kAutomationProxyStub = {
    0x00020424, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

constexpr RegistryRoot kRoot = RegistryRoot::ClassesRoot;

std::string InterfaceKey(const TypeLibraryInterface& entry) {
  return "Interface\\" + GuidToString(*entry.iid);
}

// A key with its default value.
HRESULT WriteKey(const std::string& path, std::string_view text) {
  const HRESULT hr = RegistryCreateKey(kRoot, path);
  if (FAILED(hr)) return hr;
  return RegistrySetString(kRoot, path, "", text);
}

std::string DirectoryOf(std::string_view path) {
  // Either separator counts, whichever comes last. "/usr/lib/test/libtest.so" gives
  // "/usr/lib/test"; a bare file name gives an empty string, and so does "/m.so", whose only
  // separator is at position 0.
  const std::size_t cut = path.find_last_of("/\\");
  return std::string(cut == std::string_view::npos ? std::string_view() : path.substr(0, cut));
}

}  // namespace

// The library is neutral: every locale gets the same descriptions.
HRESULT LoadRegisteredTypeInfo(const TypeLibraryDescription& library, REFIID iid,
                               LCID, ITypeInfo** info) {
  if (info == nullptr) return E_POINTER;
  *info = nullptr;
  for (const TypeLibraryInterface& entry : library.interfaces) {
    // Compares the identifiers themselves, not their addresses, so the caller may pass its own
    // copy of the IID.
    if (*entry.iid != iid) continue;
    // Locale 0 is the neutral one, whatever the caller asked for. The object starts with one
    // reference, which passes to the caller.
    StandInTypeInfo* made = new (std::nothrow) StandInTypeInfo(iid, 0);
    if (made == nullptr) return E_OUTOFMEMORY;
    *info = made;
    return S_OK;
  }
  return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT RegisterTypeLibrary(const TypeLibraryDescription& library,
                            std::string_view modulePath) {
  const std::string version = TypeLibraryVersionKey(library);
  const std::string libid = GuidToString(*library.libid);
  const std::string proxyStub = GuidToString(kAutomationProxyStub);
  // From here on the first failure is kept in hr: each later write runs only while hr is a
  // success, so the caller gets the error that stopped the registration.
  HRESULT hr = WriteKey(version, library.helpString);
  // The 0 in the path is the neutral locale, and its key gets no value of its own.
  if (SUCCEEDED(hr)) hr = WriteKey(version + "\\0\\win64", modulePath);
  if (SUCCEEDED(hr)) hr = WriteKey(version + "\\FLAGS", "0");
  if (SUCCEEDED(hr)) hr = WriteKey(version + "\\HELPDIR", DirectoryOf(modulePath));
  for (const TypeLibraryInterface& entry : library.interfaces) {
    const std::string key = InterfaceKey(entry);
    if (SUCCEEDED(hr)) hr = WriteKey(key, entry.name);
    if (SUCCEEDED(hr)) hr = WriteKey(key + "\\ProxyStubClsid", proxyStub);
    if (SUCCEEDED(hr)) hr = WriteKey(key + "\\ProxyStubClsid32", proxyStub);
    if (SUCCEEDED(hr)) hr = WriteKey(key + "\\TypeLib", libid);
    // The named value beside the libid ties the interface to one version of the library, in the
    // same text as the version key, such as 2.a.
    if (SUCCEEDED(hr)) hr = RegistrySetString(kRoot, key + "\\TypeLib", "Version", TypeLibraryVersionText(library));
  }
  return hr;
}

HRESULT UnregisterTypeLibrary(const TypeLibraryDescription& library) {
  // Interfaces go first, then the version, then the library's key, which can be empty only after
  // its version is gone. A failure ends the removal at that step.
  for (const TypeLibraryInterface& entry : library.interfaces) {
    const HRESULT hr = RegistryDeleteTree(kRoot, InterfaceKey(entry));
    if (FAILED(hr)) return hr;
  }
  const HRESULT hr = RegistryDeleteTree(kRoot, TypeLibraryVersionKey(library));
  if (FAILED(hr)) return hr;
  // Versions of a library share this key, so it goes only when no other one, such as 1.0, is left
  // below it.
  return RegistryDeleteKeyIfEmpty(kRoot, TypeLibraryKey(library));
}
