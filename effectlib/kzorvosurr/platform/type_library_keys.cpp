/*
 * Builds the registry paths of a type library from its identifier and version, each longer path
 * extending the shorter one.
 */
#include "effectlib/kzorvosurr/platform/type_library_keys.h"

#include <cstdio>

#include "effectlib/kzorvosurr/platform/guid_text.h"

std::string TypeLibraryVersionText(const TypeLibraryDescription& library) {
  // Two 16-bit numbers need at most "ffff.ffff" and a terminator, ten characters.
  char text[16];
  std::snprintf(text, sizeof text, "%x.%x", library.majorVersion, library.minorVersion);
  return text;
}

std::string TypeLibraryKey(const TypeLibraryDescription& library) {
  return "TypeLib\\" + GuidToString(*library.libid);
}

std::string TypeLibraryVersionKey(const TypeLibraryDescription& library) {
  return TypeLibraryKey(library) + "\\" + TypeLibraryVersionText(library);
}
