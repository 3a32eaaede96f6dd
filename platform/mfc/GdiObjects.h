// The framework's wrappers of GDI objects. Each owns its handle and deletes it when it dies, unless
// the handle was Detach()ed. FromHandle gives a temporary wrapper that does not own the handle.
#pragma once

#include "platform/base/Geometry.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Object.h"

// A forward declaration is enough here, because the header uses CDC only through pointers.
class CDC;

// Base of the pen, brush, font, bitmap and region wrappers. The derived classes add no data: they
// supply typed create calls and conversions over the one untyped handle kept here.
class CGdiObject : public CObject {
 public:
  CGdiObject() = default;
  // An empty wrapper passes through harmlessly, since DeleteObject returns FALSE for a null
  // handle. The destructor is virtual, so the temporary map can delete any wrapper through a
  // CGdiObject pointer.
  ~CGdiObject() override {
    if (m_bOwned) DeleteObject();
  }
  // Copying is barred because two owning wrappers of one handle would both delete it.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  // Null while the wrapper is empty. Code that writes this member directly must set m_bOwned to
  // match, as TempGdiObject does.
  HGDIOBJ m_hObject = nullptr;
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  BOOL Attach(HGDIOBJ h);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  int GetObject(int size, LPVOID out) const { return ::GetObject(m_hObject, size, out); }
  BOOL CreateStockObject(int index);
  // A wrapper of a handle that is not owned (valid until the handle is deleted).
  static CGdiObject* FromHandle(HGDIOBJ h);

  // Read by the destructor and by Attach to decide whether the held handle is deleted. An explicit
  // DeleteObject call does not consult it.
  bool m_bOwned = true;
};

// The temporary wrapper of class T for a handle; null for a null handle.
CGdiObject* FindTempGdiObject(HGDIOBJ h);
// Takes ownership of obj. A wrapper already stored for the same handle is deleted and replaced.
void AddTempGdiObject(HGDIOBJ h, CGdiObject* obj);
// Looks the handle up first and makes a wrapper only when none of a fitting type is stored. After
// CPen::FromHandle, CGdiObject::FromHandle returns that same CPen, because the cast to the base
// succeeds. In the other order the plain CGdiObject fails the cast to CPen, so a new CPen takes
// its place in the map.
template <class T>
T* TempGdiObject(HGDIOBJ h) {
  if (!h) return nullptr;
  if (T* t = dynamic_cast<T*>(FindTempGdiObject(h))) return t;
  T* t = new T;
  t->m_hObject = h;
  // Must be cleared, or dropping the wrapper from the map would delete a handle that belongs to
  // someone else.
  t->m_bOwned = false;
  AddTempGdiObject(h, t);
  return t;
}

class CPen : public CGdiObject {
 public:
  CPen() = default;
  // A constructor cannot report failure; the handle then stays null, which GetSafeHandle shows.
  CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
  static CPen* FromHandle(HPEN h) { return TempGdiObject<CPen>(h); }
};

// Declared early because CBrush takes a CBitmap pointer before that class is defined.
class CBitmap;

class CBrush : public CGdiObject {
 public:
  CBrush() = default;
  explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
  BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
  BOOL CreatePatternBrush(CBitmap* bitmap);
  BOOL CreateSysColorBrush(int index);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  static CBrush* FromHandle(HBRUSH h) { return TempGdiObject<CBrush>(h); }
};

class CFont : public CGdiObject {
 public:
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                  BYTE quality, BYTE pitchAndFamily, LPCSTR face) {
    return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                               charSet, outPrecision, clipPrecision, quality, pitchAndFamily, face));
  }
  BOOL CreateFontIndirect(const LOGFONT* lf) { return Attach(::CreateFontIndirect(lf)); }
  // Height in tenths of a point at 96 dots per inch.
  BOOL CreatePointFont(int pointSize, LPCSTR face, CDC* dc = nullptr);
  // Returns the number of bytes written, so zero means failure.
  int GetLogFont(LOGFONT* lf) const { return ::GetObject(m_hObject, sizeof(LOGFONT), lf); }
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  static CFont* FromHandle(HFONT h) { return TempGdiObject<CFont>(h); }
};

class CBitmap : public CGdiObject {
 public:
  // A bitmap resource (RT_BITMAP) of the program.
  BOOL LoadBitmap(UINT id);
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
  }
  int GetBitmap(BITMAP* out) const { return ::GetObject(m_hObject, sizeof(BITMAP), out); }
  CSize GetSize() const { return CSize(::GetBitmapSize(static_cast<HBITMAP>(m_hObject))); }
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  static CBitmap* FromHandle(HBITMAP h) { return TempGdiObject<CBitmap>(h); }
};

class CRgn : public CGdiObject {
 public:
  BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
  BOOL CreateRectRgnIndirect(LPCRECT rc) { return Attach(::CreateRectRgnIndirect(rc)); }
  BOOL CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    return Attach(::CreateRoundRectRgn(l, t, r, b, w, h));
  }
  BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
  BOOL CreateEllipticRgnIndirect(LPCRECT rc) { return Attach(::CreateEllipticRgnIndirect(rc)); }
  // The result goes into this region, which must already exist, because GDI overwrites a region
  // here and does not create one. Either source may be null in the call; RGN_COPY, for instance,
  // uses only the first.
  int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
    return ::CombineRgn(*this, a ? static_cast<HRGN>(*a) : nullptr, b ? static_cast<HRGN>(*b) : nullptr,
                        mode);
  }
  int CopyRgn(const CRgn* src) { return ::CombineRgn(*this, *src, nullptr, RGN_COPY); }
  int OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
  int GetRgnBox(LPRECT rc) const { return ::GetRgnBox(*this, rc); }
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
  BOOL PtInRegion(POINT p) const { return ::PtInRegion(*this, p.x, p.y); }
  BOOL RectInRegion(LPCRECT rc) const { return ::RectInRegion(*this, rc); }
  BOOL SetRectRgn(int l, int t, int r, int b) { return ::SetRectRgn(*this, l, t, r, b); }
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }
  static CRgn* FromHandle(HRGN h) { return TempGdiObject<CRgn>(h); }
};
