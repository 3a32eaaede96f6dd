/*
 * Chat lines are kept as coloured segments and laid out into fixed-height rows of pieces, which
 * painting and clicking both read through the scroll position. Rows refer to lines by index and
 * pieces to segments by index and byte range, so a change to the lines, the width or the input
 * strip must be followed by a new layout. Adding a line, resizing and changing the style all end
 * in that layout. Typing goes to a child edit control whose window procedure is replaced here, and
 * what the user does is reported through numbered events.
 */
#include "platform/lobby/ChatCtrlWnd.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "platform/base/CString.h"
#include "platform/com/Variant.h"
#include "platform/controls/Controls.h"
#include "platform/mfc/Menu.h"
#include "platform/sys/ShellExecute.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace {
// The left margin of each row, wide enough to clear the 3-pixel stripe of own lines.
constexpr int kTextLeft = 6;
constexpr COLORREF kOwnTint = RGB(232, 241, 255);
constexpr COLORREF kOwnStripe = RGB(0, 100, 255);
constexpr COLORREF kLinkColor = RGB(0, 0, 238);

// Bytes of the first `chars` characters of a CP936 text.
int BytesOfChars(const CString& text, int chars) {
  // Counts a two-byte character as one: for "你a" and 2 characters the result is 3 bytes. A lead
  // byte at the very end has no partner and counts as one byte, so the result never passes the
  // text's length.
  int i = 0;
  while (i < text.GetLength() && chars-- > 0)
    i += (i + 1 < text.GetLength() && IsDBCSLeadByte936(static_cast<unsigned char>(text.GetAt(i)))) ? 2 : 1;
  return i;
}

int CharBytes(const CString& text, int i) {
  return (i + 1 < text.GetLength() && IsDBCSLeadByte936(static_cast<unsigned char>(text.GetAt(i)))) ? 2 : 1;
}

bool IsWebAddress(const CString& s) {
  std::string lower(s.GetString());
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
}
}  // namespace

CChatCtrlWnd::~CChatCtrlWnd() {
  // The window goes first, while this object's handlers still work and before the fonts its edit
  // control uses are deleted.
  if (GetSafeHwnd()) DestroyWindow();
  for (auto& [key, font] : m_fonts) ::DeleteObject(font);
  if (m_hInputFont) ::DeleteObject(m_hInputFont);
}

int CChatCtrlWnd::OnCreate(LPCREATESTRUCT cs) {
  if (CWnd::OnCreate(cs) == -1) return -1;
  // Made before the edit control can exist, since SetStyle hands this font to it.
  m_hInputFont = ::CreateFont(12, 6, 0, 0, 500, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  return 0;
}

void CChatCtrlWnd::OnDestroy() {
  // m_pfnInput keeps its value, so messages the edit control still gets while it is torn down can
  // be passed on.
  m_hInput = nullptr;
  CWnd::OnDestroy();
}

// Only bit 0 of the style counts. The edit control is made the first time it is wanted and
// afterwards just shown or hidden, so text typed before hiding is still there when it returns.
void CChatCtrlWnd::SetStyle(long style) {
  m_bInput = (style & 1) != 0;
  if (m_bInput && !m_hInput && GetSafeHwnd()) {
    // The input line is the platform's edit control, with Enter taken here.
    m_hInput = ::CreateWindowEx(
        0, controls::kEditClass, "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0, 0, m_hWnd,
        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kInputId)), nullptr, nullptr);
    if (m_hInput) {
      ::SendMessage(m_hInput, WM_SETFONT, reinterpret_cast<WPARAM>(m_hInputFont), TRUE);
      ::SendMessage(m_hInput, EM_LIMITTEXT, 400, 0);
      m_pfnInput = reinterpret_cast<WNDPROC>(
          ::SetWindowLongPtr(m_hInput, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CChatCtrlWnd::InputProc)));
    }
  }
  if (m_hInput) ::ShowWindow(m_hInput, m_bInput ? SW_SHOW : SW_HIDE);
  CRect client;
  GetClientRect(&client);
  // The edit control was created with no size, and the lines area depends on m_bInput, so both are
  // placed again here.
  OnSize(0, client.Width(), client.Height());
}

void CChatCtrlWnd::SetBackColor(COLORREF color) {
  m_crBack = color;
  if (GetSafeHwnd()) Invalidate(FALSE);
}

void CChatCtrlWnd::AddLine(const ChatInfo& info, bool own, const CString& text) {
  Line line;
  line.info = info;
  line.own = own;
  line.segments.push_back(Segment{text, info.m_crColor, false, false});
  Append(std::move(line));
}

