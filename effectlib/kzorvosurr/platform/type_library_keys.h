// Where the registry holds a registered type library, as the system's
// automation functions write it.
#pragma once

#include <string>

#include "effectlib/kzorvosurr/platform/type_library.h"

// The version as the key names it: "major.minor" in hexadecimal, "2.a" for 2.10.
std::string TypeLibraryVersionText(const TypeLibraryDescription& library);
// "TypeLib\{LIBID}", below the classes root.
std::string TypeLibraryKey(const TypeLibraryDescription& library);
// The key of the library's version below TypeLibraryKey.
std::string TypeLibraryVersionKey(const TypeLibraryDescription& library);
