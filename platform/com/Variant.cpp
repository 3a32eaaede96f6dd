/*
 * Builds, copies and frees the strings and tagged values that IDispatch calls carry. A BSTR is one
 * malloc block whose length prefix lies just before the pointer handed out, so allocation, length
 * and free must agree on that offset. In a VARIANT, vt decides which union member is live and
 * whether it owns anything: VariantClear releases by it and VariantCopy duplicates by it, while
 * the by-reference makers only lend the caller's memory.
 */
#include "platform/com/Variant.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/WideChar.h"
#include "platform/com/Unknown.h"

// For "abc" the block takes 4 + 4 * 2 = 12 bytes, the prefix holds 6 and the result points 4 bytes
// in. Null text gives zeroed characters.
BSTR SysAllocStringLen(LPCOLESTR text, UINT length) {
  // The byte count of the text sits in the 4 bytes before the characters.
  auto* block =
      static_cast<std::uint32_t*>(std::malloc(sizeof(std::uint32_t) + (length + 1) * sizeof(OLECHAR)));
  if (!block) return nullptr;
  block[0] = static_cast<std::uint32_t>(length * sizeof(OLECHAR));
  BSTR s = reinterpret_cast<BSTR>(block + 1);
  if (text)
    std::memcpy(s, text, length * sizeof(OLECHAR));
  else
    std::memset(s, 0, length * sizeof(OLECHAR));
  s[length] = 0;
  return s;
}

BSTR SysAllocString(LPCOLESTR text) {
  if (!text) return nullptr;
  UINT n = 0;
  while (text[n]) ++n;
  return SysAllocStringLen(text, n);
}

void SysFreeString(BSTR text) {
  if (text) std::free(reinterpret_cast<std::uint32_t*>(text) - 1);
}

UINT SysStringLen(BSTR text) {
  return text ? reinterpret_cast<std::uint32_t*>(text)[-1] / sizeof(OLECHAR) : 0;
}

BSTR SysAllocStringFromCp936(const char* text) {
  const std::u16string u16 = Cp936ToUtf16(text ? text : "");
  return SysAllocStringLen(u16.data(), static_cast<UINT>(u16.size()));
}

CString Cp936FromBstr(BSTR text) {
  return CString(Utf16ToCp936(std::u16string_view(text ? text : u"", SysStringLen(text))));
}

// Overwrites without releasing, so a variant that owns something goes through VariantClear
// instead.
void VariantInit(VARIANT* v) {
  if (!v) return;
  *v = VARIANT();
}

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  switch (v->vt) {
    case VT_BSTR:
      SysFreeString(v->bstrVal);
      break;
    case VT_UNKNOWN:
      if (v->punkVal) v->punkVal->Release();
      break;
    case VT_DISPATCH:
      if (v->pdispVal) v->pdispVal->Release();
      break;
    // Types with VT_BYREF land here, so borrowed memory is left alone.
    default:
      break;
  }
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (dest == src) return S_OK;
  VariantClear(dest);
  *dest = *src;
  switch (src->vt) {
    case VT_BSTR:
      // The assignment above copied only the pointer; without a block of its own, both variants
      // would free the same string.
      dest->bstrVal = src->bstrVal ? SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal)) : nullptr;
      break;
    case VT_UNKNOWN:
      if (dest->punkVal) dest->punkVal->AddRef();
      break;
    case VT_DISPATCH:
      if (dest->pdispVal) dest->pdispVal->AddRef();
      break;
    default:
      break;
  }
  return S_OK;
}

VARIANT MakeVariantI2(SHORT v) {
  VARIANT r;
  r.vt = VT_I2;
  r.iVal = v;
  return r;
}

VARIANT MakeVariantI4(LONG v) {
  VARIANT r;
  r.vt = VT_I4;
  r.lVal = v;
  return r;
}

VARIANT MakeVariantBstr(const char* text) {
  VARIANT r;
  r.vt = VT_BSTR;
  r.bstrVal = SysAllocStringFromCp936(text);
  return r;
}

VARIANT MakeVariantRecord(void* record, ULONG size) {
  VARIANT r;
  r.vt = VT_RECORD | VT_BYREF;
  r.pvRecord = record;
  r.cbRecord = record ? size : 0;
  return r;
}

VARIANT MakeVariantI2Ref(SHORT* p) {
  VARIANT r;
  r.vt = VT_I2 | VT_BYREF;
  r.piVal = p;
  return r;
}

VARIANT MakeVariantIntPtr(INT_PTR v) {
  VARIANT r;
  r.vt = VT_I8;
  r.llVal = static_cast<LONGLONG>(v);
  return r;
}

// The type must match exactly: VT_I2 | VT_BYREF gives 0, not the number pointed to.
INT_PTR VariantIntPtr(const VARIANT& v) {
  switch (v.vt) {
    case VT_I2:
      return v.iVal;
    case VT_I4:
      return v.lVal;
    case VT_I8:
      return static_cast<INT_PTR>(v.llVal);
    default:
      return 0;
  }
}
