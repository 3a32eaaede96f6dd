/*
 * Turns window state into clipped drawing contexts on the top-level window's surface, and builds
 * the default painting on them. BeginPaint, GetDC and GetWindowDC share one path: VisibleRegion
 * works out what can be seen, MarkSurfaceDamage gets its bounding box, and MakeDc joins surface,
 * origin and clip. Rectangles are brought into surface coordinates before they are combined. The
 * caller gives each context back through EndPaint or ReleaseDC, which delete it.
 */
#include "platform/ui/detail/Painting.h"

#include <algorithm>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/RegionAccess.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/detail/UiState.h"

using namespace ui::detail;

namespace {

RECT Offset(RECT r, POINT by) { return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

// A window's rectangle in its top-level surface.
RECT WindowRectInSurface(const Wnd& w) {
  // Screen origin less the top-level corner: a child at screen (130, 90) under a top-level window
  // at (100, 50) starts at (30, 40) in the surface.
  Wnd* top = TopLevelOf(const_cast<Wnd*>(&w));
  POINT o = WindowOriginOnScreen(w);
  if (top) {
    o.x -= top->rect.left;
    o.y -= top->rect.top;
  }
  return RECT{o.x, o.y, o.x + (w.rect.right - w.rect.left), o.y + (w.rect.bottom - w.rect.top)};
}

RECT ClientRectInSurface(const Wnd& w) {
  POINT o = ClientOriginInSurface(w);
  return RECT{o.x, o.y, o.x + (w.client.right - w.client.left), o.y + (w.client.bottom - w.client.top)};
}

// Removes from `rgn` the siblings of `w` that lie above it.
void ClipSiblingsAbove(Region& rgn, const Wnd& w) {
  Wnd* p = Get(w.parent);
  if (!p) return;
  // The child list runs from the topmost down, so the walk stops at the window itself and the
  // siblings below it take nothing away.
  for (HWND s : p->children) {
    if (s == w.hwnd) break;
    Wnd* sw = Get(s);
    if (!sw || !(sw->style & WS_VISIBLE)) continue;
    rgn = Region::Combine(rgn, Region::FromRect(WindowRectInSurface(*sw)), RGN_DIFF);
  }
}

// What of the window (its client area, or all of it) can be seen, in surface coordinates.
Region VisibleRegion(const Wnd& w, bool clientOnly) {
  Region rgn = Region::FromRect(clientOnly ? ClientRectInSurface(w) : WindowRectInSurface(w));
  if (w.style & WS_CLIPCHILDREN) {
    for (HWND c : w.children) {
      Wnd* cw = Get(c);
      if (!cw || !(cw->style & WS_VISIBLE)) continue;
      rgn = Region::Combine(rgn, Region::FromRect(WindowRectInSurface(*cw)), RGN_DIFF);
    }
  }
  // Climbs to the top level, cutting by each parent's client area, so a part that sticks out of
  // any ancestor is lost. WS_CLIPSIBLINGS is tested at each level: an ancestor's covering siblings
  // hide this window too.
  const Wnd* cur = &w;
  while (cur->IsChild()) {
    if (cur->style & WS_CLIPSIBLINGS) ClipSiblingsAbove(rgn, *cur);
    Wnd* p = Get(cur->parent);
    if (!p) break;
    rgn = Region::Combine(rgn, Region::FromRect(ClientRectInSurface(*p)), RGN_AND);
    cur = p;
  }
  return rgn;
}

HDC MakeDc(Wnd& w, const Region& clip, bool clientOrigin) {
  Wnd* top = TopLevelOf(&w);
  if (!top || !top->surface) return CreateSurfaceDC(nullptr, POINT{}, nullptr);
  POINT origin;
  if (clientOrigin) {
    origin = ClientOriginInSurface(w);
  } else {
    RECT r = WindowRectInSurface(w);
    origin = POINT{r.left, r.top};
  }
  HRGN h = CreateRgnFromValue(clip);
  HDC dc = CreateSurfaceDC(top->surface.get(), origin, h);
  // The handle lives only for this call, so the context must not lean on it afterwards.
  DeleteObject(h);
  return dc;
}

Surface& ScratchSurface() {
  static Surface s;
  int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  // Rebuilt only when the screen metrics change, so drawings on it last from one null-window
  // context to the next.
  if (s.width != cx || s.height != cy) s = Surface(cx, cy);
  return s;
}

HBRUSH BrushFromClass(HBRUSH b) {
  auto v = reinterpret_cast<std::uintptr_t>(b);
  // A class may give a system colour index plus one in place of a brush: 16 becomes index 15. Zero
  // passes through as null, which DefaultErase takes as no background.
  if (v > 0 && v <= 31) return GetSysColorBrush(static_cast<int>(v) - 1);
  return b;
}

}  // namespace

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
  Wnd* w = Get(hwnd);
  if (!w || !ps) return nullptr;
  *ps = PAINTSTRUCT{};
  ps->rcPaint = w->update;
  bool erase = w->erase;
  // Cleared before WM_ERASEBKGND goes out, so whatever the handler invalidates stays pending for
  // the next paint.
  w->update = RECT{};
  w->erase = false;
  Region clip = VisibleRegion(*w, true);
  // An empty update rectangle gives an empty clip, not the whole client area.
  if (ps->rcPaint.right > ps->rcPaint.left && ps->rcPaint.bottom > ps->rcPaint.top)
    clip = Region::Combine(clip, Region::FromRect(Offset(ps->rcPaint, ClientOriginInSurface(*w))), RGN_AND);
  else
    clip = Region();
  ps->hdc = MakeDc(*w, clip, true);
  if (!clip.IsEmpty()) {
    RECT box = clip.Bounds();
    MarkSurfaceDamage(*w, &box);
  }
  if (erase) {
    // The handler may run any code, even destroy the window, so `w` is not used after this call.
    ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) ? FALSE : TRUE;
  }
  return ps->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (!ps || !ps->hdc) return FALSE;
  DeleteDC(ps->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (!hwnd) return CreateSurfaceDC(&ScratchSurface(), POINT{}, nullptr);
  Wnd* w = Get(hwnd);
  if (!w) return nullptr;
  Region clip = VisibleRegion(*w, true);
  // The caller may draw anywhere inside the clip, so its whole box is marked as damaged before the
  // context is handed out.
  RECT box = clip.Bounds();
  MarkSurfaceDamage(*w, &box);
  return MakeDc(*w, clip, true);
}

