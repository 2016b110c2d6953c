// The module's type library as the dispatch operations and registration use
// it. The module describes its library once (identifier, version, its dual
// interfaces); the Windows module compiles the same library into its
// resources and these calls reach the system's automation functions. This
// build serves the descriptions from a stand-in (type_info_stand_in.h) and
// records the registration in the registry as the system would.
#pragma once

#include <span>
#include <string_view>

#include "effectlib/kzorvosurr/platform/com_interfaces.h"

// A dual interface of the library with no members beyond IDispatch's.
struct TypeLibraryInterface {
  const IID* iid;
  const char* name;
};

struct TypeLibraryDescription {
  const GUID* libid;
  WORD majorVersion;
  WORD minorVersion;
  // The library's help string, which registration writes.
  const char* helpString;
  std::span<const TypeLibraryInterface> interfaces;
};

// The registered library's description of `iid`, with one reference for the
// caller. *info is null first; E_POINTER for a null info,
// TYPE_E_ELEMENTNOTFOUND when the library does not describe the interface,
// E_OUTOFMEMORY.
HRESULT LoadRegisteredTypeInfo(const TypeLibraryDescription& library, REFIID iid,
                               LCID lcid, ITypeInfo** info);

// Registers the library found in the module at `modulePath`: the library's
// key with its version, path, flags and help directory, and one interface key
// for each interface. Unregistration removes them.
HRESULT RegisterTypeLibrary(const TypeLibraryDescription& library,
                            std::string_view modulePath);
HRESULT UnregisterTypeLibrary(const TypeLibraryDescription& library);