void CChatCtrlWnd::AddLinkLine(const ChatInfo& info, const CString& link, const CString& text) {
  Line line;
  line.kind = Kind::Link;
  line.info = info;
  line.link = link;
  // A link that isn't a web address keeps the line's own colour, though still underlined.
  line.segments.push_back(Segment{link, IsWebAddress(link) ? kLinkColor : info.m_crColor, true, true});
  line.segments.push_back(Segment{" " + text, info.m_crColor, false, false});
  Append(std::move(line));
}

void CChatCtrlWnd::AddActionLine(const ChatActionLine& action) {
  Line line;
  line.kind = Kind::Action;
  line.action = action;
  const CString text = FixedToString(action.m_szText);
  // The part after the first length is the action's name: the clickable part.
  const int first = action.m_nFirstLength >= 0 ? BytesOfChars(text, action.m_nFirstLength) : text.GetLength();
  // Both parts take clicks; only the second looks like a link. With a first length of 2, "你好ab"
  // splits after 4 bytes, and a negative length leaves the whole text in the first part.
  line.segments.push_back(Segment{text.Left(first), RGB(128, 0, 128), false, true});
  if (first < text.GetLength()) line.segments.push_back(Segment{text.Mid(first), kLinkColor, true, true});
  Append(std::move(line));
}

CString CChatCtrlWnd::LineText(size_t i) const {
  CString text;
  if (i < m_lines.size())
    for (const Segment& s : m_lines[i].segments) text += s.text;
  return text;
}

void CChatCtrlWnd::Append(Line line) {
  m_lines.push_back(std::move(line));
  // Dropping the oldest line shifts every index held by the rows, so they must be rebuilt before
  // anything reads them.
  if (m_lines.size() > kMaxLines) m_lines.erase(m_lines.begin());
  Relayout();
}

void CChatCtrlWnd::InsertInputText(const CString& text) {
  if (!m_hInput) return;
  ::SendMessage(m_hInput, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(static_cast<const char*>(text)));
  ::SetFocus(m_hInput);
}

RECT CChatCtrlWnd::LinesArea() const {
  RECT client{};
  if (GetSafeHwnd()) ::GetClientRect(m_hWnd, &client);
  // The max keeps the area from turning inside out when the window is lower than the input strip;
  // a 200-pixel client leaves 178 for lines.
  if (m_hInput && m_bInput) client.bottom = std::max(client.top, client.bottom - kInputHeight);
  return client;
}

// Fonts are created once per key and belong to m_fonts until the destructor, so callers must not
// delete them. 9 points give 12 pixels; 20 points give 26, cut to 16.
HFONT CChatCtrlWnd::FontOf(const ChatInfo& info, bool underline) {
  const CString face = FixedToString(info.m_szFontFace);
  // Points to pixels, kept within the row.
  const int px = std::clamp(info.m_nFontSize * 4 / 3, 9, kRowHeight - 2);
  const bool bold = info.m_nStyle[0] != 0;
  const auto key =
      std::make_tuple(std::string(face.IsEmpty() ? "宋体" : face.GetString()), px, bold, underline);
  auto it = m_fonts.find(key);
  if (it != m_fonts.end()) return it->second;
  HFONT font = ::CreateFont(px, 0, 0, 0, bold ? FW_BOLD : 500, 0, underline, 0, GB2312_CHARSET, 0, 0, 0, 0,
                            std::get<0>(key).c_str());
  m_fonts[key] = font;
  return font;
}

// Appends this line's rows to m_rows, so it must be called in line order after a clear. It leaves
// a cached font selected in the DC, which the caller restores.
void CChatCtrlWnd::LayoutLine(size_t index, HDC dc, int width) {
  Line& line = m_lines[index];
  Row row;
  row.line = index;
  int x = kTextLeft;
  for (int s = 0; s < static_cast<int>(line.segments.size()); ++s) {
    const Segment& seg = line.segments[static_cast<size_t>(s)];
    ::SelectObject(dc, FontOf(line.kind == Kind::Action ? ChatInfo() : line.info, seg.underline));
    int from = 0;
    int i = 0;
    int pieceX = x;
    while (i < seg.text.GetLength()) {
      const int n = CharBytes(seg.text, i);
      SIZE ext{};
      ::GetTextExtentPoint32(dc, seg.text.GetString() + i, n, &ext);
      // The second condition lets a character wider than the row stand alone instead of wrapping
      // forever. With width 40 and 12-pixel characters, two fit from x = 6 to 30; the third would
      // end at 42 and starts a new row.
      if (x + ext.cx > width && x > kTextLeft) {
        // Wrap: close this piece and start a new row.
        if (i > from) row.pieces.push_back(Piece{s, from, i, pieceX, x - pieceX});
        m_rows.push_back(std::move(row));
        row = Row{};
        row.line = index;
        x = kTextLeft;
        from = i;
        pieceX = x;
      }
      x += ext.cx;
      i += n;
    }
    if (i > from) row.pieces.push_back(Piece{s, from, i, pieceX, x - pieceX});
  }
  // Pushed even without pieces, so an empty line still takes one row.
  m_rows.push_back(std::move(row));
}

