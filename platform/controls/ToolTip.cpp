/*
 * Keeps a list of tools and shows the text of one at a time in a pop-up window. A relayed mouse
 * move over a tool makes it pending and starts the show timer; when that fires and the cursor is
 * still there, Show sizes and places the window and starts two more timers, one watching the
 * cursor and one ending the display. The pending and the shown tool are indexes into the list, so
 * code that removes tools must reset both.
 */
#include "platform/controls/ToolTip.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/ControlBase.h"
#include "platform/controls/Controls.h"

namespace controls {

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr UINT_PTR kWatchTimer = 2;
constexpr UINT_PTR kPopTimer = 3;
// Milliseconds between looks at the cursor while a tip is up. Polling is needed because no mouse
// move is relayed once the cursor has left the owner's windows.
constexpr UINT kWatchPeriod = 100;

class ToolTip : public Control {
 public:
  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_CREATE:
        // A tip is a borderless pop-up above everything that never takes the activation (made as an
        // overlapped window it would have a caption).
        SetWindowLongPtr(hwnd, GWL_STYLE,
                         static_cast<LONG_PTR>((Style() & ~(WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU)) |
                                               WS_POPUP));
        SetWindowLongPtr(hwnd, GWL_EXSTYLE,
                         static_cast<LONG_PTR>(ExStyle() | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE));
        // Changed style bits affect the frame only after SWP_FRAMECHANGED; the other flags keep
        // size, position and order as they are.
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return 0;
      case TTM_ADDTOOL:
      case TTM_UPDATETIPTEXT: {
        auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
        if (!info) return FALSE;
        // The text is copied into a string, so the caller may free its buffer afterwards. A null
        // text becomes an empty one, for which Show displays nothing.
        Tool t{info->uFlags, info->hwnd, info->uId, info->rect, info->lpszText ? info->lpszText : ""};
        // Owner and id together identify a tool. Adding a known pair overwrites it in place, which
        // keeps the indexes of the other tools valid; an update changes its text alone.
        auto it = Find(info->hwnd, info->uId);
        if (it != m_tools.end()) {
          if (msg == TTM_UPDATETIPTEXT) {
            it->text = t.text;
            if (m_shown == static_cast<int>(it - m_tools.begin())) InvalidateRect(hwnd, nullptr, TRUE);
          } else {
            *it = t;
          }
          return TRUE;
        }
        if (msg == TTM_UPDATETIPTEXT) return FALSE;
        m_tools.push_back(t);
        return TRUE;
      }
      case TTM_DELTOOL: {
        auto* info = reinterpret_cast<const TOOLINFO*>(lParam);
        if (!info) return 0;
        auto it = Find(info->hwnd, info->uId);
        if (it != m_tools.end()) {
          // Both indexes are reset before the erase, which moves later tools down by one and would
          // leave them naming another tool. A show timer still running then finds -1 and shows
          // nothing.
          Pop();
          m_pending = -1;
          m_tools.erase(it);
        }
        return 0;
      }
      case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(m_tools.size());
      case TTM_ACTIVATE:
        m_active = wParam != 0;
        if (!m_active) Pop();
        return 0;
      case TTM_SETDELAYTIME: {
        // The low word is read as signed, so 0xFFFF becomes -1 and selects the default delay.
        int ms = static_cast<int>(static_cast<short>(LOWORD(lParam)));
        if (wParam == TTDT_INITIAL) m_initial = ms < 0 ? 500 : ms;
        if (wParam == TTDT_AUTOPOP) m_autoPop = ms < 0 ? 5000 : ms;
        if (wParam == TTDT_AUTOMATIC) {
          m_initial = ms < 0 ? 500 : ms;
          // The automatic setting derives the display time from the initial delay: 300 gives 300
          // ms to appear and 3000 ms on screen.
          m_autoPop = ms < 0 ? 5000 : ms * 10;
        }
        return 0;
      }
      case TTM_POP:
        Pop();
        return 0;
      case TTM_RELAYEVENT:
        Relay(reinterpret_cast<const MSG*>(lParam));
        return 0;
      case WM_TIMER:
        OnTimer(wParam);
        return 0;
      case WM_PAINT: {
        PaintScope p(hwnd, Font());
        RECT rc = Client();
        FillRect(p.dc, &rc, GetSysColorBrush(COLOR_INFOBK));
        FrameRect(p.dc, &rc, GetSysColorBrush(COLOR_INFOTEXT));
        if (m_shown >= 0 && m_shown < static_cast<int>(m_tools.size())) {
          SetBkMode(p.dc, TRANSPARENT);
          SetTextColor(p.dc, GetSysColor(COLOR_INFOTEXT));
          RECT t = rc;
          InflateRect(&t, -3, -2);
          const std::string& s = m_tools[static_cast<std::size_t>(m_shown)].text;
          DrawText(p.dc, s.c_str(), static_cast<int>(s.size()), &t, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        }
        return 0;
      }
      case WM_NCHITTEST:
        // The mouse passes through the tip to the window beneath, so a tip lying over its tool
        // does not cut it off from the mouse.
        return HTTRANSPARENT;
      case WM_MOUSEACTIVATE:
        return 3;
      default:
        return Control::Proc(msg, wParam, lParam);
    }
  }

