/*
 * Walks a key of the system registry depth first and turns each key and string value into one line
 * of text. The recursion works on a key that is already open and appends to the caller's vector;
 * whoever opens a key closes it again. Subkeys that cannot be opened are left out.
 */
#include "effectlib/kzorvosurr/platform/tests/system_registry_listing.h"

#ifdef _WIN32
#include <algorithm>

#include "effectlib/kzorvosurr/platform/wide_text.h"

namespace {

void List(HKEY key, const std::string& name, std::vector<std::string>& lines) {
  lines.push_back(name);
  // Names of keys and values are at most 16383 characters; values here are short.
  std::wstring entry(16384, L'\0');
  std::wstring data(32768, L'\0');
  for (DWORD index = 0;; ++index) {
    // Both lengths are in and out: the call overwrites them with the sizes found, so they have to
    // be reset for each value.
    DWORD entryLength = static_cast<DWORD>(entry.size());
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (RegEnumValueW(key, index, entry.data(), &entryLength, nullptr, &type,
                      reinterpret_cast<BYTE*>(data.data()), &bytes) != ERROR_SUCCESS) {
      break;
    }
    if (type != REG_SZ) continue;
    const std::string value = Utf8FromWide(std::wstring_view(entry.data(), entryLength));
    // The byte count normally includes a terminator, which the registry does not guarantee: "x y"
    // stored with one is 8 bytes, 4 characters, and the text ends at 3.
    const std::wstring text(data.c_str(), wcsnlen(data.c_str(), bytes / sizeof(wchar_t)));
    lines.push_back(name + " " + (value.empty() ? "@" : value) + " = " + Utf8FromWide(text));
  }
  for (DWORD index = 0;; ++index) {
    DWORD entryLength = static_cast<DWORD>(entry.size());
    if (RegEnumKeyExW(key, index, entry.data(), &entryLength, nullptr, nullptr, nullptr,
                      nullptr) != ERROR_SUCCESS) {
      break;
    }
    const std::wstring child(entry.data(), entryLength);
    HKEY opened = nullptr;
    if (RegOpenKeyExW(key, child.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) continue;
    List(opened, name + "\\" + Utf8FromWide(child), lines);
    RegCloseKey(opened);
  }
}

}  // namespace

std::vector<std::string> SystemRegistryListing(HKEY root, const std::string& rootName,
                                               const std::string& path) {
  std::vector<std::string> lines;
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, WideFromUtf8(path).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return lines;
  }
  List(key, rootName + "\\" + path, lines);
  RegCloseKey(key);
  // The registry promises no order of enumeration; sorting makes listings comparable.
  std::sort(lines.begin(), lines.end());
  return lines;
}
#endif
