// What tests see of the registry kept in the process.
#pragma once

#include <string>
#include <vector>

// Every key and value, one line each, sorted: "HKCR\CLSID\{...}" for a key,
// "HKCR\CLSID\{...} @ = text" for its default value and
// "HKCR\CLSID\{...}\InprocServer32 ThreadingModel = Free" for a named one.
std::vector<std::string> InProcessRegistryListing();
// Empties every root.
void InProcessRegistryClear();
