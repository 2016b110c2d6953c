/*
 * Implements the loader functions with dlopen, dlsym and dlclose, and finds the program's
 * directory through the /proc/self/exe link.
 */
#include "tools/render/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <vector>

namespace module_loader {

void* Open(const std::string& path, std::string& error) {
  // RTLD_NOW resolves functions at once, so a missing symbol fails here with a message instead of
  // in the middle of rendering.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : "unknown failure";
  }
  return library;
}

void* Find(void* library, const char* name) { return dlsym(library, name); }

void Close(void* library) { dlclose(library); }

std::string ProgramDirectory() {
  std::vector<char> path(4096);
  // readlink adds no terminator, hence the string built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return {};
  const std::string program(path.data(), static_cast<size_t>(length));
  const size_t slash = program.rfind('/');
  return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

char PathSeparator() { return '/'; }

const char* ModuleFileName() { return "libkzorvosurr.so"; }

}  // namespace module_loader
