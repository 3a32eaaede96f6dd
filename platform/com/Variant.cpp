#include "platform/com/Variant.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/base/Cp936.h"
#include "platform/com/Unknown.h"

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
  const std::u32string u32 = Cp936ToUtf32(text ? text : "");
  std::u16string u16;
  for (char32_t c : u32) {
    if (c >= 0x10000) {
      c -= 0x10000;
      u16 += static_cast<char16_t>(0xD800 + (c >> 10));
      u16 += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      u16 += static_cast<char16_t>(c);
    }
  }
  return SysAllocStringLen(u16.data(), static_cast<UINT>(u16.size()));
}

CString Cp936FromBstr(BSTR text) {
  std::u32string u32;
  const UINT n = SysStringLen(text);
  for (UINT i = 0; i < n; ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    u32 += c;
  }
  return CString(Utf32ToCp936(u32));
}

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
