/*
 * Finds the module by the address of a function in this code, so a shared library gets its own
 * path and not that of the program that loaded it. On Windows CodeModule gives the handle for the
 * name query; elsewhere dladdr gives the file name and realpath makes it absolute.
 */
#include "effectlib/kzorvosurr/platform/module_path.h"

#ifdef _WIN32
#include "effectlib/kzorvosurr/platform/code_module.h"
#include "effectlib/kzorvosurr/platform/wide_text.h"
#else
#include <dlfcn.h>
#include <cstdlib>
#endif

#ifdef _WIN32

HMODULE CodeModule() {
  HMODULE module = nullptr;
  // The reference count stays as it was, so callers must not free the handle.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(&CodeModule), &module)) {
    return nullptr;
  }
  return module;
}

std::string ModulePath() {
  const HMODULE module = CodeModule();
  if (module == nullptr) return std::string();
  // Long paths can exceed MAX_PATH: grow until the name fits.
  std::wstring wide(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(module, wide.data(), static_cast<DWORD>(wide.size()));
    if (length == 0) return std::string();
    // A length equal to the buffer size means the name was cut off; 260 characters then become
    // 520, and so on.
    if (length < wide.size()) {
      wide.resize(length);
      break;
    }
    if (wide.size() >= 32768) return std::string();
    wide.resize(wide.size() * 2);
  }
  return Utf8FromWide(wide);
}

#else

std::string ModulePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&ModulePath), &info) == 0 ||
      info.dli_fname == nullptr) {
    return std::string();
  }
  char* resolved = realpath(info.dli_fname, nullptr);
  // Without a resolved path, the name as the loader knows it is returned.
  if (resolved == nullptr) return info.dli_fname;
  std::string path(resolved);
  std::free(resolved);
  return path;
}

#endif
