/*
 * Answers dispatch calls by asking the registered type library for the interface's description on
 * each call, keeping nothing between calls. Name lookup and invocation borrow the description
 * through WithTypeInfo, while TypeLibraryTypeInfo passes it on to the caller.
 */
#include "effectlib/kzorvosurr/type_library_dispatch.h"

#include "effectlib/kzorvosurr/type_library.h"

namespace {

// Runs `use` on the library's description of `described` and releases it.
template <class Use>
HRESULT WithTypeInfo(REFIID described, LCID lcid, Use use) {
  ITypeInfo* info = nullptr;
  HRESULT hr = LoadRegisteredTypeInfo(ModuleTypeLibrary(), described, lcid, &info);
  // `use` never runs without a description; the load's own code goes back unchanged.
  if (FAILED(hr)) return hr;
  hr = use(info);
  // Balances the load's reference whether or not `use` succeeded.
  info->Release();
  return hr;
}

}  // namespace

HRESULT TypeLibraryTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 1;
  return S_OK;
}

// An [out] interface pointer is null after a failure, so that a caller
// may release whatever it holds.
HRESULT TypeLibraryTypeInfo(REFIID described, UINT index, LCID lcid, ITypeInfo** info) {
  if (index != 0) {
    // The index is judged first, so index 1 with a null `info` gives DISP_E_BADINDEX, not
    // E_POINTER.
    if (info != nullptr) *info = nullptr;
    return DISP_E_BADINDEX;
  }
  if (info == nullptr) return E_POINTER;
  return LoadRegisteredTypeInfo(ModuleTypeLibrary(), described, lcid, info);
}

HRESULT TypeLibraryIDsOfNames(REFIID described, REFIID reserved, LPOLESTR* names, UINT count,
                              LCID lcid, DISPID* ids) {
  if (reserved != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  return WithTypeInfo(described, lcid, [&](ITypeInfo* info) {
    return info->GetIDsOfNames(names, count, ids);
  });
}

HRESULT TypeLibraryInvoke(REFIID described, void* instance, DISPID member, REFIID reserved,
                          LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                          EXCEPINFO* exception, UINT* argumentError) {
  if (reserved != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  return WithTypeInfo(described, lcid, [&](ITypeInfo* info) {
    // `instance` must point to the described interface itself, since the call goes through its
    // vtable; `lcid` serves only the load.
    return info->Invoke(instance, member, flags, params, result, exception, argumentError);
  });
}
