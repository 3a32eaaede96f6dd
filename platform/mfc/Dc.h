// CDC and its forms: CPaintDC (BeginPaint/EndPaint), CClientDC (GetDC), CWindowDC (GetWindowDC), and
// memory DCs made with CreateCompatibleDC. A CDC deletes the DC it created; the window forms release
// theirs. FromHandle gives a temporary wrapper that owns nothing.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/Geometry.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/ui/Paint.h"

class CWnd;

// The inline methods hand m_hDC to the GDI call of the same name and return its result unchanged,
// so a failure shows only as GDI's own return value.
class CDC : public CObject {
 public:
  CDC() = default;
  ~CDC() override;
  // Copying is barred because two objects holding one owned handle would both delete it.
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  // Null means no DC is held. Writing it directly leaves m_bOwned as it was, so use Attach and
  // Detach to change handles.
  HDC m_hDC = nullptr;
  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const { return m_hDC; }
  // Do not delete the result or keep it for long: it dies with DeleteTempMap for its handle, or in
  // a later FromHandle call that sweeps out dead handles.
  static CDC* FromHandle(HDC hdc);
  // Forgets the temporary wrapper of a DC that is about to go.
  static void DeleteTempMap(HDC hdc);
  BOOL Attach(HDC hdc);
  // The caller must release the returned handle from then on.
  HDC Detach();
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();

