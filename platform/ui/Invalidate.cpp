/*
 * Keeps one bounding update rectangle per window, which grows when an area is invalidated and
 * shrinks when one is validated. Invalidation walks from a window down to its visible children,
 * turning the area into each child's client coordinates, and only records what is to be painted.
 * Painting follows when the message loop finds a window with an update, or at once through
 * UpdateWindow and RedrawWindow.
 */
#include <algorithm>
#include <functional>

#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/detail/UiState.h"

using namespace ui::detail;

namespace {

RECT ClientArea(const Wnd& w) {
  return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

// out is zeroed when nothing is shared. Areas that merely touch count as empty, since right and
// bottom are exclusive.
bool Intersect(RECT& out, const RECT& a, const RECT& b) {
  out = RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom)};
  if (out.right <= out.left || out.bottom <= out.top) {
    out = RECT{};
    return false;
  }
  return true;
}

// Separate areas merge into one box that also covers the gap: {0,0,10,10} and {20,20,30,30} give
// {0,0,30,30}. A call without erase does not cancel an earlier request to erase.
void AddUpdate(Wnd& w, const RECT& r, bool erase) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  if (!w.HasUpdate()) {
    w.update = r;
  } else {
    w.update = RECT{std::min(w.update.left, r.left), std::min(w.update.top, r.top),
                    std::max(w.update.right, r.right), std::max(w.update.bottom, r.bottom)};
  }
  if (erase) w.erase = true;
}

// rc is in the client coordinates of w.
void Invalidate(Wnd& w, const RECT* rc, bool erase, bool intoChildren, bool forceChildren) {
  RECT area = ClientArea(w);
  RECT r;
  if (!Intersect(r, rc ? *rc : area, area)) return;
  AddUpdate(w, r, erase);
  if (!w.IsChild()) MarkScreenDirty();
  if (!intoChildren) return;
  // A parent without WS_CLIPCHILDREN may paint over its children, so they have to repaint as well.
  bool descend = forceChildren || !(w.style & WS_CLIPCHILDREN);
  if (!descend) return;
  for (HWND c : w.children) {
    Wnd* cw = Get(c);
    if (!cw || !(cw->style & WS_VISIBLE)) continue;
    // Into the child's client coordinates.
    RECT cr = r;
    // A child's rect is relative to the parent's client area and its client rectangle to its own
    // window. With rect.left 50 and client.left 2, x = 60 in the parent becomes 8 in the child.
    // The recursive call clips the result.
    int dx = cw->rect.left + cw->client.left, dy = cw->rect.top + cw->client.top;
    cr.left -= dx;
    cr.right -= dx;
    cr.top -= dy;
    cr.bottom -= dy;
    // The child's frame counts too: a child whose window rectangle is touched repaints its frame.
    RECT wr{cw->rect.left, cw->rect.top, cw->rect.right, cw->rect.bottom};
    RECT hit;
    if (Intersect(hit, r, wr)) {
      if (cw->client.left != 0 || cw->client.top != 0 || cw->client.right != wr.right - wr.left ||
          cw->client.bottom != wr.bottom - wr.top)
        cw->ncPaint = true;
      Invalidate(*cw, &cr, erase, true, forceChildren);
    }
  }
}

}  // namespace

namespace ui {
void InvalidateTree(HWND hwnd, const RECT* rc, bool erase) {
  if (Wnd* w = Get(hwnd)) Invalidate(*w, rc, erase, true, true);
}
}  // namespace ui

BOOL InvalidateRect(HWND hwnd, const RECT* rc, BOOL erase) {
  if (!hwnd) {
    // The whole screen: every top-level window.
    for (HWND h : State().topLevels) InvalidateRect(h, nullptr, erase);
    return TRUE;
  }
  Wnd* w = Get(hwnd);
  if (!w) return FALSE;
  Invalidate(*w, rc, erase != FALSE, true, false);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rc) {
  Wnd* w = Get(hwnd);
  if (!w) return FALSE;
  if (!rc) {
    w->update = RECT{};
    w->erase = false;
    return TRUE;
  }
  // A bounding rectangle can only shrink when the validated part covers whole sides of it.
  RECT u = w->update;
  // With update {0,0,100,100}, validating {0,0,100,40} leaves {0,40,100,100}. Validating
  // {0,0,50,50} spans neither the full width nor the full height and changes nothing.
  if (rc->left <= u.left && rc->right >= u.right) {
    if (rc->top <= u.top && rc->bottom > u.top) u.top = std::min(u.bottom, rc->bottom);
    if (rc->bottom >= u.bottom && rc->top < u.bottom) u.bottom = std::max(u.top, rc->top);
  }
  if (rc->top <= u.top && rc->bottom >= u.bottom) {
    if (rc->left <= u.left && rc->right > u.left) u.left = std::min(u.right, rc->right);
    if (rc->right >= u.right && rc->left < u.right) u.right = std::max(u.left, rc->left);
  }
  w->update = (u.right > u.left && u.bottom > u.top) ? u : RECT{};
  if (!w->HasUpdate()) w->erase = false;
  return TRUE;
}

// Paints this window only, bypassing the queue; children keep their updates for the loop.
BOOL UpdateWindow(HWND hwnd) {
  Wnd* w = Get(hwnd);
  if (!w) return FALSE;
  if (w->HasUpdate() && IsWindowVisible(hwnd)) SendMessage(hwnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rc, HRGN rgn, UINT flags) {
  Wnd* w = Get(hwnd);
  if (!w) return FALSE;
  RECT box;
  const RECT* area = rc;
  if (!rc && rgn) {
    if (!ui::detail::RegionBox(rgn, &box)) return TRUE;
    area = &box;
  }
  if (flags & RDW_INVALIDATE) {
    bool children = (flags & RDW_ALLCHILDREN) != 0;
    Invalidate(*w, area, (flags & RDW_ERASE) != 0, !(flags & RDW_NOCHILDREN), children);
    if (flags & RDW_FRAME) w->ncPaint = true;
  }
  if (flags & RDW_VALIDATE) ValidateRect(hwnd, area);
  if (flags & RDW_UPDATENOW) {
    // Handles are collected before anything is sent, because a paint handler may destroy windows
    // or change the child lists. Parents come before their children.
    std::vector<HWND> order;
    std::function<void(HWND)> walk = [&](HWND h) {
      Wnd* x = Get(h);
      if (!x) return;
      order.push_back(h);
      if (flags & RDW_ALLCHILDREN || !(flags & RDW_NOCHILDREN))
        for (auto it = x->children.rbegin(); it != x->children.rend(); ++it) walk(*it);
    };
    walk(hwnd);
    for (HWND h : order) {
      Wnd* x = Get(h);
      if (!x || !IsWindowVisible(h)) continue;
      if (x->ncPaint && (flags & RDW_FRAME)) {
        x->ncPaint = false;
        SendMessage(h, WM_NCPAINT, 1, 0);
      }
      // Looked up again because the WM_NCPAINT handler may have destroyed the window.
      if ((x = Get(h)) && x->HasUpdate()) SendMessage(h, WM_PAINT, 0, 0);
    }
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT out, BOOL) {
  Wnd* w = Get(hwnd);
  if (!w) return FALSE;
  if (out) *out = w->update;
  return w->HasUpdate() ? TRUE : FALSE;
}

// Invalidates the bounding box of the region, which can be more than the region itself.
BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  if (!rgn) return InvalidateRect(hwnd, nullptr, erase);
  RECT box;
  if (!ui::detail::RegionBox(rgn, &box)) return TRUE;
  return InvalidateRect(hwnd, &box, erase);
}
