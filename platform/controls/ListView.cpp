/*
 * Keeps rows of text and shows them either as a report, one item a line with columns and an
 * optional header, or as a list that flows down and then across. Proc turns messages into changes
 * of the items and columns, and mouse and keys into a choice of item. The selection and the mark
 * are indexes and not flags in the items, so inserting and deleting has to shift them. Apart from
 * clearing the list, the first item shown changes through ScrollTo, and painting and hit testing
 * both count from it.
 */
#include "platform/controls/ListView.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/controls/ControlBase.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ScrollBar.h"

namespace controls {

namespace {

// At most one item is selected and at most one is marked. Keys and clicks on an item set both
// together through Choose; messages can set them apart.
class ListView : public Control {
 public:
  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case LVM_GETITEMCOUNT:
        return Count();
      case LVM_INSERTITEM:
        return Insert(reinterpret_cast<const LVITEM*>(lParam));
      case LVM_DELETEITEM:
        return Delete(static_cast<int>(wParam));
      case LVM_DELETEALLITEMS:
        m_items.clear();
        m_selected = m_mark = -1;
        m_top = 0;
        Repaint();
        return TRUE;
      case LVM_GETITEM:
        return GetItem(reinterpret_cast<LVITEM*>(lParam));
      case LVM_SETITEM:
        return SetItem(reinterpret_cast<const LVITEM*>(lParam));
      case LVM_GETITEMTEXT: {
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        if (!item) return 0;
        item->iItem = static_cast<int>(wParam);
        item->mask = LVIF_TEXT;
        // GetItem has filled the caller's buffer by now, so the length returned is that of the
        // text after any cut to cchTextMax.
        return GetItem(item) && item->pszText ? static_cast<LRESULT>(std::string(item->pszText).size()) : 0;
      }
      case LVM_SETITEMTEXT: {
        const auto* item = reinterpret_cast<const LVITEM*>(lParam);
        if (!item) return FALSE;
        // Works on a copy, because the caller's structure is const and wParam, not its iItem,
        // names the item.
        LVITEM it = *item;
        it.iItem = static_cast<int>(wParam);
        it.mask = LVIF_TEXT;
        return SetItem(&it);
      }
      case LVM_SETITEMSTATE:
        return SetState(static_cast<int>(wParam), reinterpret_cast<const LVITEM*>(lParam));
      case LVM_GETITEMSTATE:
        return Valid(static_cast<int>(wParam)) ? StateOf(static_cast<int>(wParam)) & static_cast<UINT>(lParam)
                                               : 0;
      case LVM_GETNEXTITEM:
        return NextItem(static_cast<int>(wParam), static_cast<UINT>(LOWORD(lParam)));
      case LVM_GETSELECTIONMARK:
        return m_mark;
      case LVM_SETSELECTIONMARK: {
        const int old = m_mark;
        m_mark = Valid(static_cast<int>(lParam)) ? static_cast<int>(lParam) : -1;
        return old;
      }
      case LVM_ENSUREVISIBLE:
        return EnsureVisible(static_cast<int>(wParam));
      case LVM_GETTOPINDEX:
        return m_top;
      case LVM_INSERTCOLUMN:
        return InsertColumn(static_cast<int>(wParam), reinterpret_cast<const LVCOLUMN*>(lParam));
      case LVM_DELETECOLUMN:
        if (wParam >= m_columns.size()) return FALSE;
        m_columns.erase(m_columns.begin() + static_cast<long>(wParam));
        // Texts are indexed by column, so the entry goes with its column and the later ones move
        // down; a row too short to have one is left alone.
        for (Item& it : m_items)
          if (wParam < it.texts.size()) it.texts.erase(it.texts.begin() + static_cast<long>(wParam));
        Repaint();
        return TRUE;
      case LVM_GETCOLUMNWIDTH:
        return wParam < m_columns.size() ? m_columns[wParam].width : 0;
      case LVM_SETCOLUMNWIDTH:
        if (wParam >= m_columns.size()) return FALSE;
        m_columns[wParam].width = std::max(0, static_cast<int>(static_cast<short>(LOWORD(lParam))));
        Repaint();
        return TRUE;
      case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = m_exStyle;
        // A mask of 0 means every bit. Otherwise bits outside the mask stay: old 0x01 with mask
        // and value 0x20 gives 0x21.
        const DWORD mask = wParam ? static_cast<DWORD>(wParam) : ~DWORD{0};
        m_exStyle = (m_exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
        Repaint();
        return old;
      }
      case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return m_exStyle;
      case WM_PAINT:
        Paint();
        return 0;
      case WM_SIZE:
        // A new height changes Rows(), so the same top may now be out of range or, in the list
        // view, no longer at the start of a column; ScrollTo corrects both.
        ScrollTo(m_top);
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDOWN:
        OnButtonDown(msg, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      case WM_MOUSEMOVE:
        // The bar starts below the header, so the header's height is taken off the mouse position
        // as well.
        if (m_drag.Active())
          ScrollTo(Bar().PosForThumbTop(GET_Y_LPARAM(lParam) - m_drag.Grab() - HeaderHeight()));
        return 0;
      case WM_LBUTTONUP:
        m_drag.Release(hwnd);
        return 0;
      case WM_CAPTURECHANGED:
        m_drag.Lost();
        return 0;
      case WM_MOUSEWHEEL:
        // One wheel notch is 120. Turned forward it is positive and moves the view up: by three
        // lines in a report, from 10 to 7, and by one whole column in the list view.
        ScrollTo(m_top - static_cast<SHORT>(HIWORD(wParam)) / 120 * (Report() ? 3 : Rows()));
        return 0;
      case WM_KEYDOWN:
        if (OnKey(static_cast<UINT>(wParam))) return 0;
        return Control::Proc(msg, wParam, lParam);
      default:
        return Control::Proc(msg, wParam, lParam);
    }
  }

