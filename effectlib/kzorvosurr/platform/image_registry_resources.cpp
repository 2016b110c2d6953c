// The registration scripts of the Windows module: REGISTRY resources of the
// image that holds this code.
#include "effectlib/kzorvosurr/platform/code_module.h"
#include "effectlib/kzorvosurr/platform/registry_resources.h"

namespace {

// The failure the system recorded, and E_FAIL where it recorded none.
HRESULT LastError() {
  const DWORD error = GetLastError();
  return error == ERROR_SUCCESS ? E_FAIL : HRESULT_FROM_WIN32(error);
}

}  // namespace

HRESULT LoadRegistryResource(int32_t id, std::string_view* text) {
  if (text == nullptr) return E_POINTER;
  const HMODULE module = CodeModule();
  if (module == nullptr) return LastError();
  const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), L"REGISTRY");
  if (found == nullptr) return LastError();
  const HGLOBAL loaded = LoadResource(module, found);
  const void* bytes = loaded == nullptr ? nullptr : LockResource(loaded);
  if (bytes == nullptr) return LastError();
  // Resources live as long as the image; nothing is freed.
  *text = std::string_view(static_cast<const char*>(bytes), SizeofResource(module, found));
  return S_OK;
}
