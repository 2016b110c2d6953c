// The system registry behind registry.h, for the Windows module: every call
// goes to the registry functions, which are safe from any thread. Paths,
// names and strings are UTF-8 here and UTF-16 there.
#include <cstdint>
#include <limits>

#include "effectlib/kzorvosurr/platform/registry.h"
#include "effectlib/kzorvosurr/platform/registry_path.h"
#include "effectlib/kzorvosurr/platform/wide_text.h"
#include "effectlib/kzorvosurr/platform/windows_lean.h"

namespace {

// ClassesRoot leaves the switch and shares the final return, so the function has a result on every
// path.
HKEY RootKey(RegistryRoot root) {
  switch (root) {
    case RegistryRoot::CurrentUser:
      return HKEY_CURRENT_USER;
    case RegistryRoot::LocalMachine:
      return HKEY_LOCAL_MACHINE;
    case RegistryRoot::ClassesRoot:
      break;
  }
  return HKEY_CLASSES_ROOT;
}

// ERROR_FILE_NOT_FOUND becomes 0x80070002, which equals RegistryNotFound, so a missing key or
// value needs no case of its own.
HRESULT FromStatus(LSTATUS status) {
  return status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(static_cast<DWORD>(status));
}

// What is already gone needs no deleting.
HRESULT FromDeleteStatus(LSTATUS status) {
  return status == ERROR_FILE_NOT_FOUND ? S_OK : FromStatus(status);
}

// The path for the calls; empty when it is malformed (registry.h). An empty
// path would name the root itself, so every call checks for one.
std::wstring WidePath(std::string_view path) {
  // Applies the same split as the registry kept in the process; only whether it succeeds matters,
  // since the calls take the path whole.
  if (!SplitRegistryPath(path)) return std::wstring();
  return WideFromUtf8(path);
}

// A key opened below a root, closed with its scope.
class OpenKey {
 public:
  OpenKey(RegistryRoot root, const std::wstring& path, REGSAM access)
      : status_(RegOpenKeyExW(RootKey(root), path.c_str(), 0, access, &key_)) {}
  // A failed open leaves no handle to close.
  ~OpenKey() {
    if (status_ == ERROR_SUCCESS) RegCloseKey(key_);
  }
  // A copy would close the same handle a second time.
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;

  LSTATUS status() const { return status_; }
  HKEY key() const { return key_; }

 private:
  // Must stay declared before status_: members are initialized in this order, and the open in
  // status_'s initializer writes the handle here. The other way round, the null would overwrite
  // it.
  HKEY key_ = nullptr;
  LSTATUS status_;
};

// The value name of the calls: null for the default value.
const wchar_t* ValueName(const std::wstring& name) {
  return name.empty() ? nullptr : name.c_str();
}

}  // namespace

HRESULT RegistryCreateKey(RegistryRoot root, std::string_view path) {
  const std::wstring widePath = WidePath(path);
  if (widePath.empty()) return E_INVALIDARG;
  HKEY key = nullptr;
  // Creates missing keys above as well, and opens a key that already exists with its contents
  // unchanged.
  const LSTATUS status = RegCreateKeyExW(RootKey(root), widePath.c_str(), 0, nullptr,
                                         REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key,
                                         nullptr);
  // Only the key's existence is wanted, so the handle is closed at once.
  if (status == ERROR_SUCCESS) RegCloseKey(key);
  return FromStatus(status);
}

HRESULT RegistrySetString(RegistryRoot root, std::string_view path, std::string_view name,
                          std::string_view data) {
  const std::wstring widePath = WidePath(path);
  if (widePath.empty()) return E_INVALIDARG;
  const std::wstring wideData = WideFromUtf8(data);
  // The terminating zero is part of a string value.
  const uint64_t bytes = (uint64_t{wideData.size()} + 1) * sizeof(wchar_t);
  // The size is computed in 64 bits and checked here, so the cast to DWORD below loses nothing.
  // "Free" takes (4 + 1) * 2 = 10 bytes.
  if (bytes > std::numeric_limits<DWORD>::max()) return E_INVALIDARG;
  const OpenKey key(root, widePath, KEY_SET_VALUE);
  if (key.status() != ERROR_SUCCESS) return FromStatus(key.status());
  const std::wstring wideName = WideFromUtf8(name);
  return FromStatus(RegSetValueExW(key.key(), ValueName(wideName), 0, REG_SZ,
                                   reinterpret_cast<const BYTE*>(wideData.c_str()),
                                   static_cast<DWORD>(bytes)));
}

