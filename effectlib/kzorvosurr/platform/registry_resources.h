// The module's registration scripts, kept as REGISTRY resources: the Windows
// module reads them from its own image (the resource script links them in);
// elsewhere, and in programs that keep the registry in the process, the same
// texts are compiled in (CompiledRegistryResources).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "effectlib/kzorvosurr/platform/com_types.h"

// No resource of that name (the system's ERROR_RESOURCE_NAME_NOT_FOUND).
inline constexpr HRESULT RegistryResourceNotFound = static_cast<HRESULT>(0x80070716u);

// The text of the REGISTRY resource `id` in *text, valid as long as the
// module is loaded. E_POINTER for a null text; RegistryResourceNotFound (on
// Windows also the system's other codes of a failed resource look-up).
HRESULT LoadRegistryResource(int32_t id, std::string_view* text);

struct CompiledRegistryResource {
  int32_t id;
  std::string_view text;
};

// The compiled-in texts, defined by the module (generated from the same
// script files as the Windows resources).
std::span<const CompiledRegistryResource> CompiledRegistryResources();
