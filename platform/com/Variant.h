// BSTR and VARIANT: the strings and typed values that IDispatch passes.
#pragma once

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class IUnknown;
class IDispatch;

using OLECHAR = WCHAR;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
// A length-prefixed, NUL-terminated UTF-16 string; null is the empty string.
using BSTR = OLECHAR*;

BSTR SysAllocString(LPCOLESTR text);
BSTR SysAllocStringLen(LPCOLESTR text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
// Conversions at the edge: the program's CP936 text to and from a BSTR.
BSTR SysAllocStringFromCp936(const char* text);
CString Cp936FromBstr(BSTR text);

using VARTYPE = std::uint16_t;
using VARIANT_BOOL = std::int16_t;
using DISPID = LONG;
using LCID = DWORD;
using DATE = double;
constexpr VARIANT_BOOL VARIANT_TRUE = -1;
constexpr VARIANT_BOOL VARIANT_FALSE = 0;

enum : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_UI1 = 17,
  VT_UI2 = 18,
  VT_UI4 = 19,
  VT_I8 = 20,
  VT_RECORD = 36,
  VT_BYREF = 0x4000,
};

struct VARIANT {
  VARTYPE vt = VT_EMPTY;
  WORD wReserved1 = 0, wReserved2 = 0, wReserved3 = 0;
  union {
    SHORT iVal;
    LONG lVal;
    LONGLONG llVal;
    BYTE bVal;
    USHORT uiVal;
    ULONG ulVal;
    VARIANT_BOOL boolVal;
    HRESULT scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SHORT* piVal;
    LONG* plVal;
    void* byref;
    // A record passed by reference (VT_RECORD | VT_BYREF): its bytes and their count. The count
    // lets the call travel to another process, where the record arrives as the same bytes.
    struct {
      void* pvRecord;
      ULONG cbRecord;
    };
  };
  VARIANT() : pvRecord(nullptr), cbRecord(0) {}
};
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;

void VariantInit(VARIANT* v);
// Frees what the variant owns (a BSTR, an interface reference) and empties it.
HRESULT VariantClear(VARIANT* v);
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);

// Makers for the argument types the system passes.
VARIANT MakeVariantI2(SHORT v);
VARIANT MakeVariantI4(LONG v);
// The variant takes ownership of a new BSTR made from CP936 text.
VARIANT MakeVariantBstr(const char* text);
VARIANT MakeVariantRecord(void* record, ULONG size);
VARIANT MakeVariantI2Ref(SHORT* p);
// A pointer or window handle passed as a number: pointer-sized (VT_I8) on this platform.
VARIANT MakeVariantIntPtr(INT_PTR v);
// The number of an I2, I4 or I8 argument (0 for anything else), widened to pointer size.
INT_PTR VariantIntPtr(const VARIANT& v);

struct DISPPARAMS {
  VARIANTARG* rgvarg = nullptr;  // arguments in reverse order
  DISPID* rgdispidNamedArgs = nullptr;
  UINT cArgs = 0;
  UINT cNamedArgs = 0;
};

struct EXCEPINFO {
  WORD wCode = 0;
  WORD wReserved = 0;
  BSTR bstrSource = nullptr;
  BSTR bstrDescription = nullptr;
  BSTR bstrHelpFile = nullptr;
  DWORD dwHelpContext = 0;
  HRESULT scode = 0;
};
