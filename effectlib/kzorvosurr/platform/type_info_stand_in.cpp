/*
 * Implements a type description that has an identity but no members. GetTypeAttr builds a new
 * record on each call, which the caller gives back through ReleaseTypeAttr. Lookups of names,
 * functions and variables fail as not found, and the remaining descriptive queries return
 * E_NOTIMPL, clearing the outputs they were given so that a caller finds no leftover value there.
 */
#include "effectlib/kzorvosurr/platform/type_info_stand_in.h"

#include <new>

namespace {

// Clears an output the caller gave before a call that has nothing to give.
template <class T>
void Clear(T* out) {
  // T{} is null for a pointer and zero for a count or flags, so one template fits all these
  // outputs.
  if (out != nullptr) *out = T{};
}

}  // namespace

HRESULT StandInTypeInfo::QueryInterface(REFIID iid, void** object) {
  const bool served = iid == IID_IUnknown || iid == IID_ITypeInfo;
  // A null pointer stands for an interface that is not served; the caller then gets E_NOINTERFACE
  // and a null object.
  return HandOutInterface(served ? this : nullptr, object);
}

ULONG StandInTypeInfo::AddRef() { return references_.Add(); }
ULONG StandInTypeInfo::Release() { return references_.Drop(this); }

HRESULT StandInTypeInfo::GetTypeAttr(TYPEATTR** attributes) {
  if (attributes == nullptr) return E_INVALIDARG;
  *attributes = nullptr;
  // The braces zero the record, so fields not set below, cFuncs and cVars among them, say that
  // there are no members. The nothrow form turns a failed allocation into an HRESULT instead of an
  // exception leaving a COM method.
  TYPEATTR* made = new (std::nothrow) TYPEATTR{};
  if (made == nullptr) return E_OUTOFMEMORY;
  made->guid = iid_;
  made->lcid = lcid_;
  made->memidConstructor = MEMBERID_NIL;
  made->memidDestructor = MEMBERID_NIL;
  made->cbSizeInstance = sizeof(void*);
  made->typekind = TKIND_DISPATCH;
  // The dispatch view of a dual interface: IDispatch's seven slots, and
  // nothing of its own.
  made->cImplTypes = 1;
  // Three slots of IUnknown and four of IDispatch: 56 bytes with 8-byte pointers.
  made->cbSizeVft = 7 * sizeof(void*);
  made->cbAlignment = alignof(void*);
  made->wTypeFlags = TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE;
  *attributes = made;
  return S_OK;
}

// Pairs with the new in GetTypeAttr; a null record is harmless to delete.
void StandInTypeInfo::ReleaseTypeAttr(TYPEATTR* attributes) { delete attributes; }

HRESULT StandInTypeInfo::GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) {
  if (names == nullptr || ids == nullptr || count == 0) return E_INVALIDARG;
  // The ids are filled although the call fails, so that each name reads as unknown: a count of 2
  // writes two MEMBERID_NIL.
  for (UINT i = 0; i < count; ++i) ids[i] = MEMBERID_NIL;
  return DISP_E_UNKNOWNNAME;
}

HRESULT StandInTypeInfo::Invoke(PVOID, MEMBERID, WORD, DISPPARAMS*, VARIANT*,
                                EXCEPINFO*, UINT*) {
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT StandInTypeInfo::GetFuncDesc(UINT, FUNCDESC** description) {
  Clear(description);
  return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT StandInTypeInfo::GetVarDesc(UINT, VARDESC** description) {
  Clear(description);
  return TYPE_E_ELEMENTNOTFOUND;
}

HRESULT StandInTypeInfo::GetNames(MEMBERID, BSTR*, UINT, UINT* count) {
  Clear(count);
  return TYPE_E_ELEMENTNOTFOUND;
}

// Not described by the stand-in: it holds no library behind the interface.
HRESULT StandInTypeInfo::GetTypeComp(ITypeComp** comp) {
  Clear(comp);
  return E_NOTIMPL;
}

HRESULT StandInTypeInfo::GetRefTypeOfImplType(UINT, HREFTYPE* type) {
  Clear(type);
  return E_NOTIMPL;
}

HRESULT StandInTypeInfo::GetImplTypeFlags(UINT, INT* flags) {
  Clear(flags);
  return E_NOTIMPL;
}

HRESULT StandInTypeInfo::GetDocumentation(MEMBERID, BSTR* name, BSTR* documentation,
                                          DWORD* helpContext, BSTR* helpFile) {
  Clear(name);
  Clear(documentation);
  Clear(helpContext);
  Clear(helpFile);
  return E_NOTIMPL;
}

HRESULT StandInTypeInfo::GetDllEntry(MEMBERID, INVOKEKIND, BSTR* dllName, BSTR* name,
                                     WORD* ordinal) {
  Clear(dllName);
  Clear(name);
  Clear(ordinal);
  return E_NOTIMPL;
}

HRESULT StandInTypeInfo::GetRefTypeInfo(HREFTYPE, ITypeInfo** info) {
  Clear(info);
  return E_NOTIMPL;
}

HRESULT StandInTypeInfo::AddressOfMember(MEMBERID, INVOKEKIND, PVOID* address) {
  Clear(address);
  return E_NOTIMPL;
}

HRESULT StandInTypeInfo::CreateInstance(IUnknown*, REFIID, PVOID* object) {
  Clear(object);
  return E_NOTIMPL;
}

HRESULT StandInTypeInfo::GetMops(MEMBERID, BSTR* mops) {
  Clear(mops);
  return E_NOTIMPL;
}

HRESULT StandInTypeInfo::GetContainingTypeLib(ITypeLib** library, UINT* index) {
  Clear(library);
  Clear(index);
  return E_NOTIMPL;
}

// Nothing to free, since GetFuncDesc and GetVarDesc never hand out a record.
void StandInTypeInfo::ReleaseFuncDesc(FUNCDESC*) {}
void StandInTypeInfo::ReleaseVarDesc(VARDESC*) {}