void CChatCtrlWnd::Relayout() {
  // Lines added before the window exists are kept, and the first layout with a window picks them
  // up.
  if (!GetSafeHwnd()) return;
  const RECT area = LinesArea();
  const int width = std::max(40, static_cast<int>(area.right - area.left) - CRowScroller::kBarWidth - 4);
  m_rows.clear();
  HDC dc = ::GetDC(m_hWnd);
  const int saved = ::SaveDC(dc);
  for (size_t i = 0; i < m_lines.size(); ++i) LayoutLine(i, dc, width);
  ::RestoreDC(dc, saved);
  ::ReleaseDC(m_hWnd, dc);
  // Only whole rows count as visible: 178 pixels give 9.
  m_scroll.SetCounts(static_cast<int>(m_rows.size()), (area.bottom - area.top) / kRowHeight, true);
  Invalidate(FALSE);
}

void CChatCtrlWnd::OnSize(UINT, int cx, int cy) {
  if (m_hInput) ::MoveWindow(m_hInput, 0, std::max(0, cy - kInputHeight), cx, kInputHeight, TRUE);
  Relayout();
}

// OnPaint fills the background itself, so erasing first would only flicker.
BOOL CChatCtrlWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CChatCtrlWnd::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  const int saved = ::SaveDC(dc);
  const RECT area = LinesArea();
  HBRUSH back = ::CreateSolidBrush(m_crBack);
  ::FillRect(dc, &area, back);
  ::DeleteObject(back);
  ::SetBkMode(dc, TRANSPARENT);
  const int visible = m_scroll.Visible();
  // One row more than the whole ones, for the part row at the bottom: 9 rows fill 162 of 178
  // pixels, and the tenth shows in the remaining 16.
  for (int r = 0; r < visible + 1; ++r) {
    const size_t index = static_cast<size_t>(m_scroll.Top() + r);
    if (index >= m_rows.size()) break;
    const Row& row = m_rows[index];
    const Line& line = m_lines[row.line];
    const int y = area.top + r * kRowHeight;
    if (y >= area.bottom) break;
    if (line.own) {
      RECT tint{area.left, y, area.right - CRowScroller::kBarWidth, y + kRowHeight};
      HBRUSH b = ::CreateSolidBrush(kOwnTint);
      ::FillRect(dc, &tint, b);
      ::DeleteObject(b);
      RECT stripe{area.left, y, area.left + 3, y + kRowHeight};
      b = ::CreateSolidBrush(kOwnStripe);
      ::FillRect(dc, &stripe, b);
      ::DeleteObject(b);
    }
    // The font must be chosen exactly as in LayoutLine, or the stored x positions no longer fit
    // the text.
    for (const Piece& p : row.pieces) {
      const Segment& seg = line.segments[static_cast<size_t>(p.segment)];
      ::SelectObject(dc, FontOf(line.kind == Kind::Action ? ChatInfo() : line.info, seg.underline));
      ::SetTextColor(dc, seg.color);
      ::TextOut(dc, p.x, y + 2, seg.text.GetString() + p.from, p.to - p.from);
    }
  }
  m_scroll.Paint(dc, CRowScroller::Bar(area));
  ::RestoreDC(dc, saved);
  ::EndPaint(m_hWnd, &ps);
}

BOOL CChatCtrlWnd::OnMouseWheel(UINT, short delta, CPoint) {
  if (m_scroll.Wheel(delta)) Invalidate(FALSE);
  return TRUE;
}

void CChatCtrlWnd::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
  if (ch == VK_PRIOR || ch == VK_NEXT) {
    if (m_scroll.ScrollBy(ch == VK_PRIOR ? -m_scroll.Visible() : m_scroll.Visible())) Invalidate(FALSE);
    return;
  }
  CWnd::OnKeyDown(ch, repeat, flags);
}

