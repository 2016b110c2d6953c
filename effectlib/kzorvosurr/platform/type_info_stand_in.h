// The description of one dual interface with no members of its own, as the
// registered type library gives it to the dispatch operations: its
// attributes name the interface as a dual, dispatchable one; every name is
// unknown and every member not found. Queries beyond the dispatch path
// (functions, variables, names) find no element; the rest of the interface
// (type composition, documentation, the containing library) is not
// implemented by the stand-in.
#pragma once

#include "effectlib/kzorvosurr/platform/com_interfaces.h"
#include "effectlib/kzorvosurr/platform/com_references.h"

class StandInTypeInfo final : public ITypeInfo {
 public:
  // Made with one reference, released by the last Release.
  StandInTypeInfo(const IID& iid, LCID lcid) : iid_(iid), lcid_(lcid) {}

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT GetTypeAttr(TYPEATTR** attributes) override;
  HRESULT GetTypeComp(ITypeComp** comp) override;
  HRESULT GetFuncDesc(UINT index, FUNCDESC** description) override;
  HRESULT GetVarDesc(UINT index, VARDESC** description) override;
  HRESULT GetNames(MEMBERID member, BSTR* names, UINT maxNames, UINT* count) override;
  HRESULT GetRefTypeOfImplType(UINT index, HREFTYPE* type) override;
  HRESULT GetImplTypeFlags(UINT index, INT* flags) override;
  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, MEMBERID* ids) override;
  HRESULT Invoke(PVOID instance, MEMBERID member, WORD flags, DISPPARAMS* params,
                 VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;
  HRESULT GetDocumentation(MEMBERID member, BSTR* name, BSTR* documentation,
                           DWORD* helpContext, BSTR* helpFile) override;
  HRESULT GetDllEntry(MEMBERID member, INVOKEKIND kind, BSTR* dllName, BSTR* name,
                      WORD* ordinal) override;
  HRESULT GetRefTypeInfo(HREFTYPE type, ITypeInfo** info) override;
  HRESULT AddressOfMember(MEMBERID member, INVOKEKIND kind, PVOID* address) override;
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, PVOID* object) override;
  HRESULT GetMops(MEMBERID member, BSTR* mops) override;
  HRESULT GetContainingTypeLib(ITypeLib** library, UINT* index) override;
  void ReleaseTypeAttr(TYPEATTR* attributes) override;
  void ReleaseFuncDesc(FUNCDESC* description) override;
  void ReleaseVarDesc(VARDESC* description) override;

 private:
  friend class ReferenceCount<StandInTypeInfo>;
  ~StandInTypeInfo() = default;

  const IID iid_;
  const LCID lcid_;
  ReferenceCount<StandInTypeInfo> references_{1};
};
