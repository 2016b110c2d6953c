// What tests of the Windows side read back from the system registry, with
// the registry functions themselves and not through the module's code: the
// same one-line form as the in-process registry's listing
// (in_process_registry.h). Windows only.
#pragma once

#ifdef _WIN32
#include <string>
#include <vector>

#include "effectlib/kzorvosurr/platform/windows_lean.h"

// The key `path` below `root` and everything below it, sorted, each line
// starting with `rootName`: "HKCR\CLSID\{...}" for a key, "... @ = text" for
// its default value and "... Name = text" for a named one (string values
// only). Nothing when the key does not exist.
std::vector<std::string> SystemRegistryListing(HKEY root, const std::string& rootName,
                                               const std::string& path);
#endif