HRESULT RegistryReadString(RegistryRoot root, std::string_view path, std::string_view name,
                           std::string* data) {
  if (data == nullptr) return E_POINTER;
  const std::wstring widePath = WidePath(path);
  if (widePath.empty()) return E_INVALIDARG;
  const OpenKey key(root, widePath, KEY_QUERY_VALUE);
  // A missing key ends here as RegistryNotFound; other failures, such as denied access, keep their
  // own code.
  if (key.status() != ERROR_SUCCESS) return FromStatus(key.status());
  const std::wstring wideName = WideFromUtf8(name);
  std::wstring text;
  // The value can grow between the two calls: ask again until it fits.
  LSTATUS status = ERROR_MORE_DATA;
  while (status == ERROR_MORE_DATA) {
    DWORD bytes = 0;
    // Without a buffer the call only reports the size in bytes. The flag admits plain strings
    // alone, so a value of another type fails instead of being read as text.
    status = RegGetValueW(key.key(), nullptr, ValueName(wideName), RRF_RT_REG_SZ, nullptr,
                          nullptr, &bytes);
    if (status != ERROR_SUCCESS) break;
    // One character more than reported: the 10 bytes of "Free" give 5 + 1 = 6 characters, so 12
    // bytes are offered to the second call.
    text.assign(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    status = RegGetValueW(key.key(), nullptr, ValueName(wideName), RRF_RT_REG_SZ, nullptr,
                          text.data(), &bytes);
    // Cuts the text at its first zero, which drops the terminator and the spare character. After
    // ERROR_MORE_DATA the text is left as it is, since the next round assigns it anew.
    if (status == ERROR_SUCCESS) text.resize(wcsnlen(text.c_str(), text.size()));
  }
  if (status != ERROR_SUCCESS) return FromStatus(status);
  *data = Utf8FromWide(text);
  return S_OK;
}

bool RegistryKeyExists(RegistryRoot root, std::string_view path) {
  const std::wstring widePath = WidePath(path);
  // The temporary closes its key at the end of the expression. Any failure to open counts as
  // absent, including denied access.
  return !widePath.empty() && OpenKey(root, widePath, KEY_READ).status() == ERROR_SUCCESS;
}

HRESULT RegistryDeleteValue(RegistryRoot root, std::string_view path, std::string_view name) {
  const std::wstring widePath = WidePath(path);
  if (widePath.empty()) return E_INVALIDARG;
  const OpenKey key(root, widePath, KEY_SET_VALUE);
  // A missing key holds no value to delete, so this gives S_OK, as a missing value does below.
  if (key.status() != ERROR_SUCCESS) return FromDeleteStatus(key.status());
  const std::wstring wideName = WideFromUtf8(name);
  return FromDeleteStatus(RegDeleteValueW(key.key(), ValueName(wideName)));
}

HRESULT RegistryDeleteTree(RegistryRoot root, std::string_view path) {
  const std::wstring widePath = WidePath(path);
  if (widePath.empty()) return E_INVALIDARG;
  // Given a subkey name, the call removes that key too and not just what is below it. An empty
  // name would empty the root, which the check above prevents.
  return FromDeleteStatus(RegDeleteTreeW(RootKey(root), widePath.c_str()));
}

HRESULT RegistryDeleteKeyIfEmpty(RegistryRoot root, std::string_view path) {
  const std::wstring widePath = WidePath(path);
  if (widePath.empty()) return E_INVALIDARG;
  DWORD keys = 0;
  DWORD values = 0;
  {
    // The block closes this handle before the deletion below, because a deleted key lingers until
    // its last handle is closed.
    const OpenKey key(root, widePath, KEY_READ);
    if (key.status() != ERROR_SUCCESS) return FromDeleteStatus(key.status());
    const LSTATUS status = RegQueryInfoKeyW(key.key(), nullptr, nullptr, nullptr, &keys, nullptr,
                                            nullptr, &values, nullptr, nullptr, nullptr, nullptr);
    if (status != ERROR_SUCCESS) return FromStatus(status);
  }
  // Values have to be counted here because RegDeleteKeyW refuses a key with subkeys but would
  // delete one that still holds values. A key that stays is a success, not an error.
  if (keys != 0 || values != 0) return S_OK;
  // If the key has vanished since it was counted, the result is still S_OK.
  return FromDeleteStatus(RegDeleteKeyW(RootKey(root), widePath.c_str()));
}
