/*
 * Ties GDI device contexts to C++ objects by tracking who must give each handle back. A CDC either
 * borrows a handle or owns one it created, and m_bOwned tells the destructor which. Bare handles
 * go through FromHandle, which keeps one borrowed wrapper per handle in a map shared by all
 * callers. Code here that ends a DC drops its map entry first, because GDI may hand out the same
 * handle value again.
 */
#include "platform/mfc/Dc.h"

#include <map>
#include <memory>

#include "platform/mfc/Wnd.h"

namespace {
// The map owns its wrappers, so erasing an entry deletes the CDC but not the DC behind it.
std::map<HDC, std::unique_ptr<CDC>>& Temps() {
  static std::map<HDC, std::unique_ptr<CDC>> temps;
  return temps;
}
}  // namespace

CDC::~CDC() {
  if (m_bOwned && m_hDC) ::DeleteDC(m_hDC);
}

CDC* CDC::FromHandle(HDC hdc) {
  if (!hdc) return nullptr;
  auto& t = Temps();
  auto it = t.find(hdc);
  if (it != t.end()) return it->second.get();
  // The sweep starts at 257 entries and drops only handles GDI no longer knows, so live DCs can
  // still push the map past that size.
  if (t.size() > 256) {
    for (auto jt = t.begin(); jt != t.end();) {
      if (::GetObjectType(jt->first) == 0)
        jt = t.erase(jt);
      else
        ++jt;
    }
  }
  auto* dc = new CDC;
  dc->m_hDC = hdc;
  t[hdc].reset(dc);
  return dc;
}

void CDC::DeleteTempMap(HDC hdc) { Temps().erase(hdc); }

// Ownership stays with the caller: m_bOwned remains false.
BOOL CDC::Attach(HDC hdc) {
  if (!hdc || m_hDC) return FALSE;
  m_hDC = hdc;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  m_hDC = nullptr;
  m_bOwned = false;
  return h;
}

// With a null dc the new memory DC matches the screen.
BOOL CDC::CreateCompatibleDC(CDC* dc) {
  if (m_hDC) return FALSE;
  m_hDC = ::CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
  m_bOwned = m_hDC != nullptr;
  return m_hDC != nullptr;
}

// Deletes an attached DC too, whatever m_bOwned says.
BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  DeleteTempMap(m_hDC);
  BOOL ok = ::DeleteDC(m_hDC);
  m_hDC = nullptr;
  m_bOwned = false;
  return ok;
}

CPen* CDC::SelectObject(CPen* pen) {
  return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pen ? pen->m_hObject : nullptr)));
}
CBrush* CDC::SelectObject(CBrush* brush) {
  return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, brush ? brush->m_hObject : nullptr)));
}
CFont* CDC::SelectObject(CFont* font) {
  return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, font ? font->m_hObject : nullptr)));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  return CBitmap::FromHandle(
      static_cast<HBITMAP>(::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr)));
}
int CDC::SelectObject(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? static_cast<HRGN>(*rgn) : nullptr); }

CGdiObject* CDC::SelectStockObject(int index) {
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(index)));
}

CFont* CDC::GetCurrentFont() const {
  return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const {
  return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPoint CDC::SetViewportOrg(int x, int y) {
  // Zeroed first, so a failed call returns (0, 0).
  POINT old{};
  ::SetViewportOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  POINT old{};
  ::OffsetViewportOrgEx(m_hDC, dx, dy, &old);
  return CPoint(old);
}
CPoint CDC::GetViewportOrg() const {
  POINT p{};
  ::GetViewportOrgEx(m_hDC, &p);
  return CPoint(p);
}
CPoint CDC::SetBrushOrg(int x, int y) {
  POINT old{};
  ::SetBrushOrgEx(m_hDC, x, y, &old);
  return CPoint(old);
}

// The brush lives for this call only, and the DC's selected brush and background colour stay as
// they were.
void CDC::FillSolidRect(LPCRECT rc, COLORREF color) {
  HBRUSH b = ::CreateSolidBrush(color);
  ::FillRect(m_hDC, rc, b);
  ::DeleteObject(b);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, color);
}
void CDC::Draw3dRect(LPCRECT rc, COLORREF topLeft, COLORREF bottomRight) {
  Draw3dRect(rc->left, rc->top, rc->right - rc->left, rc->bottom - rc->top, topLeft, bottomRight);
}
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  // Both topLeft strips stop one unit short, leaving the shared corners to bottomRight. With x =
  // 10 and cx = 20, the right strip below gets left 30 and right 29, which is column 29 given from
  // its far side.
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

CPoint CDC::MoveTo(int x, int y) {
  POINT old{};
  ::MoveToEx(m_hDC, x, y, &old);
  return CPoint(old);
}

CSize CDC::GetTextExtent(LPCSTR text, int length) const {
  SIZE s{};
  ::GetTextExtentPoint32(m_hDC, text, length, &s);
  return CSize(s);
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { m_hDC = ::BeginPaint(m_hWnd, &m_ps); }
// The handle is nulled after EndPaint because ~CDC runs next and must find nothing to delete.
CPaintDC::~CPaintDC() {
  DeleteTempMap(m_hDC);
  ::EndPaint(m_hWnd, &m_ps);
  m_hDC = nullptr;
}

// A null wnd gives the DC of the whole screen.
CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { m_hDC = ::GetDC(m_hWnd); }
CClientDC::~CClientDC() {
  DeleteTempMap(m_hDC);
  ::ReleaseDC(m_hWnd, m_hDC);
  m_hDC = nullptr;
}

CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) { m_hDC = ::GetWindowDC(m_hWnd); }
CWindowDC::~CWindowDC() {
  DeleteTempMap(m_hDC);
  ::ReleaseDC(m_hWnd, m_hDC);
  m_hDC = nullptr;
}