 private:
  struct Tool {
    UINT flags = 0;
    HWND owner = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    std::string text;
  };

  // Returns end() when the pair is unknown; the iterator holds only until the list changes.
  std::vector<Tool>::iterator Find(HWND owner, UINT_PTR id) {
    return std::find_if(m_tools.begin(), m_tools.end(),
                        [&](const Tool& t) { return t.owner == owner && t.id == id; });
  }

  // The tool under the screen point, -1 for none.
  // (By rectangles: a transparent label above a tool does not hide it.)
  int ToolAt(POINT screen) const {
    for (std::size_t i = 0; i < m_tools.size(); ++i) {
      const Tool& t = m_tools[i];
      // With TTF_IDISHWND the id is itself the handle of the tool's window, and its whole window
      // rectangle counts. Otherwise the stored client rectangle is converted on each call, so it
      // follows an owner that moves.
      HWND holder = (t.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(t.id) : t.owner;
      if (!IsWindow(holder) || !IsWindowVisible(holder)) continue;
      RECT area = t.rect;
      if (t.flags & TTF_IDISHWND) {
        GetWindowRect(holder, &area);
      } else {
        POINT tl{area.left, area.top}, br{area.right, area.bottom};
        ClientToScreen(holder, &tl);
        ClientToScreen(holder, &br);
        area = RECT{tl.x, tl.y, br.x, br.y};
      }
      // The first match in list order wins when areas overlap.
      if (PtInRect(&area, screen)) return static_cast<int>(i);
    }
    return -1;
  }

  void Relay(const MSG* m) {
    if (!m || !m_active) return;
    // Mouse messages carry client coordinates of the window they were sent to, while ToolAt
    // compares in screen coordinates.
    POINT screen{GET_X_LPARAM(m->lParam), GET_Y_LPARAM(m->lParam)};
    ClientToScreen(m->hwnd, &screen);
    switch (m->message) {
      case WM_MOUSEMOVE: {
        int tool = ToolAt(screen);
        if (tool == m_shown && m_shown >= 0) return;
        if (m_shown >= 0) Pop();
        if (tool < 0) {
          m_pending = -1;
          KillTimer(hwnd, kShowTimer);
          return;
        }
        // Only a change of tool starts the timer, so further moves within the same tool do not
        // restart the delay.
        if (tool != m_pending) {
          m_pending = tool;
          SetTimer(hwnd, kShowTimer, static_cast<UINT>(m_initial), nullptr);
        }
        return;
      }
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
        Pop();
        // With nothing pending, the next move over the same tool starts a full new delay.
        m_pending = -1;
        KillTimer(hwnd, kShowTimer);
        return;
      default:
        return;
    }
  }

  void OnTimer(UINT_PTR id) {
    POINT cursor;
    GetCursorPos(&cursor);
    if (id == kShowTimer) {
      // A timer repeats until it is killed, and this one must act once.
      KillTimer(hwnd, kShowTimer);
      int tool = m_pending;
      m_pending = -1;
      // The cursor may have left without a relayed message, so its present position is tested
      // against the tool again.
      if (tool >= 0 && ToolAt(cursor) == tool) Show(tool, cursor);
    } else if (id == kWatchTimer) {
      if (m_shown >= 0 && ToolAt(cursor) != m_shown) Pop();
    } else if (id == kPopTimer) {
      Pop();
    }
  }

  void Show(int tool, POINT cursor) {
    const std::string& s = m_tools[static_cast<std::size_t>(tool)].text;
    if (s.empty()) return;
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, Font());
    SIZE size = TextExtent(dc, s);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // Painting insets the text by 3 and 2 pixels a side, so 8 and 6 leave 2 pixels spare each way:
    // a text of 100 by 16 gets a window of 108 by 22.
    int w = size.cx + 8, h = size.cy + 6;
    int x = cursor.x, y = cursor.y + 20;
    // The inner maximum keeps the clamp's limits in order when the tip is wider than the screen;
    // the tip then starts at 0.
    x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - w));
    // A tip that would cross the bottom goes above the cursor: on a screen 768 high, a cursor at
    // 750 and a height of 22 give 726.
    if (y + h > GetSystemMetrics(SM_CYSCREEN)) y = cursor.y - h - 2;
    m_shown = tool;
    SetWindowPos(hwnd, HWND_TOPMOST, x, y, w, h, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(hwnd, nullptr, TRUE);
    SetTimer(hwnd, kWatchTimer, kWatchPeriod, nullptr);
    SetTimer(hwnd, kPopTimer, static_cast<UINT>(m_autoPop), nullptr);
  }

  // Does nothing when no tip is up. The pending tool and its timer are left alone, so callers that
  // want to cancel those do it themselves.
  void Pop() {
    if (m_shown < 0) return;
    m_shown = -1;
    KillTimer(hwnd, kWatchTimer);
    KillTimer(hwnd, kPopTimer);
    ShowWindow(hwnd, SW_HIDE);
  }

  std::vector<Tool> m_tools;
  int m_pending = -1;
  int m_shown = -1;
  int m_initial = 500;
  int m_autoPop = 5000;
  bool m_active = true;
};

}  // namespace

void RegisterToolTipClass() { RegisterControl<ToolTip>(kToolTipClass, CS_SAVEBITS); }

}  // namespace controls