 protected:
  LRESULT DialogCode(const MSG*) const override { return DLGC_WANTARROWS; }

 private:
  struct Column {
    std::string text;
    int width;
    int fmt;
  };
  struct Item {
    std::vector<std::string> texts;  // one per sub-item; missing ones are empty
    LPARAM data;
  };

  int Count() const { return static_cast<int>(m_items.size()); }
  bool Valid(int i) const { return i >= 0 && i < Count(); }
  bool Report() const { return (Style() & LVS_TYPEMASK) == LVS_REPORT; }
  // Item states are worked out from the two indexes on request and not stored, so moving an index
  // is enough to clear the state of the item before.
  UINT StateOf(int i) const {
    return (i == m_selected ? LVIS_SELECTED : 0) | (i == m_mark ? LVIS_FOCUSED : 0);
  }
  void Repaint() { InvalidateRect(hwnd, nullptr, TRUE); }

  int LineHeight() const { return std::max(TextLineHeight() + 4, 8); }
  int HeaderHeight() const { return Report() && !(Style() & LVS_NOCOLUMNHEADER) ? LineHeight() + 4 : 0; }
  // The rows of items that fit below the header.
  int Rows() const {
    // Other methods divide by this count, so it is at least 1 even when the client area is smaller
    // than the header.
    const RECT rc = Client();
    return std::max(1, (static_cast<int>(rc.bottom - rc.top) - HeaderHeight()) / LineHeight());
  }
  // The list view's column width: the widest text and a margin.
  int ListColumnWidth() const {
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, Font());
    // Starts at 40, which also keeps the divisor in HitTest and EnsureVisible above zero for an
    // empty list. Each call measures all items, and painting and hit testing have to use the same
    // width.
    int w = 40;
    for (const Item& it : m_items) w = std::max<int>(w, TextExtent(dc, it.texts[0]).cx + 16);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return w;
  }
  VScrollBar Bar() const {
    // Built anew from the current state at each call, so there is no stored bar to keep in step.
    // The list view passes a count of 0, as it scrolls sideways by columns.
    const RECT rc = Client();
    VScrollBar bar;
    bar.Set(RECT{rc.right - VScrollBar::Width(), rc.top + HeaderHeight(), rc.right, rc.bottom},
            Report() ? Count() : 0, Rows(), m_top);
    return bar;
  }

