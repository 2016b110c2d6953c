/*
 * Puts an effect object's dispatch operations through valid and invalid arguments and compares
 * results and output values with fixed expectations, reporting mismatches through gtest. The
 * public functions take the host interface or the dual one, and the two that cover GetTypeInfo
 * finish with the shared check of the reserved interface identifier. Failed expectations do not
 * stop a function, so later checks still run unless it returns early.
 */
#include "effectlib/kzorvosurr/tests/dispatch_expectations.h"

#include <gtest/gtest.h>

#include "effectlib/kzorvosurr/identifiers.h"

namespace dispatch_expectations {
namespace {

// Writable arrays, since GetIDsOfNames takes its names as LPOLESTR, a pointer to non-const
// characters.
OLECHAR processName[] = OLESTR("Process");
LPOLESTR processNames[] = {processName};
constexpr WORD kMethod = 1;  // DISPATCH_METHOD

// A template, so that the calls go through whichever interface pointer the caller passes.
template <class Operations>
void ExpectOnlyNull(Operations* operations) {
  // The object's own interfaces, and one next to IID_NULL that names none.
  const IID kOthers[] = {IID_IUnknown, IID_IDispatch, IID_IOrvoSurrLib, IID_ISurroundEffect,
                         {0x00000001, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}};
  for (const IID& other : kOthers) {
    // A start value that is neither 0 nor DISPID_UNKNOWN (-1), so any write by the refused call
    // shows.
    DISPID id = 5;
    EXPECT_EQ(operations->GetIDsOfNames(other, processNames, 1, 0, &id), DISP_E_UNKNOWNINTERFACE);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(operations->GetIDsOfNames(other, nullptr, 0, 0, nullptr), DISP_E_UNKNOWNINTERFACE);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    EXPECT_EQ(operations->Invoke(0, other, 0, kMethod, &none, nullptr, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
    // A senseless member, flags and null parameters must not change the answer, which shows that
    // the identifier is checked first.
    EXPECT_EQ(operations->Invoke(-7, other, 0, 0xFFFF, nullptr, nullptr, nullptr, nullptr),
              DISP_E_UNKNOWNINTERFACE);
  }
}

}  // namespace

void ExpectOnlyTheNullInterfaceId(ISurroundEffect* effect) { ExpectOnlyNull(effect); }
void ExpectOnlyTheNullInterfaceId(IOrvoSurrLib* dual) { ExpectOnlyNull(dual); }

void ExpectOneDescriptionCounted(ISurroundEffect* effect, IOrvoSurrLib* dual) {
  UINT count = 0;
  EXPECT_EQ(effect->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  // Cleared so that the 1 from the first call cannot satisfy the second check.
  count = 0;
  EXPECT_EQ(dual->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(effect->GetTypeInfoCount(nullptr), E_POINTER);
  EXPECT_EQ(dual->GetTypeInfoCount(nullptr), E_POINTER);
}

ITypeInfo* ExpectDualInterfaceDescribed(IOrvoSurrLib* dual) {
  // A non-null marker, never dereferenced: it shows that the failing call itself nulls the result.
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(dual->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
  EXPECT_EQ(info, nullptr);
  // Two faults at once fix the order of checks: index 1 with a null pointer reports the index,
  // index 0 the pointer.
  EXPECT_EQ(dual->GetTypeInfo(1, 0, nullptr), DISP_E_BADINDEX);
  EXPECT_EQ(dual->GetTypeInfo(0, 0, nullptr), E_POINTER);
  info = nullptr;
  EXPECT_EQ(dual->GetTypeInfo(0, 0x409, &info), S_OK);
  if (info == nullptr) return nullptr;
  TYPEATTR* attributes = nullptr;
  EXPECT_EQ(info->GetTypeAttr(&attributes), S_OK);
  if (attributes != nullptr) {
    EXPECT_TRUE(attributes->guid == IID_IOrvoSurrLib);
    EXPECT_EQ(attributes->typekind, TKIND_DISPATCH);
    EXPECT_NE(attributes->wTypeFlags & TYPEFLAG_FDUAL, 0);
    // The attributes belong to the description and must go back to it, not be freed here.
    info->ReleaseTypeAttr(attributes);
  }

  DISPID id = 0;
  EXPECT_EQ(dual->GetIDsOfNames(IID_NULL, processNames, 1, 0, &id), DISP_E_UNKNOWNNAME);
  // Here the failed lookup does write: id goes from 0 to -1.
  EXPECT_EQ(id, DISPID_UNKNOWN);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  EXPECT_EQ(dual->Invoke(0, IID_NULL, 0, kMethod, &none, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  ExpectOnlyTheNullInterfaceId(dual);
  return info;
}

void ExpectHostInterfaceUndescribed(ISurroundEffect* effect) {
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(effect->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
  EXPECT_EQ(info, nullptr);
  EXPECT_EQ(effect->GetTypeInfo(0, 0, nullptr), E_POINTER);
  // Set again because the call with index 1 left null, which would make the next null check pass
  // by itself.
  info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(effect->GetTypeInfo(0, 0, &info), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(info, nullptr);
  DISPID id = 5;
  EXPECT_EQ(effect->GetIDsOfNames(IID_NULL, processNames, 1, 0, &id), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(id, 5);
  EXPECT_EQ(effect->GetIDsOfNames(IID_NULL, nullptr, 0, 0, nullptr), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(effect->Invoke(0, IID_NULL, 0, kMethod, nullptr, nullptr, nullptr, nullptr),
            TYPE_E_ELEMENTNOTFOUND);
  ExpectOnlyTheNullInterfaceId(effect);
}

}  // namespace dispatch_expectations
