/*
 * Gives messages their default handling when a window procedure passes them on. Many answers start
 * a further message or call instead of doing the work here: a press on the caption becomes
 * WM_SYSCOMMAND, which starts a drag, and WM_CLOSE destroys the window. The non-client size worked
 * out here fixes the client rectangle that the default hit test then reads. Dragging only records
 * its starting state in the shared UiState; the input routing moves the window and ends the drag.
 */
#include <algorithm>
#include <cstring>

#include "platform/ui/Backend.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/detail/Painting.h"
#include "platform/ui/detail/UiState.h"

using namespace ui::detail;

namespace {

// Works in window coordinates, with the caption as the strip just above the client area. With a
// client top of 24 and a caption height of 20, y from 4 to 23 is caption and 0 to 3 is border.
LRESULT HitTestDefault(Wnd& w, POINT screen) {
  POINT o = WindowOriginOnScreen(w);
  int x = screen.x - o.x, y = screen.y - o.y;
  int wd = w.rect.right - w.rect.left, ht = w.rect.bottom - w.rect.top;
  if (x < 0 || y < 0 || x >= wd || y >= ht) return HTNOWHERE;
  if (x >= w.client.left && x < w.client.right && y >= w.client.top && y < w.client.bottom) return HTCLIENT;
  if ((w.style & WS_CAPTION) == WS_CAPTION && y < w.client.top &&
      y >= w.client.top - GetSystemMetrics(SM_CYCAPTION) && x >= w.client.left && x < w.client.right)
    return HTCAPTION;
  return HTBORDER;
}

void StartDrag(HWND hwnd) {
  UiState& s = State();
  Wnd* w = Get(hwnd);
  // Maximised windows move too: the main frame is always maximised, to keep its caption hidden.
  if (!w || w->IsChild()) return;
  // The release of the left button ends a drag, so one must not start when the button is already
  // up.
  if (!s.buttons[0]) return;
  if (ui::Backend* b = ui::GetBackend(); b && b->BeginWindowMove(hwnd)) {
    // The windowing system moves it from here and takes the button's release.
    s.buttons[0] = false;
    return;
  }
  // The pointer and window positions at the start are kept together; later moves are worked out
  // from this pair.
  s.dragWnd = hwnd;
  s.dragAnchor = s.cursor;
  s.dragStartRect = w->rect;
  SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
}

}  // namespace

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Wnd* w = Get(hwnd);
  if (!w) return 0;
  switch (msg) {
    // The window's text is taken from the creation data here, so a procedure that handles
    // WM_NCCREATE itself must still pass it on to get its text set.
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      if (cs && cs->lpszName) w->text = cs->lpszName;
      return TRUE;
    }
    case WM_NCCALCSIZE: {
      RECT* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      // Only the first matching frame style counts, and a client edge adds 2 to it on each side.
      int border = 0;
      if (w->style & WS_THICKFRAME)
        border = GetSystemMetrics(SM_CXFRAME);
      else if (w->style & WS_DLGFRAME)
        border = GetSystemMetrics(SM_CXDLGFRAME);
      else if (w->style & WS_BORDER)
        border = GetSystemMetrics(SM_CXBORDER);
      if (w->exStyle & WS_EX_CLIENTEDGE) border += 2;
      int caption = ((w->style & WS_CAPTION) == WS_CAPTION) ? GetSystemMetrics(SM_CYCAPTION) : 0;
      r->left += border;
      r->right -= border;
      r->top += border + caption;
      r->bottom -= border;
      // A window smaller than its frame gets an empty client area, never one with negative size.
      if (r->right < r->left) r->right = r->left;
      if (r->bottom < r->top) r->bottom = r->top;
      return 0;
    }
    case WM_NCHITTEST:
      return HitTestDefault(*w, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_SETCURSOR: {
      // The parent is asked first and a nonzero answer ends the matter. As each parent does the
      // same by default, an ancestor can set the cursor for everything inside it.
      if (w->IsChild() && Get(w->parent)) {
        if (SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      }
      // Hit-test codes can be negative, as HTTRANSPARENT is, hence the signed cast of the low
      // word.
      int hit = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
      if (hit == HTCLIENT) {
        // The parent's handler may have destroyed this window, so the handle is looked up again
        // before w is used.
        if (Get(hwnd) && w->cls->wc.hCursor) {
          SetCursor(w->cls->wc.hCursor);
          return TRUE;
        }
        return FALSE;
      }
      SetCursor(LoadCursor(nullptr, IDC_ARROW));
      return FALSE;
    }
    case WM_NCLBUTTONDOWN:
      if (wParam == HTCAPTION) SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam);
      return 0;
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTCAPTION && !w->IsChild() && (w->style & WS_MAXIMIZEBOX))
        SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits carry extra data and are masked off: SC_MOVE | HTCAPTION is 0xF012 and
      // matches SC_MOVE, 0xF010.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendMessage(hwnd, WM_CLOSE, 0, 0);
          return 0;
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          return 0;
        case SC_MAXIMIZE:
          ShowWindow(hwnd, SW_MAXIMIZE);
          return 0;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          return 0;
        case SC_MOVE:
          StartDrag(hwnd);
          return 0;
        default:
          return 0;
      }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SETTEXT: {
      const char* t = reinterpret_cast<const char*>(lParam);
      w->text = t ? t : "";
      if (!w->IsChild()) w->ncPaint = true;
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buf = reinterpret_cast<char*>(lParam);
      int size = static_cast<int>(wParam);
      if (!buf || size <= 0) return 0;
      // The size counts the closing zero: with a size of 5, "window" is cut to "wind" and 4 is
      // returned.
      int n = std::min(static_cast<int>(w->text.size()), size - 1);
      std::memcpy(buf, w->text.data(), static_cast<size_t>(n));
      buf[n] = '\0';
      return n;
    }
    case WM_SETICON: {
      if (wParam != ICON_BIG) return 0;
      // The previous icon goes back to the sender and is not destroyed here.
      HICON old = w->icon;
      w->icon = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
      return wParam == ICON_BIG ? reinterpret_cast<LRESULT>(w->icon) : 0;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) {
        HWND f = GetFocus();
        // A focus already on this window or one of its children stays where it is.
        if (!f || (f != hwnd && !IsChild(hwnd, f))) SetFocus(hwnd);
      }
      return 0;
    case WM_NCACTIVATE:
      if (!w->IsChild()) w->ncPaint = true;
      return TRUE;
    case WM_PAINT:
      ui::detail::DefaultPaint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return ui::detail::DefaultErase(hwnd, wParam);
    case WM_NCPAINT:
      ui::detail::DefaultNcPaint(hwnd);
      return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return ui::detail::DefaultCtlColor(msg, wParam);
    case WM_MOUSEWHEEL:
      // An unhandled wheel message climbs from parent to parent until one handles it or a
      // top-level window is reached.
      if (w->IsChild() && Get(w->parent)) return SendMessage(w->parent, msg, wParam, lParam);
      return 0;
    default:
      return 0;
  }
}