  LRESULT InsertColumn(int at, const LVCOLUMN* col) {
    if (!col || at < 0) return -1;
    // An index past the end appends the column.
    const size_t pos = std::min(static_cast<size_t>(at), m_columns.size());
    m_columns.insert(
        m_columns.begin() + static_cast<long>(pos),
        Column{(col->mask & LVCF_TEXT) && col->pszText ? std::string(col->pszText) : std::string(),
               (col->mask & LVCF_WIDTH) ? std::max(0, col->cx) : 60,
               (col->mask & LVCF_FMT) ? col->fmt : LVCFMT_LEFT});
    // Moves the existing texts along with their columns. Rows that end before pos need nothing, as
    // a missing text counts as empty.
    for (Item& it : m_items)
      if (pos < it.texts.size()) it.texts.insert(it.texts.begin() + static_cast<long>(pos), std::string());
    Repaint();
    return static_cast<LRESULT>(pos);
  }

  LRESULT Insert(const LVITEM* item) {
    if (!item || item->iSubItem != 0) return -1;
    // An index past the end appends: 99 in a list of 3 items becomes 3, which is also the value
    // returned.
    const int at = std::clamp(item->iItem, 0, Count());
    Item it{{(item->mask & LVIF_TEXT) && item->pszText ? std::string(item->pszText) : std::string()},
            (item->mask & LVIF_PARAM) ? item->lParam : 0};
    m_items.insert(m_items.begin() + at, it);
    // Keeps the index on the same item: with item 3 selected, an insertion at 3 makes it 4. The
    // value -1 stays, because at is not negative.
    if (m_selected >= at) ++m_selected;
    if (m_mark >= at) ++m_mark;
    if ((item->mask & LVIF_STATE) && (item->stateMask & item->state & LVIS_SELECTED)) m_selected = at;
    Repaint();
    return at;
  }

  BOOL Delete(int i) {
    if (!Valid(i)) return FALSE;
    m_items.erase(m_items.begin() + i);
    // With 5 selected, deleting 2 makes it 4 and deleting 5 makes it -1; no neighbour is chosen in
    // its place.
    for (int* index : {&m_selected, &m_mark}) {
      if (*index == i)
        *index = -1;
      else if (*index > i)
        --*index;
    }
    // The shorter list may have a lower last top. ScrollTo repaints only when the top moves, hence
    // the Repaint after it.
    ScrollTo(m_top);
    Repaint();
    return TRUE;
  }

