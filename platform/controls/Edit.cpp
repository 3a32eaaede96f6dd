// The single-line edit control: typing CP936 text (a double-byte character arrives as two WM_CHAR
// bytes and is inserted whole), the caret and a selection moved by the arrows, Home and End (with
// Shift to select) and by the mouse, Backspace and Delete, a read-only state, and automatic horizontal
// scrolling with ES_AUTOHSCROLL (without it, text that would not fit is refused). No clipboard.
// With ES_MULTILINE the text is laid out in lines, broken at "\r\n" and wrapped at the client width
// (between whole characters); Enter makes a new line with ES_WANTRETURN, Up and Down move between
// lines, and the control scrolls by lines to keep the caret in view, telling its parent EN_VSCROLL.
#include <algorithm>
#include <vector>

#include "platform/controls/ControlBase.h"
#include "platform/controls/Controls.h"

namespace controls {

namespace {

// Pixels kept free at each side of the text, so the usable width is the client width less 2 *
// kMargin.
constexpr int kMargin = 2;
// Counted in bytes, as m_limit is; a double-byte character uses up two.
constexpr int kDefaultLimit = 30000;

// Means something only for a byte known to start a character, because CP936 trail bytes overlap
// this range. That is why positions are found by stepping from the start of the text or line and
// not by looking at one byte.
bool IsLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Positions are byte offsets into m_text. Apart from WM_SETTEXT, the handlers that move the caret
// or edit the text end in Changed, which scrolls, repaints and, after an edit, copies m_text to
// the window text. Insert and Erase make the edits.
class Edit : public Control {
 public:
  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_CREATE:
        m_text = Text();
        return 0;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_SETTEXT: {
        // DefWindowProc has to run first: it stores the window text that is then read into m_text.
        // The caret, the scroll offsets and the pending lead byte belong to the old text, so they
        // are reset with it.
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        m_text = Text();
        m_caret = m_anchor = 0;
        m_scroll = 0;
        m_top = 0;
        m_lead = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(EN_CHANGE);
        return r;
      }
      case WM_CHAR:
        OnChar(static_cast<unsigned char>(wParam & 0xFF));
        return 0;
      case WM_KEYDOWN:
        if (OnKey(static_cast<UINT>(wParam))) return 0;
        return Control::Proc(msg, wParam, lParam);
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // SetFocus sends the focus messages before it returns, and a parent answering them may
        // destroy this window.
        if (!IsWindow(hwnd)) return 0;
        std::size_t at = PosFromPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        bool shift = (wParam & MK_SHIFT) != 0;
        m_caret = at;
        // With Shift the anchor stays, so the selection runs from it to the click; otherwise it is
        // empty until the mouse moves.
        if (!shift) m_anchor = at;
        m_selecting = true;
        // Capture keeps the mouse messages coming when the pointer leaves the control, so a drag
        // can go on past its edge.
        SetCapture(hwnd);
        Changed(false);
        return 0;
      }
      case WM_MOUSEMOVE:
        if (m_selecting) {
          m_caret = PosFromPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
          Changed(false);
        }
        return 0;
      case WM_LBUTTONUP:
        if (m_selecting) {
          m_selecting = false;
          if (GetCapture() == hwnd) ReleaseCapture();
        }
        return 0;
      case WM_SETFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(EN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        // A lead byte still waiting for its trail byte is dropped; otherwise it would pair up with
        // the first byte typed after the focus returns.
        m_lead = 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(EN_KILLFOCUS);
        return 0;
      case WM_SETCURSOR:
        SetCursor(LoadCursor(nullptr, IDC_IBEAM));
        return TRUE;
      case EM_GETSEL: {
        auto [a, b] = Selection();
        // Both pointers are optional and receive the full offsets; the returned words are capped
        // at 0xFFFF because each has only 16 bits.
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(a);
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(b);
        return MAKELRESULT(static_cast<WORD>(std::min<std::size_t>(a, 0xFFFF)), static_cast<WORD>(std::min<std::size_t>(b, 0xFFFF)));
      }
      case EM_SETSEL: {
        long start = static_cast<long>(static_cast<int>(wParam)), end = static_cast<long>(lParam);
        if (start == -1) {
          m_anchor = m_caret;  // -1: no selection, the caret stays
        } else {
          std::size_t n = m_text.size();
          std::size_t a = static_cast<std::size_t>(std::clamp<long>(start, 0, static_cast<long>(n)));
          // A negative end means the end of the text: start 0 and end -1 in a text of 10 bytes
          // give anchor 0 and caret 10.
          std::size_t b = end < 0 ? n : static_cast<std::size_t>(std::min<long>(end, static_cast<long>(n)));
          // A caller may name the middle of a double-byte character; each end moves back to its
          // first byte, so the selection does not split it.
          m_anchor = Boundary(a);
          m_caret = Boundary(b);
        }
        Changed(false);
        return 0;
      }
      case EM_REPLACESEL:
        // Null counts as empty text, which deletes the selection. ES_READONLY is tested in OnChar
        // and OnKey but not here, so a program can still change a read-only edit.
        Insert(lParam ? reinterpret_cast<const char*>(lParam) : "");
        return 0;
      case EM_SETREADONLY: {
        DWORD style = Style();
        style = wParam ? (style | ES_READONLY) : (style & ~ES_READONLY);
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(style));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
      }
      case EM_LIMITTEXT:
        // Text already longer than a new limit is kept; Insert compares only the length that an
        // insertion would give.
        m_limit = wParam ? static_cast<int>(wParam) : 0x7FFFFFFE;
        return 0;
      case EM_GETLIMITTEXT:
        return m_limit;
      default:
        return Control::Proc(msg, wParam, lParam);
    }
  }

 protected:
  LRESULT DialogCode(const MSG* m) const override {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // Only Enter asks for all keys, which stops the dialog from pressing its default button; Tab
    // still moves between the controls.
    if (m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN && (Style() & ES_WANTRETURN))
      code |= DLGC_WANTALLKEYS;
    return code;
  }

 private:
  bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
  bool Multi() const { return (Style() & ES_MULTILINE) != 0; }

  struct Line {
    std::size_t begin, end;  // bytes of the line, without its "\r\n"
  };
  // The lines of a multi-line edit: breaks at "\r\n", and wraps before a character that would pass
  // the client width.
  std::vector<Line> Lines() const {
    // "ab\r\ncd" gives {0,2} and {4,6}. Empty text gives the one line {0,0}, and text ending in
    // "\r\n" gets an empty last line. LineOf and PosFromPoint rely on there being at least one
    // line.
    std::vector<Line> lines;
    const RECT rc = Client();
    const int width = std::max<int>(1, static_cast<int>(rc.right - rc.left) - 2 * kMargin);
    std::size_t begin = 0, i = 0;
    while (i <= m_text.size()) {
      if (i == m_text.size() || (m_text[i] == '\r' && i + 1 < m_text.size() && m_text[i + 1] == '\n')) {
        lines.push_back({begin, i});
        if (i == m_text.size()) break;
        i += 2;
        begin = i;
        continue;
      }
      const std::size_t next = Next(i);
      // The test i > begin gives a wrapped line at least one character; without it, a client area
      // narrower than one character would add empty lines for ever.
      if (i > begin && Width(m_text.substr(begin, next - begin)) > width) {
        lines.push_back({begin, i});
        // i does not advance: the same character is measured again as the first of the new line.
        begin = i;
        continue;
      }
      i = next;
    }
    return lines;
  }
  std::size_t LineOf(const std::vector<Line>& lines, std::size_t pos) const {
    for (std::size_t l = 0; l + 1 < lines.size(); ++l)
      if (pos < lines[l + 1].begin) return l;
    return lines.size() - 1;
  }
  int LineHeight() const { return std::max(1, FontHeight()); }
  int VisibleLines() const {
    const RECT rc = Client();
    return std::max(1, static_cast<int>(rc.bottom - rc.top) / LineHeight());
  }
  // The position in a line nearest to x (client coordinates).
  std::size_t PosInLine(const Line& line, int x) const {
    const std::string text = m_text.substr(line.begin, line.end - line.begin);
    std::size_t best = line.begin;
    int bestDist = 1 << 30;
    for (std::size_t i = line.begin;; i = Next(i)) {
      const int d = std::abs(kMargin + Width(m_text.substr(line.begin, i - line.begin)) - x);
      if (d < bestDist) bestDist = d, best = i;
      if (i >= line.end) break;
    }
    return best;
  }
  std::size_t PosFromPoint(int x, int y) const {
    if (!Multi()) return PosFromX(x);
    const std::vector<Line> lines = Lines();
    const int l = std::clamp<int>(m_top + y / LineHeight(), 0, static_cast<int>(lines.size()) - 1);
    return PosInLine(lines[static_cast<std::size_t>(l)], x);
  }
  // Up (-1) or down (+1) one line, keeping the caret's x.
  std::size_t LineStep(int direction) const {
    const std::vector<Line> lines = Lines();
    const std::size_t l = LineOf(lines, m_caret);
    const int target = static_cast<int>(l) + direction;
    if (target < 0 || target >= static_cast<int>(lines.size())) return m_caret;
    // x is measured anew at each step and not remembered, so passing through a short line moves
    // the caret left for the steps that follow.
    const int x = kMargin + Width(m_text.substr(lines[l].begin, m_caret - lines[l].begin));
    return PosInLine(lines[static_cast<std::size_t>(target)], x);
  }

  // The start of the character that holds byte `pos`, or pos itself at a boundary.
  std::size_t Boundary(std::size_t pos) const {
    // Walks from the start of the text. With a double-byte character at bytes 1 and 2, pos 2 gives
    // 1; a pos at or past the end gives the size.
    std::size_t i = 0;
    while (i < m_text.size()) {
      std::size_t next = Next(i);
      if (next > pos) return i;
      i = next;
    }
    return m_text.size();
  }
  std::size_t Next(std::size_t pos) const {
    if (pos >= m_text.size()) return m_text.size();
    // pos has to be a character boundary. A lead byte at the very end counts as one byte, so the
    // result does not pass the end.
    std::size_t len = (IsLead(static_cast<unsigned char>(m_text[pos])) && pos + 1 < m_text.size()) ? 2 : 1;
    return pos + len;
  }
  std::size_t Prev(std::size_t pos) const {
    // Steps forward and remembers the last start before pos, since the text cannot be read
    // backwards reliably. With a double-byte character at bytes 1 and 2, pos 3 gives 1; pos 0
    // gives 0.
    std::size_t i = 0, last = 0;
    while (i < pos && i < m_text.size()) {
      last = i;
      i = Next(i);
    }
    return last;
  }
  std::pair<std::size_t, std::size_t> Selection() const {
    return {std::min(m_anchor, m_caret), std::max(m_anchor, m_caret)};
  }

  int Width(const std::string& s) const {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, Font());
    SIZE size{0, 0};
    if (!s.empty()) GetTextExtentPoint32(dc, s.c_str(), static_cast<int>(s.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return size.cx;
  }
  int XOf(std::size_t pos) const { return Width(m_text.substr(0, pos)); }

  std::size_t PosFromX(int x) const {
    // Undoes the offset kMargin - m_scroll used by Paint: with m_scroll 20, a click at x 10 is 28
    // pixels into the text.
    int target = x - kMargin + m_scroll;
    std::size_t best = 0;
    int bestDist = 1 << 30;
    for (std::size_t i = 0;; i = Next(i)) {
      int d = std::abs(XOf(i) - target);
      if (d < bestDist) {
        bestDist = d;
        best = i;
      }
      if (i >= m_text.size()) break;
    }
    return best;
  }

  // Keeps the caret in view, then repaints; with `edited`, tells the parent.
  void Changed(bool edited) {
    if (Multi()) {
      const std::vector<Line> lines = Lines();
      const int caretLine = static_cast<int>(LineOf(lines, m_caret));
      const int visible = VisibleLines();
      const int before = m_top;
      if (caretLine < m_top) m_top = caretLine;
      if (caretLine >= m_top + visible) m_top = caretLine - visible + 1;
      // Pulls the view back after lines were removed, so no blank space shows below while lines
      // are hidden above.
      m_top = std::clamp(m_top, 0, std::max(0, static_cast<int>(lines.size()) - visible));
      InvalidateRect(hwnd, nullptr, TRUE);
      if (edited) {
        DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_text.c_str()));
        Notify(EN_CHANGE);
      }
      if (m_top != before && IsWindow(hwnd)) Notify(EN_VSCROLL);
      return;
    }
    RECT rc = Client();
    int width = std::max<int>(0, static_cast<int>(rc.right - rc.left) - 2 * kMargin);
    int x = XOf(m_caret);
    // With width 100 and m_scroll 0, a caret at 150 gives 51. If the text ends there too, only 99
    // pixels are filled, and the last step below makes it 50.
    if (x - m_scroll > width) m_scroll = x - width + 1;
    // Scrolls further left than needed, so that some text before the caret shows: x 60 with width
    // 90 gives 30.
    if (x < m_scroll) m_scroll = std::max(0, x - width / 3);
    if (XOf(m_text.size()) - m_scroll < width) m_scroll = std::max(0, XOf(m_text.size()) - width);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (edited) {
      // The window text follows, without the caret reset of WM_SETTEXT.
      DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_text.c_str()));
      Notify(EN_CHANGE);
    }
  }

  void Insert(const std::string& what) {
    auto [a, b] = Selection();
    // The new text is built and checked before anything changes, so a refused insertion leaves the
    // text, caret and selection as they were.
    std::string next = m_text.substr(0, a) + what + m_text.substr(b);
    if (static_cast<long>(next.size()) > m_limit) {
      Notify(EN_MAXTEXT);
      return;
    }
    if (!(Style() & ES_AUTOHSCROLL) && !Multi()) {
      RECT rc = Client();
      // An empty insertion passes even if the rest is still too wide, so that a selection can be
      // deleted.
      if (Width(next) > rc.right - rc.left - 2 * kMargin && !what.empty()) return;
    }
    m_text = std::move(next);
    m_caret = m_anchor = a + what.size();
    Changed(true);
  }

  void Erase(bool forward) {
    auto [a, b] = Selection();
    // Without a selection, the range grows by one whole character. Backspace at the start and
    // Delete at the end return before Changed, so the parent gets no EN_CHANGE.
    if (a == b) {
      if (forward) {
        if (a >= m_text.size()) return;
        b = Next(a);
      } else {
        if (a == 0) return;
        a = Prev(a);
      }
    }
    m_text.erase(a, b - a);
    m_caret = m_anchor = a;
    Changed(true);
  }

  void OnChar(unsigned char c) {
    if (ReadOnly()) return;
    // The pending lead byte is looked at first, because a trail byte may itself be in the lead
    // range or be an ASCII letter. 0xC4 then 0xE3 goes in as one pair; 0xC4 then 0x20 inserts
    // nothing.
    if (m_lead) {
      std::string pair{static_cast<char>(m_lead), static_cast<char>(c)};
      m_lead = 0;
      if (c >= 0x40) Insert(pair);
      return;
    }
    if (IsLead(c)) {
      m_lead = c;
      return;
    }
    if (c < 0x20 || c == 0x7F) return;  // Backspace and the other control keys come as WM_KEYDOWN
    if ((Style() & ES_NUMBER) && (c < '0' || c > '9')) return;
    Insert(std::string(1, static_cast<char>(c)));
  }

  bool OnKey(UINT vk) {
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    auto move = [&](std::size_t to) {
      m_caret = to;
      if (!shift) m_anchor = to;
      Changed(false);
    };
    switch (vk) {
      case VK_LEFT: {
        auto [a, b] = Selection();
        // Without Shift, an arrow collapses a selection to the edge on its side: for 2 to 5, Left
        // goes to 2 and Right to 5.
        move(!shift && a != b ? a : Prev(m_caret));
        return true;
      }
      case VK_RIGHT: {
        auto [a, b] = Selection();
        move(!shift && a != b ? b : Next(m_caret));
        return true;
      }
      case VK_UP:
      case VK_DOWN:
        if (Multi()) move(LineStep(vk == VK_UP ? -1 : 1));
        return true;
      case VK_RETURN:
        if (!Multi() || !(Style() & ES_WANTRETURN)) return false;
        if (!ReadOnly()) Insert("\r\n");
        return true;
      case VK_HOME:
        move(0);
        return true;
      case VK_END:
        move(m_text.size());
        return true;
      case VK_BACK:
        if (!ReadOnly()) Erase(false);
        return true;
      case VK_DELETE:
        if (!ReadOnly()) Erase(true);
        return true;
      default:
        return false;
    }
  }

  void PaintLines(HDC dc) {
    const std::vector<Line> lines = Lines();
    const int h = LineHeight();
    auto [a, b] = Selection();
    const bool showSel = a != b && (Focused() || (Style() & ES_NOHIDESEL));
    SetBkMode(dc, TRANSPARENT);
    const COLORREF text = GetTextColor(dc);
    for (std::size_t l = static_cast<std::size_t>(m_top); l < lines.size(); ++l) {
      const int y = (static_cast<int>(l) - m_top) * h;
      const Line& line = lines[l];
      const std::string part = m_text.substr(line.begin, line.end - line.begin);
      TextOut(dc, kMargin, y, part.c_str(), static_cast<int>(part.size()));
      if (showSel && b > line.begin && a < line.end) {
        // The selected part is drawn over the line, cut to its bounds: for the line {4,9} and a
        // selection from 2 to 6, this is 4 to 6.
        const std::size_t sa = std::max(a, line.begin), sb = std::min(b, line.end);
        const int xa = kMargin + Width(m_text.substr(line.begin, sa - line.begin));
        const std::string selected = m_text.substr(sa, sb - sa);
        RECT sel{xa, y, xa + Width(selected), y + h};
        FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOut(dc, xa, y, selected.c_str(), static_cast<int>(selected.size()));
        SetTextColor(dc, text);
      }
      if (Focused() && LineOf(lines, m_caret) == l) {
        const int xc = kMargin + Width(m_text.substr(line.begin, m_caret - line.begin));
        RECT caret{xc, y, xc + 1, y + h};
        FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
      }
    }
  }

  void Paint() {
    PaintScope p(hwnd, Font());
    if (Multi()) {
      FillBackground(p.dc, ReadOnly() || !Enabled() ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
      if (!Enabled()) SetTextColor(p.dc, GetSysColor(COLOR_GRAYTEXT));
      PaintLines(p.dc);
      return;
    }
    bool grey = ReadOnly() || !Enabled();
    FillBackground(p.dc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    if (!Enabled()) SetTextColor(p.dc, GetSysColor(COLOR_GRAYTEXT));
    RECT rc = Client();
    TEXTMETRIC tm;
    GetTextMetrics(p.dc, &tm);
    int top = std::max<int>(0, (static_cast<int>(rc.bottom - rc.top) - tm.tmHeight) / 2);
    // The text, the selection and the caret are all placed from x0, so they scroll together.
    int x0 = kMargin - m_scroll;
    IntersectClipRect(p.dc, rc.left + 1, rc.top, rc.right - 1, rc.bottom);
    SetBkMode(p.dc, TRANSPARENT);
    TextOut(p.dc, x0, top, m_text.c_str(), static_cast<int>(m_text.size()));
    auto [a, b] = Selection();
    bool showSel = a != b && (Focused() || (Style() & ES_NOHIDESEL));
    if (showSel) {
      int xa = x0 + XOf(a), xb = x0 + XOf(b);
      RECT sel{xa, top, xb, top + tm.tmHeight};
      FillRect(p.dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(p.dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      std::string part = m_text.substr(a, b - a);
      TextOut(p.dc, xa, top, part.c_str(), static_cast<int>(part.size()));
    }
    if (Focused()) {
      // The caret is a bar painted here and not a system caret, so a move or a focus change shows
      // only once the window is invalidated.
      int xc = x0 + XOf(m_caret);
      RECT caret{xc, top, xc + 1, top + tm.tmHeight};
      FillRect(p.dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
  }

  // CP936 bytes, the control's own copy of the window text.
  std::string m_text;
  // The moving end of the selection, from 0 to m_text.size().
  std::size_t m_caret = 0;
  // The fixed end; equal to m_caret when nothing is selected.
  std::size_t m_anchor = 0;
  // Pixels by which single-line text is shifted to the left.
  int m_scroll = 0;
  int m_top = 0;  // the first line shown (multi-line)
  long m_limit = kDefaultLimit;
  // The first byte of a character whose second has not come yet; 0 for none, which is not a lead
  // byte.
  unsigned char m_lead = 0;
  bool m_selecting = false;
};

}  // namespace

// CS_DBLCLKS makes a quick second press arrive as WM_LBUTTONDBLCLK, which Proc handles like a
// single one.
void RegisterEditClass() { RegisterControl<Edit>(kEditClass, CS_DBLCLKS, IDC_IBEAM); }

}  // namespace controls