  // Objects. Each returns the object it replaced, as a temporary wrapper.
  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  CBitmap* SelectObject(CBitmap* bitmap);
  // The exception in this group: it returns the kind of clip region that results, not the old
  // region. Use SaveDC first if the old clip must come back.
  int SelectObject(CRgn* rgn);
  // Takes and returns raw handles, so no temporary wrapper is made.
  HGDIOBJ SelectObject(HGDIOBJ obj) { return ::SelectObject(m_hDC, obj); }
  CGdiObject* SelectStockObject(int index);
  CFont* GetCurrentFont() const;
  CBitmap* GetCurrentBitmap() const;
  // Returns the number to give to RestoreDC, or 0 on failure.
  int SaveDC() { return ::SaveDC(m_hDC); }
  // A negative number counts back from the latest save, so -1 restores the most recent one. States
  // saved after the restored one are lost.
  BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }

  // Attributes.
  COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
  int GetBkMode() const { return ::GetBkMode(m_hDC); }
  int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
  CPoint SetViewportOrg(int x, int y);
  CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
  CPoint OffsetViewportOrg(int dx, int dy);
  CPoint GetViewportOrg() const;
  CPoint SetBrushOrg(int x, int y);
  int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

  // Clipping.
  int SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(*rgn) : nullptr); }
  // Can only shrink the clip; widening it again takes SelectClipRgn or RestoreDC.
  int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
  // rc is read without a test, so it must not be null.
  int IntersectClipRect(LPCRECT rc) {
    return ::IntersectClipRect(m_hDC, rc->left, rc->top, rc->right, rc->bottom);
  }
  int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
  int ExcludeClipRect(LPCRECT rc) {
    return ::ExcludeClipRect(m_hDC, rc->left, rc->top, rc->right, rc->bottom);
  }
  int GetClipBox(LPRECT rc) const { return ::GetClipBox(m_hDC, rc); }
  BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }

  // Blits.
  BOOL BitBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, DWORD rop) {
    // A null src suits raster operations that read no source, such as BLACKNESS.
    return ::BitBlt(m_hDC, x, y, cx, cy, src ? src->m_hDC : nullptr, sx, sy, rop);
  }
  BOOL StretchBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, int scx, int scy, DWORD rop) {
    // The source area is scaled to cx by cy, using the mode set by SetStretchBltMode.
    return ::StretchBlt(m_hDC, x, y, cx, cy, src ? src->m_hDC : nullptr, sx, sy, scx, scy, rop);
  }
  BOOL TransparentBlt(int x, int y, int cx, int cy, CDC* src, int sx, int sy, int scx, int scy,
                      UINT transparent) {
    // Source pixels of the colour in transparent are left undrawn.
    return ::TransparentBlt(m_hDC, x, y, cx, cy, src ? src->m_hDC : nullptr, sx, sy, scx, scy, transparent);
  }
  // Paints with the brush currently selected into the DC.
  BOOL PatBlt(int x, int y, int cx, int cy, DWORD rop) { return ::PatBlt(m_hDC, x, y, cx, cy, rop); }

  // Shapes.
  void FillRect(LPCRECT rc, CBrush* brush) {
    ::FillRect(m_hDC, rc, brush ? static_cast<HBRUSH>(*brush) : nullptr);
  }
  // The border is one unit thick and drawn with the brush, not the selected pen.
  void FrameRect(LPCRECT rc, CBrush* brush) {
    ::FrameRect(m_hDC, rc, brush ? static_cast<HBRUSH>(*brush) : nullptr);
  }
  // Inverting the same rectangle twice brings the pixels back.
  void InvertRect(LPCRECT rc) { ::InvertRect(m_hDC, rc); }
  void FillSolidRect(LPCRECT rc, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void Draw3dRect(LPCRECT rc, COLORREF topLeft, COLORREF bottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
  // Outlines with the selected pen and fills with the selected brush, so select both first.
  BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
  BOOL Rectangle(LPCRECT rc) { return ::Rectangle(m_hDC, rc->left, rc->top, rc->right, rc->bottom); }
  BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
  BOOL Ellipse(LPCRECT rc) { return ::Ellipse(m_hDC, rc->left, rc->top, rc->right, rc->bottom); }
  // w and h are the full size of the corner ellipse: w = 8 rounds 4 units at each side.
  BOOL RoundRect(int l, int t, int r, int b, int w, int h) { return ::RoundRect(m_hDC, l, t, r, b, w, h); }
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  // Starts at the current position and moves it to the end point, which is not painted itself:
  // from (0, 0) to (10, 0) paints 0 through 9.
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT p) { return ::LineTo(m_hDC, p.x, p.y); }
  BOOL Polyline(const POINT* pts, int n) { return ::Polyline(m_hDC, pts, n); }
  COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  // Both pointers are dereferenced, so neither may be null, unlike the brush of FillRect.
  BOOL FillRgn(CRgn* rgn, CBrush* brush) { return ::FillRgn(m_hDC, *rgn, *brush); }
  BOOL FrameRgn(CRgn* rgn, CBrush* brush, int w, int h) { return ::FrameRgn(m_hDC, *rgn, *brush, w, h); }
  BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
  BOOL DrawIcon(POINT p, HICON icon) { return ::DrawIcon(m_hDC, p.x, p.y, icon); }

  // Text.
  BOOL TextOut(int x, int y, LPCSTR text, int length) { return ::TextOut(m_hDC, x, y, text, length); }
  BOOL TextOut(int x, int y, const CString& text) { return ::TextOut(m_hDC, x, y, text, text.GetLength()); }
  // With DT_CALCRECT it draws nothing and writes the needed size into rc. A length of -1 means the
  // text ends at its null.
  int DrawText(LPCSTR text, int length, LPRECT rc, UINT format) {
    return ::DrawText(m_hDC, text, length, rc, format);
  }
  int DrawText(const CString& text, LPRECT rc, UINT format) {
    return ::DrawText(m_hDC, text, text.GetLength(), rc, format);
  }
  // Measures with the font selected now, so select the drawing font first.
  CSize GetTextExtent(LPCSTR text, int length) const;
  CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
  BOOL GetTextMetrics(TEXTMETRIC* tm) const { return ::GetTextMetrics(m_hDC, tm); }

 protected:
  bool m_bOwned = false;  // created with CreateCompatibleDC
};

// For use while handling WM_PAINT: BeginPaint also marks the window's update region as painted.
class CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  // Filled by BeginPaint and handed back to EndPaint, so leave it unchanged. Its rcPaint is the
  // area that needs drawing.
  PAINTSTRUCT m_ps;

 protected:
  HWND m_hWnd = nullptr;
};

// Coordinates start at the client area's top left, and drawing is clipped to that area.
class CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd = nullptr;
};

// Coordinates start at the window's own top left corner, so the caption and borders can be
// painted.
class CWindowDC : public CDC {
 public:
  explicit CWindowDC(CWnd* wnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd = nullptr;
};