  BOOL GetItem(LVITEM* item) const {
    if (!item || !Valid(item->iItem) || item->iSubItem < 0) return FALSE;
    const Item& it = m_items[static_cast<size_t>(item->iItem)];
    if ((item->mask & LVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
      const size_t sub = static_cast<size_t>(item->iSubItem);
      const std::string& text = sub < it.texts.size() ? it.texts[sub] : std::string();
      // cchTextMax includes the closing zero: with 4, "Hello" is returned as "Hel".
      const size_t n = std::min(text.size(), static_cast<size_t>(item->cchTextMax - 1));
      std::copy_n(text.data(), n, item->pszText);
      item->pszText[n] = '\0';
    }
    if (item->mask & LVIF_PARAM) item->lParam = it.data;
    // Only the bits asked for in stateMask are returned.
    if (item->mask & LVIF_STATE) item->state = StateOf(item->iItem) & item->stateMask;
    return TRUE;
  }

  BOOL SetItem(const LVITEM* item) {
    if (!item || !Valid(item->iItem) || item->iSubItem < 0) return FALSE;
    Item& it = m_items[static_cast<size_t>(item->iItem)];
    if ((item->mask & LVIF_TEXT) && item->pszText) {
      const size_t sub = static_cast<size_t>(item->iSubItem);
      // Column 0 can be set even when there are no columns; other sub-items need an existing
      // column. The test comes before the first change, so a refused call leaves the item as it
      // was.
      if (sub > 0 && sub >= std::max<size_t>(m_columns.size(), 1)) return FALSE;
      // Fills the gap with empty texts: setting sub-item 3 on an item with one text makes four.
      if (it.texts.size() <= sub) it.texts.resize(sub + 1);
      it.texts[sub] = item->pszText;
    }
    if (item->mask & LVIF_PARAM) it.data = item->lParam;
    if (item->mask & LVIF_STATE) SetState(item->iItem, item);
    Repaint();
    return TRUE;
  }

  // LVIS_SELECTED selects or deselects item i (-1: every item); LVIS_FOCUSED moves the mark.
  BOOL SetState(int i, const LVITEM* item) {
    if (!item || (i != -1 && !Valid(i))) return FALSE;
    if (item->stateMask & LVIS_SELECTED) {
      if (item->state & LVIS_SELECTED) {
        // With a single index, selecting an item deselects the one before. The mark is not
        // touched.
        if (i >= 0) m_selected = i;
      } else if (i == -1 || i == m_selected) {
        m_selected = -1;
      }
    }
    // Clearing the focused bit removes the mark only if item i has it.
    if ((item->stateMask & LVIS_FOCUSED) && i >= 0)
      m_mark = (item->state & LVIS_FOCUSED) ? i : (m_mark == i ? -1 : m_mark);
    Repaint();
    return TRUE;
  }

  LRESULT NextItem(int start, UINT flags) const {
    // The search starts after start, so -1 includes item 0. An item must have all the given flags;
    // with flags 0 the next item matches, whatever its state.
    for (int i = std::max(start + 1, 0); i < Count(); ++i)
      if ((StateOf(i) & flags) == flags) return i;
    return -1;
  }

  BOOL EnsureVisible(int i) {
    if (!Valid(i)) return FALSE;
    const int rows = Rows();
    if (Report()) {
      if (i < m_top)
        ScrollTo(i);
      else if (i >= m_top + rows)
        ScrollTo(i - rows + 1);
    } else {
      // The list view scrolls by whole columns; m_top is the first item shown.
      const RECT rc = Client();
      // Counts whole columns only, but at least one, so that a column wider than the control can
      // still be scrolled to.
      const int shown = std::max(1, static_cast<int>(rc.right - rc.left) / ListColumnWidth());
      // With 10 rows, 3 columns shown and m_top 0, item 47 is in column 4, and the new top is (4 -
      // 3 + 1) * 10 = 20, which shows columns 2 to 4.
      const int col = i / rows;
      const int first = m_top / rows;
      if (col < first)
        ScrollTo(col * rows);
      else if (col >= first + shown)
        ScrollTo((col - shown + 1) * rows);
    }
    return TRUE;
  }

  void ScrollTo(int top) {
    const int rows = Rows();
    // A report stops when its last item reaches the bottom; the list view stops at the start of
    // its last column. With 25 items and 10 rows that is 15 and 20.
    const int most = Report() ? std::max(0, Count() - rows) : std::max(0, (Count() - 1) / rows * rows);
    top = std::clamp(top, 0, most);
    // In the list view the top has to be the first item of a column, since EnsureVisible, HitTest
    // and Paint count columns from it: 17 with 10 rows becomes 10.
    if (!Report()) top = top / rows * rows;
    if (top == m_top) return;
    m_top = top;
    Repaint();
  }

  // The item at client point p, -1 for none.
  int HitTest(POINT p) const {
    const int y = p.y - HeaderHeight();
    if (y < 0 || p.x < 0) return -1;
    int i = -1;
    if (Report()) {
      int width = 0;
      for (const Column& c : m_columns) width += c.width;
      // A click to the right of the last column hits no item, even beside a filled row.
      if (p.x >= width) return -1;
      i = m_top + y / LineHeight();
    } else {
      const int row = y / LineHeight();
      // The strip below the last full row belongs to no item; without this test it would count as
      // the top of the next column.
      if (row >= Rows()) return -1;
      // With 10 rows, a column width of 100 and m_top 10, x 250 in row 3 gives 10 + 20 + 3 = 33.
      i = m_top + p.x / ListColumnWidth() * Rows() + row;
    }
    return Valid(i) ? i : -1;
  }

  // Sends WM_NOTIFY; false when the control did not survive it.
  template <class T>
  bool Send(T& nm) const {
    // The window handle is copied first, because the parent may destroy the control while it
    // handles the message, and the member must not be read after that.
    const HWND self = hwnd;
    SendMessage(GetParent(self), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    return IsWindow(self) != FALSE;
  }

  void Choose(int i) {
    if (i == m_selected && i == m_mark) return;
    // Both indexes are set before EnsureVisible, so a repaint it causes already shows the new
    // choice.
    m_selected = m_mark = i;
    if (i >= 0) EnsureVisible(i);
    Repaint();
  }

  void OnButtonDown(UINT msg, POINT p) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (!IsWindow(hwnd)) return;
    const VScrollBar bar = Bar();
    const auto scrollTo = [this](int top) { ScrollTo(top); };
    // The bar gets the press before the items do. The right button skips it, so it does not start
    // a drag.
    if (msg != WM_RBUTTONDOWN && bar.Needed() && m_drag.Press(hwnd, bar.PressAt(p, m_top, Rows()), scrollTo))
      return;
    if (p.y < HeaderHeight()) return;  // the header does not sort or resize here
    // Found before Choose, which may scroll and bring another item under the same point.
    const int i = HitTest(p);
    // A click on empty space clears the selection; the mark stays.
    if (i >= 0)
      Choose(i);
    else if (m_selected >= 0) {
      m_selected = -1;
      Repaint();
    }
    NMITEMACTIVATE nm;
    nm.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(Id()),
                   msg == WM_RBUTTONDOWN     ? NM_RCLICK
                   : msg == WM_LBUTTONDBLCLK ? NM_DBLCLK
                                             : NM_CLICK};
    // The parent is told of clicks on empty space as well, with item -1 and lParam 0.
    nm.iItem = i;
    nm.ptAction = p;
    nm.lParam = i >= 0 ? m_items[static_cast<size_t>(i)].data : 0;
    // Comes last: the control may be gone afterwards, and nothing here uses it any more.
    Send(nm);
  }

