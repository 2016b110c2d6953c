// The four dispatch operations of an interface, answered from the module's
// type library by the library's description of that interface, as a
// registered library would: GetTypeInfoCount reports one description;
// GetTypeInfo, GetIDsOfNames and Invoke load the description and fail with
// the library's code when it has none (TYPE_E_ELEMENTNOTFOUND). None takes
// an object's lock.
//
// An object gives each interface with dispatch operations its own
// implementation by deriving from TypeLibraryDispatch<Interface, iid>
// instead of Interface, once per interface.
#pragma once

#include "effectlib/kzorvosurr/platform/com_interfaces.h"

// E_POINTER for a null count, else 1.
HRESULT TypeLibraryTypeInfoCount(UINT* count);
// DISP_E_BADINDEX for an index other than 0, then E_POINTER for a null info.
// *info is null after every failure.
HRESULT TypeLibraryTypeInfo(REFIID described, UINT index, LCID lcid, ITypeInfo** info);
// Both first give DISP_E_UNKNOWNINTERFACE for a reserved interface
// identifier other than IID_NULL, as callers are bound to pass IID_NULL.
HRESULT TypeLibraryIDsOfNames(REFIID described, REFIID reserved, LPOLESTR* names, UINT count,
                              LCID lcid, DISPID* ids);
HRESULT TypeLibraryInvoke(REFIID described, void* instance, DISPID member, REFIID reserved,
                          LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                          EXCEPINFO* exception, UINT* argumentError);

template <class Interface, const IID& Described>
class TypeLibraryDispatch : public Interface {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override { return TypeLibraryTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override {
    return TypeLibraryTypeInfo(Described, index, lcid, info);
  }
  HRESULT GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID lcid,
                        DISPID* ids) override {
    return TypeLibraryIDsOfNames(Described, reserved, names, count, lcid, ids);
  }
  HRESULT Invoke(DISPID member, REFIID reserved, LCID lcid, WORD flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override {
    return TypeLibraryInvoke(Described, static_cast<Interface*>(this), member, reserved, lcid,
                             flags, params, result, exception, argumentError);
  }
};