HDC GetWindowDC(HWND hwnd) {
  if (!hwnd) return GetDC(nullptr);
  Wnd* w = Get(hwnd);
  if (!w) return nullptr;
  Region clip = VisibleRegion(*w, false);
  RECT box = clip.Bounds();
  MarkSurfaceDamage(*w, &box);
  return MakeDc(*w, clip, false);
}

int ReleaseDC(HWND, HDC hdc) {
  if (!hdc) return 0;
  return DeleteDC(hdc) ? 1 : 0;
}

// ---- window shapes ----

int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
  Wnd* w = Get(hwnd);
  if (!w) return 0;
  HRGN old = w->region;
  // The window takes ownership: the caller must not delete `rgn` after success. The previous
  // region is freed here, unless the same handle was passed again. When 0 is returned, ownership
  // has not moved.
  w->region = rgn;
  if (old && old != rgn) DeleteObject(old);
  if (redraw) {
    if (w->IsChild()) {
      if (Wnd* p = Get(w->parent)) {
        // A child's rectangle is in its parent's client coordinates, as InvalidateTree expects;
        // the parent has to repaint what the new shape uncovers.
        RECT r = w->rect;
        ui::InvalidateTree(p->hwnd, &r, true);
      }
    }
    w->ncPaint = true;
  }
  MarkSurfaceDamage(*w, nullptr);
  return 1;
}

int GetWindowRgn(HWND hwnd, HRGN out) {
  Wnd* w = Get(hwnd);
  if (!w || !w->region || !out) return ERROR;
  return CombineRgn(out, w->region, nullptr, RGN_COPY);
}

namespace ui::detail {

void DeleteRegion(HRGN rgn) {
  if (rgn) DeleteObject(rgn);
}

bool RegionBox(HRGN rgn, RECT* out) {
  RECT r{};
  int kind = GetRgnBox(rgn, &r);
  if (kind == ERROR || kind == NULLREGION) return false;
  if (out) *out = r;
  return true;
}

bool RegionContains(HRGN rgn, int x, int y) { return PtInRegion(rgn, x, y) != FALSE; }

void DefaultPaint(HWND hwnd) {
  // hdc starts null, so if BeginPaint refuses the window, EndPaint just returns FALSE. The pair
  // empties the update region even though nothing is drawn, which stops WM_PAINT from coming
  // again.
  PAINTSTRUCT ps;
  BeginPaint(hwnd, &ps);
  EndPaint(hwnd, &ps);
}

LRESULT DefaultErase(HWND hwnd, WPARAM hdc) {
  Wnd* w = Get(hwnd);
  if (!w || !hdc) return 0;
  HBRUSH b = BrushFromClass(w->cls->wc.hbrBackground);
  if (!b) return 0;
  RECT rc;
  GetClientRect(hwnd, &rc);
  FillRect(reinterpret_cast<HDC>(hdc), &rc, b);
  return 1;
}

void DefaultNcPaint(HWND hwnd) {
  Wnd* w = Get(hwnd);
  if (!w) return;
  int ww = w->rect.right - w->rect.left, wh = w->rect.bottom - w->rect.top;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  // Leave the client area alone.
  ExcludeClipRect(dc, w->client.left, w->client.top, w->client.right, w->client.bottom);
  // A window context starts at the window's own corner, so the frame runs from (0, 0) to the full
  // size.
  RECT all{0, 0, ww, wh};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  HBRUSH frame = CreateSolidBrush(RGB(64, 64, 64));
  FrameRect(dc, &all, frame);
  DeleteObject(frame);
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; a plain nonzero test would give a caption
  // to a window with only a border.
  if ((w->style & WS_CAPTION) == WS_CAPTION) {
    bool active = State().active == hwnd;
    RECT cap{w->client.left, w->client.top - GetSystemMetrics(SM_CYCAPTION), w->client.right, w->client.top};
    HBRUSH cb = CreateSolidBrush(active ? RGB(10, 36, 106) : RGB(128, 128, 128));
    FillRect(dc, &cap, cb);
    DeleteObject(cb);
    HFONT font = CreateFont(12, 6, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    RECT tr = cap;
    tr.left += 4;
    DrawText(dc, w->text.c_str(), static_cast<int>(w->text.size()), &tr,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    // The old font goes back first, since a GDI object must not be deleted while it is selected.
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
  ReleaseDC(hwnd, dc);
}

LRESULT DefaultCtlColor(UINT msg, WPARAM hdc) {
  HDC dc = reinterpret_cast<HDC>(hdc);
  // Edits and list boxes get the window colour, other kinds the button face. Text background and
  // returned brush follow the same choice, so the cells behind the letters match the fill.
  bool window = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
  if (dc) {
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
  }
  return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
}

}  // namespace ui::detail