  bool OnKey(UINT vk) {
    const int last = Count() - 1;
    // An empty list handles no keys; past this point last is a valid index.
    if (last < 0) return false;
    // With no mark this is -1, so both Up and Down go to item 0.
    const int at = m_mark;
    const int page = Rows();
    int to = at;
    switch (vk) {
      case VK_UP:
        to = std::max(0, at - 1);
        break;
      case VK_DOWN:
        to = std::min(last, at + 1);
        break;
      case VK_LEFT:
        if (Report()) return false;
        // A page is one full column, so this keeps the row: with 10 rows, item 23 goes to 13. Near
        // the start it stops at item 0.
        to = std::max(0, at - page);
        break;
      case VK_RIGHT:
        if (Report()) return false;
        to = std::min(last, at + page);
        break;
      case VK_HOME:
        to = 0;
        break;
      case VK_END:
        to = last;
        break;
      case VK_PRIOR:
        to = std::max(0, at - page);
        break;
      case VK_NEXT:
        to = std::min(last, at + page);
        break;
      default:
        return false;
    }
    Choose(to);
    return true;
  }

  void PaintText(HDC dc, const std::string& text, RECT cell, int fmt) const {
    const int w = TextExtent(dc, text).cx;
    int x = cell.left + 4;
    // The low two bits of fmt hold the alignment; other format bits are ignored.
    if ((fmt & 3) == LVCFMT_RIGHT)
      x = cell.right - 4 - w;
    else if ((fmt & 3) == LVCFMT_CENTER)
      x = (cell.left + cell.right - w) / 2;
    // IntersectClipRect can only shrink the clip area, so without the save and restore each cell
    // would cut down the ones drawn after it.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, cell.left, cell.top, cell.right, cell.bottom);
    TextOut(dc, x, cell.top + 2, text.c_str(), static_cast<int>(text.size()));
    RestoreDC(dc, saved);
  }

