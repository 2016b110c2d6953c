// The registration scripts compiled into the code.
#include "effectlib/kzorvosurr/platform/registry_resources.h"

// Scans the table in order, so the first of two equal ids wins; without a match *text stays
// unchanged.
HRESULT LoadRegistryResource(int32_t id, std::string_view* text) {
  if (text == nullptr) return E_POINTER;
  for (const CompiledRegistryResource& resource : CompiledRegistryResources()) {
    if (resource.id == id) {
      *text = resource.text;
      return S_OK;
    }
  }
  return RegistryResourceNotFound;
}
