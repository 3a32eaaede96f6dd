// The drop-down combo box (CBS_DROPDOWN and CBS_DROPDOWNLIST both show as a list to choose from; no
// typing): a face with the chosen entry and an arrow button, and a list that opens below it. The
// list opens by a click or F4 / Alt+Down; a click on an entry, or Enter, chooses it; a click outside
// or Esc closes it unchanged. With the list closed, Up and Down (Home, End) choose directly. The
// template's height is the height of the open list; the face takes the height of its font.
#include <algorithm>
#include <vector>

#include "platform/controls/ControlBase.h"
#include "platform/controls/Controls.h"

namespace controls {

namespace {

// Width in pixels of the arrow button at the right of the face.
constexpr int kArrowWidth = 16;

class ComboBox;

// The popup window of an open list. It keeps no entries and no selection: it paints and hit-tests
// through the ComboBox, which holds both, and it exists from Open to Close.
class ComboList : public Control {
 public:
  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // The owning combo's window, stored by Open once the popup has been created.
  HWND combo = nullptr;
};

// Holds the entries and two positions: m_sel is the chosen entry, m_hot the highlighted one while
// the list is open. Moving the highlight changes nothing for the parent until Close(true) turns
// m_hot into m_sel.
class ComboBox : public Control {
 public:
  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        // The height asked for at creation has to be saved here, because FitHeight then shrinks
        // the window to the face.
        m_dropHeight = cs ? cs->cy : 100;
        FitHeight();
        return 0;
      }
      case WM_SETFONT: {
        LRESULT r = Control::Proc(msg, wParam, lParam);
        // Runs after the base class has handled the new font, since the face height is computed
        // from it.
        FitHeight();
        return r;
      }
      case WM_DESTROY:
        // The popup is created without a parent or owner, so it has to be destroyed explicitly
        // with the combo.
        Close(false);
        return 0;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // Taking the focus sends notifications, and a handler may have destroyed this window.
        if (!IsWindow(hwnd)) return 0;
        if (m_list)
          Close(false);
        else
          Open();
        return 0;
      case WM_KEYDOWN:
        if (OnKey(static_cast<UINT>(wParam))) return 0;
        return Control::Proc(msg, wParam, lParam);
      case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {
          m_list ? Close(true) : Open();
          return 0;
        }
        return Control::Proc(msg, wParam, lParam);
      case WM_MOUSEWHEEL:
        // One entry per wheel message, up for a positive delta. Choose ignores a step past either
        // end.
        if (!m_list) Choose(m_sel + (static_cast<short>(HIWORD(wParam)) > 0 ? -1 : 1), true);
        return 0;
      case WM_SETFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(CBN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        if (m_list) Close(false);
        InvalidateRect(hwnd, nullptr, TRUE);
        Notify(CBN_KILLFOCUS);
        return 0;
      case CB_ADDSTRING:
      case CB_INSERTSTRING: {
        const char* s = reinterpret_cast<const char*>(lParam);
        Item item{s ? s : "", 0};
        // The end of the list by default; an explicit index is capped there. In a sorted list
        // upper_bound puts equal texts after the existing ones: "b" into a, b, c goes to index 2.
        int at = static_cast<int>(m_items.size());
        if (msg == CB_INSERTSTRING && static_cast<int>(wParam) >= 0)
          at = std::min(static_cast<int>(wParam), at);
        else if (Style() & CBS_SORT)
          at = static_cast<int>(std::upper_bound(m_items.begin(), m_items.end(), item,
                                                 [](const Item& a, const Item& b) { return a.text < b.text; }) -
                                m_items.begin());
        m_items.insert(m_items.begin() + at, item);
        // Keeps the same entry chosen when the new one goes in at or before it.
        if (m_sel >= at) ++m_sel;
        InvalidateRect(hwnd, nullptr, TRUE);
        return at;
      }
      case CB_DELETESTRING: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count()) return CB_ERR;
        m_items.erase(m_items.begin() + i);
        // Deleting the chosen entry leaves nothing chosen; deleting an earlier one moves the index
        // down with its entry.
        if (m_sel == i)
          m_sel = -1;
        else if (m_sel > i)
          --m_sel;
        InvalidateRect(hwnd, nullptr, TRUE);
        return Count();
      }
      case CB_RESETCONTENT:
        m_items.clear();
        m_sel = -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
      case CB_GETCOUNT:
        return Count();
      case CB_GETCURSEL:
        return m_sel;
      case CB_SETCURSEL: {
        int i = static_cast<int>(wParam);
        // An index out of range, such as -1, clears the choice and returns CB_ERR. No
        // CBN_SELCHANGE is sent for a choice made by message.
        m_sel = (i >= 0 && i < Count()) ? i : -1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return i >= 0 && i < Count() ? i : CB_ERR;
      }
      case CB_GETLBTEXTLEN: {
        int i = static_cast<int>(wParam);
        // The length leaves out the closing NUL, so a buffer for CB_GETLBTEXT needs one byte more.
        return i >= 0 && i < Count() ? static_cast<LRESULT>(m_items[static_cast<std::size_t>(i)].text.size())
                                     : CB_ERR;
      }
      case CB_GETLBTEXT: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count() || !lParam) return CB_ERR;
        const std::string& t = m_items[static_cast<std::size_t>(i)].text;
        std::copy(t.begin(), t.end(), reinterpret_cast<char*>(lParam));
        reinterpret_cast<char*>(lParam)[t.size()] = '\0';
        return static_cast<LRESULT>(t.size());
      }
      case CB_FINDSTRINGEXACT:
      case CB_SELECTSTRING: {
        const char* s = reinterpret_cast<const char*>(lParam);
        int start = static_cast<int>(wParam);
        for (int k = 1; s && k <= Count(); ++k) {
          // The search starts after start and wraps round to end on it: with 5 entries and start 2
          // the order is 3, 4, 0, 1, 2. A negative start searches from 0.
          int i = (start + k + Count()) % Count();
          if (start < 0) i = k - 1;
          const std::string& t = m_items[static_cast<std::size_t>(i)].text;
          // CB_FINDSTRINGEXACT needs the whole text to be equal, CB_SELECTSTRING only the
          // beginning. Both tell upper from lower case.
          bool hit = msg == CB_FINDSTRINGEXACT ? t == s : t.compare(0, std::string(s).size(), s) == 0;
          if (!hit) continue;
          if (msg == CB_SELECTSTRING) {
            m_sel = i;
            InvalidateRect(hwnd, nullptr, TRUE);
          }
          return i;
        }
        return CB_ERR;
      }
      case CB_GETITEMDATA: {
        int i = static_cast<int>(wParam);
        return i >= 0 && i < Count() ? m_items[static_cast<std::size_t>(i)].data : CB_ERR;
      }
      case CB_SETITEMDATA: {
        int i = static_cast<int>(wParam);
        if (i < 0 || i >= Count()) return CB_ERR;
        m_items[static_cast<std::size_t>(i)].data = lParam;
        return 0;
      }
      case CB_SHOWDROPDOWN:
        wParam ? Open() : Close(false);
        return TRUE;
      case CB_GETDROPPEDSTATE:
        return m_list ? TRUE : FALSE;
      default:
        return Control::Proc(msg, wParam, lParam);
    }
  }

  // For the list window.
  int Count() const { return static_cast<int>(m_items.size()); }
  int ItemHeight() const { return FontHeight() + 2; }
  // Rows that fit in the created height below the face, but no more than there are entries and at
  // least one. With a font height of 12 a row is 14 and the face 20, so a height of 100 gives 80 /
  // 14 = 5 rows.
  int VisibleRows() const {
    int rows = std::max(1, (m_dropHeight - FaceHeight()) / std::max(1, ItemHeight()));
    return std::min(std::max(rows, 1), std::max(1, Count()));
  }
  void PaintList(HWND list) {
    PaintScope p(list, Font());
    RECT rc;
    GetClientRect(list, &rc);
    HBRUSH b = reinterpret_cast<HBRUSH>(
        SendMessage(GetParent(hwnd), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(p.dc),
                    reinterpret_cast<LPARAM>(list)));
    FillRect(p.dc, &rc, b ? b : GetSysColorBrush(COLOR_WINDOW));
    // Read after WM_CTLCOLORLISTBOX, in which the parent may have set the text colour; rows after
    // the highlighted one are set back to it.
    COLORREF text = GetTextColor(p.dc);
    int h = ItemHeight();
    SetBkMode(p.dc, TRANSPARENT);
    for (int row = 0; row < VisibleRows() && m_top + row < Count(); ++row) {
      int i = m_top + row;
      RECT r{0, row * h, rc.right, (row + 1) * h};
      if (i == m_hot) {
        FillRect(p.dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(p.dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else {
        SetTextColor(p.dc, text);
      }
      RECT t = r;
      t.left += 2;
      const std::string& s = m_items[static_cast<std::size_t>(i)].text;
      DrawText(p.dc, s.c_str(), static_cast<int>(s.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }
  // The entry under a point in the list's client area, or -1 above the first row or past the last
  // entry. With m_top 3 and rows of 14, y = 30 gives 3 + 2 = 5.
  int RowAt(POINT client) const {
    int h = std::max(1, ItemHeight());
    if (client.y < 0) return -1;
    int i = m_top + client.y / h;
    return i < Count() ? i : -1;
  }
  // Moves the highlight and scrolls just enough to show it: with 5 rows and m_top 1, going to
  // entry 6 makes m_top 2. An index out of range is ignored, so the arrow keys stop at both ends.
  void SetHot(int i) {
    if (i < 0 || i >= Count() || i == m_hot) return;
    m_hot = i;
    if (m_hot < m_top) m_top = m_hot;
    if (m_hot >= m_top + VisibleRows()) m_top = m_hot - VisibleRows() + 1;
    if (m_list) InvalidateRect(m_list, nullptr, TRUE);
  }
  int Hot() const { return m_hot; }
  void Close(bool choose) {
    if (!m_list) return;
    HWND list = m_list;
    // Cleared before the capture is released and the popup destroyed, so that a nested call to
    // Close during either returns at once.
    m_list = nullptr;
    if (GetCapture() == list) ReleaseCapture();
    DestroyWindow(list);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (choose && m_hot >= 0) {
      // Compared before m_sel is overwritten, so that choosing the same entry again sends no
      // CBN_SELCHANGE.
      bool changed = m_hot != m_sel;
      m_sel = m_hot;
      Notify(CBN_CLOSEUP);
      // The handler of a notification may destroy the combo; the later ones are sent only while
      // its window exists.
      if (!IsWindow(hwnd)) return;
      if (changed) Notify(CBN_SELCHANGE);
      if (!IsWindow(hwnd)) return;
      Notify(CBN_SELENDOK);
    } else {
      Notify(CBN_CLOSEUP);
      if (!IsWindow(hwnd)) return;
      Notify(CBN_SELENDCANCEL);
    }
  }

 private:
  struct Item {
    std::string text;
    LPARAM data = 0;
  };

  // The 6 extra pixels are the insets Paint uses, 2 for the edge and 1 for the highlight, above
  // and below. The highlight is then exactly one row high.
  int FaceHeight() const { return ItemHeight() + 6; }

  void FitHeight() {
    RECT wr;
    GetWindowRect(hwnd, &wr);
    SetWindowPos(hwnd, nullptr, 0, 0, wr.right - wr.left, FaceHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  // The entries are measured after CBN_DROPDOWN, so a handler may still fill the list at that
  // point and the popup gets the right height.
  void Open() {
    if (m_list || !Enabled()) return;
    Notify(CBN_DROPDOWN);
    if (!IsWindow(hwnd)) return;
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // The 2 extra pixels are for the border above and below the rows.
    int height = VisibleRows() * ItemHeight() + 2;
    HWND list = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kComboListClass, "",
                               WS_POPUP | WS_BORDER, wr.left, wr.bottom, wr.right - wr.left, height, nullptr,
                               nullptr, nullptr, nullptr);
    if (!list) return;
    if (auto* l = ControlFrom<ComboList>(list)) l->combo = hwnd;
    m_list = list;
    m_hot = m_sel >= 0 ? m_sel : 0;
    // Puts the chosen entry on the last visible row unless the list is already at its top: with 5
    // rows of 10 and entry 7, m_top is 3; with entry 2 it is 0.
    m_top = std::clamp(m_hot - VisibleRows() + 1, 0, std::max(0, Count() - VisibleRows()));
    if (m_hot < m_top) m_top = m_hot;
    // Shown without activation, so the focus and the keys stay with the combo.
    SetWindowPos(list, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // With the capture the list also gets presses outside itself, which is how it knows to close.
    SetCapture(list);
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  // Changes the choice directly, without the list. An index out of range or already chosen does
  // nothing and sends nothing.
  void Choose(int i, bool notify) {
    if (i < 0 || i >= Count() || i == m_sel) return;
    m_sel = i;
    InvalidateRect(hwnd, nullptr, TRUE);
    if (notify) Notify(CBN_SELCHANGE);
  }

  bool OnKey(UINT vk) {
    if (m_list) {
      switch (vk) {
        case VK_UP:
          SetHot(m_hot - 1);
          return true;
        case VK_DOWN:
          SetHot(m_hot + 1);
          return true;
        case VK_HOME:
          SetHot(0);
          return true;
        case VK_END:
          SetHot(Count() - 1);
          return true;
        case VK_RETURN:
          Close(true);
          return true;
        case VK_ESCAPE:
          Close(false);
          return true;
        case VK_F4:
          Close(true);
          return true;
        default:
          // While the list is open, other keys are swallowed and do not reach the base class.
          return true;
      }
    }
    switch (vk) {
      case VK_UP:
      case VK_LEFT:
        // With nothing chosen, Up takes the first entry; at the first entry it stays there.
        Choose(m_sel <= 0 ? 0 : m_sel - 1, true);
        return true;
      case VK_DOWN:
      case VK_RIGHT:
        Choose(m_sel + 1, true);
        return true;
      case VK_HOME:
        Choose(0, true);
        return true;
      case VK_END:
        Choose(Count() - 1, true);
        return true;
      case VK_F4:
        Open();
        return true;
      default:
        return false;
    }
  }

  LRESULT DialogCode(const MSG* m) const override {
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // Claims Enter and Esc from the dialog while the list is open, because they must close the
    // list and not the dialog. With the list closed the dialog keeps them.
    if (m_list && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
      code |= DLGC_WANTALLKEYS;
    return code;
  }

  void Paint() {
    PaintScope p(hwnd, Font());
    RECT rc = Client();
    // Asked first, since the parent may set the text colour in its answer; the disabled and
    // focused colours below then replace it.
    HBRUSH b = AskColors(p.dc, WM_CTLCOLOREDIT);
    FillRect(p.dc, &rc, b ? b : GetSysColorBrush(COLOR_WINDOW));
    DrawEdge3D(p.dc, rc, true);
    RECT inner = rc;
    InflateRect(&inner, -2, -2);
    RECT arrow{inner.right - kArrowWidth, inner.top, inner.right, inner.bottom};
    FillRect(p.dc, &arrow, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge3D(p.dc, arrow, m_list != nullptr);
    int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2 - 1;
    COLORREF mark = GetSysColor(Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // Rows of 7, 5, 3 and 1 pixels form a triangle pointing down.
    for (int row = 0; row < 4; ++row)
      for (int x = cx - 3 + row; x <= cx + 3 - row; ++x) SetPixel(p.dc, x, cy + row, mark);
    RECT face{inner.left, inner.top, arrow.left, inner.bottom};
    if (!Enabled()) SetTextColor(p.dc, GetSysColor(COLOR_GRAYTEXT));
    // While the list is open the highlight is shown there instead of on the face.
    if (Focused() && !m_list) {
      RECT hi = face;
      InflateRect(&hi, -1, -1);
      FillRect(p.dc, &hi, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(p.dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    if (m_sel >= 0) {
      RECT t = face;
      t.left += 2;
      SetBkMode(p.dc, TRANSPARENT);
      const std::string& s = m_items[static_cast<std::size_t>(m_sel)].text;
      DrawText(p.dc, s.c_str(), static_cast<int>(s.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
  }

  std::vector<Item> m_items;
  // Index of the chosen entry, or -1 for none; inserting and deleting entries keep it in step.
  int m_sel = -1;
  int m_hot = -1;
  // Index of the entry on the first visible row of the list.
  int m_top = 0;
  // Height of face and open list together, as given at creation.
  int m_dropHeight = 100;
  // The popup's window; null means the list is closed.
  HWND m_list = nullptr;
};

// Defined after ComboBox because it calls its methods.
LRESULT ComboList::Proc(UINT msg, WPARAM wParam, LPARAM lParam) {
  auto* c = ControlFrom<ComboBox>(combo);
  // Messages sent during creation arrive before Open has stored combo, and take the default
  // handling.
  if (!c) return Control::Proc(msg, wParam, lParam);
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  RECT rc = Client();
  switch (msg) {
    case WM_PAINT:
      c->PaintList(hwnd);
      return 0;
    case WM_MOUSEMOVE:
      if (PtInRect(&rc, p)) c->SetHot(c->RowAt(p));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      // A press outside the list closes it unchanged (on the face too: that is the closing click).
      if (!PtInRect(&rc, p)) c->Close(false);
      return 0;
    case WM_LBUTTONUP:
      // The release of the click that opened the list also arrives here through the capture. It
      // lies outside the list and is ignored, so the list stays open.
      if (PtInRect(&rc, p) && c->RowAt(p) >= 0) {
        c->SetHot(c->RowAt(p));
        // This destroys the list's own window, so the handler does nothing more than return.
        c->Close(true);
      }
      return 0;
    case WM_MOUSEACTIVATE:
      return 3;  // MA_NOACTIVATE
    default:
      return Control::Proc(msg, wParam, lParam);
  }
}

}  // namespace

// The list's class is registered along with the combo's, because Open creates its popup by that
// class name.
void RegisterComboBoxClass() {
  RegisterControl<ComboBox>(kComboBoxClass, CS_DBLCLKS);
  RegisterControl<ComboList>(kComboListClass, CS_SAVEBITS);
}

}  // namespace controls