void CChatCtrlWnd::OnLButtonDown(UINT, CPoint point) {
  const RECT area = LinesArea();
  // The scroll bar gets the press first; only what it declines can be a click on text.
  if (m_scroll.Press(CRowScroller::Bar(area), point)) {
    Invalidate(FALSE);
    return;
  }
  ClickAt(point);
}

void CChatCtrlWnd::OnRButtonDown(UINT, CPoint point) {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  // Ids start at 1 because the menu returns 0 when nothing is chosen.
  for (UINT i = 0; i < std::size(kTemplates); ++i) menu.AppendMenu(MF_STRING, i + 1, kTemplates[i].text);
  CPoint screen = point;
  ClientToScreen(&screen);
  // The menu runs its own message loop, in which this window may be destroyed, so no member may be
  // touched until the guard is checked.
  CWndGuard alive(this);
  const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD, screen.x, screen.y, this));
  if (!alive || chosen == 0 || chosen > std::size(kTemplates)) return;
  ChatInfo info;
  // The event carries a pointer to a local record, valid only during the call.
  m_fire(4, {MakeVariantIntPtr(reinterpret_cast<INT_PTR>(&info)), MakeVariantI4(0),
             MakeVariantBstr(kTemplates[chosen - 1].key)});
}

void CChatCtrlWnd::ClickAt(POINT p) {
  const RECT area = LinesArea();
  if (!::PtInRect(&area, p)) return;
  // The same row arithmetic as painting: with the top row at 5, a click 40 pixels down hits row 7.
  const size_t index = static_cast<size_t>(m_scroll.Top() + (p.y - area.top) / kRowHeight);
  if (index >= m_rows.size()) return;
  const Row& row = m_rows[index];
  const Line& line = m_lines[row.line];
  const auto hit = std::find_if(row.pieces.begin(), row.pieces.end(), [&](const Piece& piece) {
    return p.x >= piece.x && p.x < piece.x + piece.width &&
           line.segments[static_cast<size_t>(piece.segment)].clickable;
  });
  if (hit == row.pieces.end()) return;
  if (line.kind == Kind::Link) {
    // Other link text is clickable too, but opens nothing.
    if (IsWebAddress(line.link)) OpenWebAddress(std::string(line.link.GetString()));
  } else if (line.kind == Kind::Action) {
    // The event's arguments are copied first: a sink may add lines (and so move this one).
    const ChatActionLine action = line.action;
    m_fire(7, {MakeVariantIntPtr(reinterpret_cast<INT_PTR>(action.m_pAction)),
               MakeVariantIntPtr(reinterpret_cast<INT_PTR>(action.m_hNotify))});
  }
}

void CChatCtrlWnd::SendInput() {
  if (!m_hInput) return;
  const int length = ::GetWindowTextLength(m_hInput);
  if (length <= 0) return;
  std::string text(static_cast<size_t>(length) + 1, '\0');
  ::GetWindowText(m_hInput, text.data(), length + 1);
  // The reported length can exceed the text actually copied, so the string is cut at its NUL.
  text.resize(std::strlen(text.c_str()));
  ::SetWindowText(m_hInput, "");
  if (text.empty()) return;
  ChatInfo info;
  // The input was emptied before this event, so text a sink inserts while handling it stays.
  m_fire(1, {MakeVariantIntPtr(reinterpret_cast<INT_PTR>(&info)), MakeVariantI4(0),
             MakeVariantBstr(text.c_str())});
}

LRESULT CALLBACK CChatCtrlWnd::InputProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The edit control finds its owner through its parent; without one, messages get default
  // handling.
  auto* self = dynamic_cast<CChatCtrlWnd*>(CWnd::FromHandlePermanent(::GetParent(hwnd)));
  if (!self || !self->m_pfnInput) return ::DefWindowProc(hwnd, message, wParam, lParam);
  if (message == WM_KEYDOWN && wParam == VK_RETURN) {
    self->SendInput();
    return 0;
  }
  // Enter also arrives as a character, which a single-line edit control would answer with a beep.
  if (message == WM_CHAR && (wParam == '\r' || wParam == '\n')) return 0;
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
    const WNDPROC proc = self->m_pfnInput;
    // The edit control handles the focus change first, so sinks of events 2 (gained) and 3 (lost)
    // run after it.
    const LRESULT r = ::CallWindowProc(proc, hwnd, message, wParam, lParam);
    self->m_fire(message == WM_SETFOCUS ? 2 : 3, {});
    return r;
  }
  return ::CallWindowProc(self->m_pfnInput, hwnd, message, wParam, lParam);
}
