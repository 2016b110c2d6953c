// The component object model's scalar types, result codes and dispatch
// records, as the module's interfaces exchange them. Windows builds take them
// from the system headers; elsewhere the same names, values and 64-bit
// layouts are defined here. The checks at the end hold on both.
#pragma once

#include <cstddef>
#include <cstdint>

#include "effectlib/kzorvosurr/platform/guid.h"

#ifdef _WIN32
#include "effectlib/kzorvosurr/platform/windows_lean.h"
#include <objbase.h>
#include <oaidl.h>
#else

using HRESULT = int32_t;
using ULONG = uint32_t;
using LONG = int32_t;
using DWORD = uint32_t;
using WORD = uint16_t;
using USHORT = uint16_t;
using UINT = uint32_t;
using INT = int32_t;
using BOOL = int32_t;
using ULONG_PTR = uint64_t;
using LCID = DWORD;
using DISPID = LONG;
using MEMBERID = DISPID;
using HREFTYPE = DWORD;
using VARTYPE = uint16_t;
using PVOID = void*;
// Strings of the automation interfaces are UTF-16, as on Windows.
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using BSTR = OLECHAR*;
// Pastes the u prefix onto a string literal, giving char16_t text that matches OLECHAR. Because of
// the pasting, the argument has to be the literal itself; a macro name would not be expanded
// first.
#define OLESTR(text) u##text

inline constexpr HRESULT S_OK = 0;
// A success code despite its name: it is not negative, so SUCCEEDED accepts it. Comparing with
// S_OK alone would treat it as a failure.
inline constexpr HRESULT S_FALSE = 1;
// Failure codes have the top bit set and so exceed the positive range of a 32-bit signed integer.
// Written as unsigned and cast, they become negative, which is what FAILED tests.
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = static_cast<HRESULT>(0x80020001u);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
inline constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000Bu);
inline constexpr HRESULT TYPE_E_ELEMENTNOTFOUND = static_cast<HRESULT>(0x8002802Bu);

// Only the sign decides: 0 and 1 succeed, while 0x80004005, negative as an HRESULT, fails.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr MEMBERID MEMBERID_NIL = DISPID_UNKNOWN;

// The values count up from 0 and are exchanged as numbers, so the order of the enumerators is part
// of the interface. TKIND_MAX is 8, the number of kinds before it.
enum TYPEKIND {
  TKIND_ENUM,
  TKIND_RECORD,
  TKIND_MODULE,
  TKIND_INTERFACE,
  TKIND_DISPATCH,
  TKIND_COCLASS,
  TKIND_ALIAS,
  TKIND_UNION,
  TKIND_MAX
};

// Single bits, so that a caller can combine kinds in one mask: a property get or a function call
// is 2 | 1 = 3.
enum INVOKEKIND {
  INVOKE_FUNC = 1,
  INVOKE_PROPERTYGET = 2,
  INVOKE_PROPERTYPUT = 4,
  INVOKE_PROPERTYPUTREF = 8
};

// Bits for TYPEATTR::wTypeFlags; all three together give 0x1140.
inline constexpr WORD TYPEFLAG_FDUAL = 0x40;
inline constexpr WORD TYPEFLAG_FOLEAUTOMATION = 0x100;
inline constexpr WORD TYPEFLAG_FDISPATCHABLE = 0x1000;

// Records that only travel by pointer through the interfaces here.
struct VARIANT;
using VARIANTARG = VARIANT;
// Declared but not defined: pointers to these types can be passed on, but code in this branch
// cannot read their members or take their size.
struct EXCEPINFO;
struct FUNCDESC;
struct VARDESC;
struct ARRAYDESC;
struct ITypeComp;
struct ITypeLib;

// Two 8-byte pointers followed by two 4-byte counts make 24 bytes, with cArgs at offset 16.
struct DISPPARAMS {
  VARIANTARG* rgvarg;
  DISPID* rgdispidNamedArgs;
  UINT cArgs;
  UINT cNamedArgs;
};

// The union's members share the same 8 bytes, and vt tells a reader which of them applies. With vt
// and its padding the record takes 16 bytes.
struct TYPEDESC {
  union {
    TYPEDESC* lptdesc;
    ARRAYDESC* lpadesc;
    HREFTYPE hreftype;
  };
  VARTYPE vt;
};

struct IDLDESC {
  ULONG_PTR dwReserved;
  USHORT wIDLFlags;
};

// The order and width of the fields fix the binary layout that both sides of an interface rely on,
// so a field cannot be moved, widened or dropped. The offsets run without gaps up to tdescAlias at
// 64; idldescType follows at 80 and ends at 96.
struct TYPEATTR {
  GUID guid;
  LCID lcid;
  DWORD dwReserved;
  MEMBERID memidConstructor;
  MEMBERID memidDestructor;
  LPOLESTR lpstrSchema;
  ULONG cbSizeInstance;
  // The enumeration must occupy four bytes here, from 44 to 48, for cFuncs to fall at its checked
  // offset.
  TYPEKIND typekind;
  WORD cFuncs;
  WORD cVars;
  WORD cImplTypes;
  WORD cbSizeVft;
  WORD cbAlignment;
  WORD wTypeFlags;
  WORD wMajorVerNum;
  WORD wMinorVerNum;
  TYPEDESC tdescAlias;
  IDLDESC idldescType;
};

#endif

static_assert(sizeof(HRESULT) == 4 && sizeof(ULONG) == 4 && sizeof(OLECHAR) == 2);
// On Windows these compare the system's own codes with the numbers used elsewhere, so a difference
// stops the build.
static_assert(E_POINTER == static_cast<HRESULT>(0x80004003u));
static_assert(E_INVALIDARG == static_cast<HRESULT>(0x80070057u));
static_assert(E_OUTOFMEMORY == static_cast<HRESULT>(0x8007000Eu));
static_assert(E_NOINTERFACE == static_cast<HRESULT>(0x80004002u));
static_assert(CLASS_E_NOAGGREGATION == static_cast<HRESULT>(0x80040110u));
static_assert(CLASS_E_CLASSNOTAVAILABLE == static_cast<HRESULT>(0x80040111u));
static_assert(DISP_E_UNKNOWNINTERFACE == static_cast<HRESULT>(0x80020001u));
static_assert(DISP_E_BADINDEX == static_cast<HRESULT>(0x8002000Bu));
static_assert(DISP_E_UNKNOWNNAME == static_cast<HRESULT>(0x80020006u));
static_assert(DISP_E_MEMBERNOTFOUND == static_cast<HRESULT>(0x80020003u));
static_assert(TYPE_E_ELEMENTNOTFOUND == static_cast<HRESULT>(0x8002802Bu));
// These sizes need 8-byte pointers: with 4-byte ones DISPPARAMS would be 16 bytes and the build
// would stop here.
static_assert(sizeof(DISPPARAMS) == 24 && offsetof(DISPPARAMS, cArgs) == 16);
static_assert(offsetof(TYPEATTR, lcid) == 16);
static_assert(offsetof(TYPEATTR, lpstrSchema) == 32);
static_assert(offsetof(TYPEATTR, typekind) == 44);
static_assert(offsetof(TYPEATTR, cFuncs) == 48);
// Five 2-byte fields from cFuncs at 48 put wTypeFlags at 58.
static_assert(offsetof(TYPEATTR, wTypeFlags) == 58);
static_assert(offsetof(TYPEATTR, tdescAlias) == 64);
static_assert(sizeof(TYPEATTR) == 96);
