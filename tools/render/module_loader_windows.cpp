/*
 * Implements the loader functions on the wide-character Win32 calls, converting at the edge so
 * that callers handle paths as UTF-8 std::string. The module handle travels as an opaque pointer.
 */
#include "tools/render/module_loader.h"

#include "effectlib/kzorvosurr/platform/windows_lean.h"

#include <vector>

namespace module_loader {
namespace {

std::wstring Wide(const std::string& utf8) {
  // A length of -1 makes the count include the terminator: "ab" gives 3, and the final resize cuts
  // the string back to 2.
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), length);
  wide.resize(static_cast<size_t>(length - 1));
  return wide;
}

std::string Utf8(const wchar_t* wide, int length) {
  // The first call only measures. With an explicit length no terminator is counted, so nothing has
  // to be cut off.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
  if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

}  // namespace

void* Open(const std::string& path, std::string& error) {
  HMODULE library = LoadLibraryW(Wide(path).c_str());
  if (library == nullptr) error = "LoadLibrary failed with error " + std::to_string(GetLastError());
  return reinterpret_cast<void*>(library);
}

void* Find(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void Close(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

std::string ProgramDirectory() {
  std::vector<wchar_t> path(32768);
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  // A result that fills the buffer means the path was truncated, so it counts as unknown rather
  // than yielding a wrong directory.
  if (length == 0 || length >= path.size()) return {};
  const std::string program = Utf8(path.data(), static_cast<int>(length));
  const size_t separator = program.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : program.substr(0, separator);
}

char PathSeparator() { return '\\'; }

const char* ModuleFileName() { return "KzOrvoSurr.dll"; }

}  // namespace module_loader