  void Paint() {
    PaintScope p(hwnd, Font());
    RECT rc = Client();
    FillRect(p.dc, &rc, GetSysColorBrush(COLOR_WINDOW));
    const VScrollBar bar = Bar();
    // Cells end where the bar begins; this must come after Bar(), which takes its place from the
    // full client area.
    if (bar.Needed()) rc.right -= VScrollBar::Width();
    SetBkMode(p.dc, TRANSPARENT);
    const int h = LineHeight();
    const int head = HeaderHeight();
    // Without the focus the selection is hidden, unless LVS_SHOWSELALWAYS keeps it visible in
    // grey.
    const bool showSel = Focused() || (Style() & LVS_SHOWSELALWAYS);
    if (Report()) {
      if (head) {
        int x = rc.left;
        for (const Column& c : m_columns) {
          const RECT cell{x, rc.top, x + c.width, rc.top + head};
          FillRect(p.dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
          DrawEdge3D(p.dc, cell, false);
          SetTextColor(p.dc, GetSysColor(COLOR_BTNTEXT));
          PaintText(p.dc, c.text, RECT{cell.left, cell.top + 2, cell.right, cell.bottom}, c.fmt);
          x += c.width;
        }
      }
      for (int i = m_top, y = rc.top + head; i < Count() && y < rc.bottom; ++i, y += h) {
        const Item& it = m_items[static_cast<size_t>(i)];
        const bool selected = i == m_selected && showSel;
        int x = rc.left;
        // With no columns, the first text is still drawn, in one cell as wide as the view.
        for (size_t c = 0; c < std::max<size_t>(m_columns.size(), 1); ++c) {
          const int width = c < m_columns.size() ? m_columns[c].width : rc.right - rc.left;
          const RECT cell{x, y, std::min<LONG>(rc.right, x + width), y + h};
          // Without LVS_EX_FULLROWSELECT only the first cell of the selected row is highlighted.
          const bool lit = selected && (c == 0 || (m_exStyle & LVS_EX_FULLROWSELECT));
          if (lit) FillRect(p.dc, &cell, GetSysColorBrush(Focused() ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
          SetTextColor(p.dc, GetSysColor(lit && Focused() ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
          PaintText(p.dc, c < it.texts.size() ? it.texts[c] : std::string(), cell,
                    c < m_columns.size() ? m_columns[c].fmt : LVCFMT_LEFT);
          if (m_exStyle & LVS_EX_GRIDLINES) {
            const RECT bottom{cell.left, cell.bottom - 1, cell.right, cell.bottom};
            const RECT right{cell.right - 1, cell.top, cell.right, cell.bottom};
            FillRect(p.dc, &bottom, GetSysColorBrush(COLOR_BTNFACE));
            FillRect(p.dc, &right, GetSysColorBrush(COLOR_BTNFACE));
          }
          x += width;
        }
        // x has passed all the columns by now, so the frame surrounds the whole row.
        if (i == m_selected && Focused()) DrawFocusFrame(p.dc, RECT{rc.left, y, x, y + h});
      }
    } else {
      const int rows = Rows();
      const int w = ListColumnWidth();
      for (int i = m_top; i < Count(); ++i) {
        // The list fills downwards first: the 13th item after m_top, with 10 rows, is in column 1,
        // row 3.
        const int x = rc.left + (i - m_top) / rows * w;
        if (x >= rc.right) break;
        const int y = rc.top + (i - m_top) % rows * h;
        const RECT cell{x, y, x + w, y + h};
        const bool selected = i == m_selected && showSel;
        if (selected) FillRect(p.dc, &cell, GetSysColorBrush(Focused() ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
        SetTextColor(p.dc, GetSysColor(selected && Focused() ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        PaintText(p.dc, m_items[static_cast<size_t>(i)].texts[0], cell, LVCFMT_LEFT);
        if (i == m_selected && Focused()) DrawFocusFrame(p.dc, cell);
      }
    }
    bar.Paint(p.dc);
  }

  // In display order; a column's index is also the index of its text in each item.
  std::vector<Column> m_columns;
  std::vector<Item> m_items;
  DWORD m_exStyle = 0;
  // Index of the selected item, -1 for none.
  int m_selected = -1;
  int m_mark = -1;  // the selection mark (and focused item)
  // Set through ScrollTo, so that it stays in range; in the list view a multiple of Rows().
  int m_top = 0;    // the first item shown
  ThumbDrag m_drag;
};

}  // namespace

void RegisterListViewClass() { RegisterControl<ListView>(kListViewClass); }

}  // namespace controls
