// What registration leaves in the registry kept in the process, for the
// tests that register their program in the module's place.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "effectlib/kzorvosurr/tests/registered_keys.h"

#ifdef _WIN32
#include "effectlib/kzorvosurr/tests/system_registration.h"
#endif

namespace in_process_registration {

// The keys registration makes in an empty registry above its own, which
// unregistration leaves.
inline std::vector<std::string> SharedParents() {
  return {"HKCR\\AppID", "HKCR\\CLSID", "HKCR\\Interface", "HKCR\\TypeLib"};
}

// Everything registration writes, for the module at `path`, with the
// shared parents it makes in an empty registry.
inline std::vector<std::string> Registered(const std::string& path) {
  std::vector<std::string> lines = registered_keys::RegisteredKeys(path, "0");
  for (const std::string& parent : SharedParents()) lines.push_back(parent);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The test program holds the module's code, so it is the registered server.
inline std::string ThisProgram() {
#ifdef _WIN32
  return system_registration::ThisProgram();
#else
  return std::filesystem::canonical("/proc/self/exe").string();
#endif
}

}  // namespace in_process_registration
