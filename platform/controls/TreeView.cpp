/*
 * Keeps a flat list of items and answers the tree view messages from it; the selection and the
 * first line shown are indexes into that list. Handles are counter values, looked up on each use,
 * so the handle of a deleted item finds nothing. Messages, clicks and keys that choose an item
 * meet in Select, which scrolls, repaints and then notifies the parent. The parent may destroy the
 * control during a notification, so members must not be touched afterwards unless the result says
 * that the control survived.
 */
#include "platform/controls/TreeView.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/ControlBase.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ScrollBar.h"

namespace controls {

namespace {

class TreeView : public Control {
 public:
  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case TVM_INSERTITEM:
        return reinterpret_cast<LRESULT>(Insert(reinterpret_cast<const TVINSERTSTRUCT*>(lParam)));
      case TVM_DELETEITEM:
        return Delete(reinterpret_cast<HTREEITEM>(lParam));
      case TVM_GETCOUNT:
        return static_cast<LRESULT>(m_items.size());
      case TVM_GETNEXTITEM:
        return reinterpret_cast<LRESULT>(
            Next(static_cast<UINT>(wParam), reinterpret_cast<HTREEITEM>(lParam)));
      case TVM_SELECTITEM:
        if (wParam != TVGN_CARET) return FALSE;
        // An unknown handle is refused, while a null one goes on, has index -1 and clears the
        // selection.
        if (lParam && IndexOf(reinterpret_cast<HTREEITEM>(lParam)) < 0) return FALSE;
        Select(IndexOf(reinterpret_cast<HTREEITEM>(lParam)), TVC_UNKNOWN);
        return TRUE;
      case TVM_GETITEM:
        return GetItem(reinterpret_cast<TVITEM*>(lParam));
      case TVM_SETITEM:
        return SetItem(reinterpret_cast<const TVITEM*>(lParam));
      case TVM_ENSUREVISIBLE:
        return EnsureVisible(IndexOf(reinterpret_cast<HTREEITEM>(lParam)));
      case WM_PAINT:
        Paint();
        return 0;
      case WM_SIZE:
        // A taller window lowers the largest allowed top, and scrolling to the current top applies
        // that limit: 20 items from top 15 move to 10 when the visible lines grow from 5 to 10.
        ScrollTo(m_top);
        return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        OnButtonDown(msg, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
      case WM_MOUSEMOVE:
        // Subtracting the grab offset keeps the thumb under the cursor at the point where it was
        // pressed.
        if (m_drag.Active()) ScrollTo(Bar().PosForThumbTop(GET_Y_LPARAM(lParam) - m_drag.Grab()));
        return 0;
      case WM_LBUTTONUP:
        m_drag.Release(hwnd);
        return 0;
      case WM_CAPTURECHANGED:
        m_drag.Lost();
        return 0;
      case WM_MOUSEWHEEL:
        // Each full 120 of wheel movement scrolls three lines, so -240 moves the top down by 6.
        // The division comes first, so a smaller movement scrolls nothing.
        ScrollTo(m_top - static_cast<SHORT>(HIWORD(wParam)) / 120 * 3);
        return 0;
      case WM_KEYDOWN:
        if (OnKey(static_cast<UINT>(wParam))) return 0;
        return Control::Proc(msg, wParam, lParam);
      default:
        return Control::Proc(msg, wParam, lParam);
    }
  }

 protected:
  // Asks the dialog to leave the arrow keys to the control instead of moving the focus with them.
  LRESULT DialogCode(const MSG*) const override { return DLGC_WANTARROWS; }

 private:
  // The handle stays with an item for life, while its index shifts as others are inserted or
  // deleted.
  struct Item {
    HTREEITEM handle;
    std::string text;
    LPARAM data;
  };

  int IndexOf(HTREEITEM h) const {
    for (size_t i = 0; i < m_items.size(); ++i)
      if (m_items[i].handle == h) return static_cast<int>(i);
    return -1;
  }
  HTREEITEM HandleAt(int i) const {
    return i >= 0 && i < static_cast<int>(m_items.size()) ? m_items[static_cast<size_t>(i)].handle : nullptr;
  }

  // The minimum of 8 also keeps the divisions by this height from dividing by zero.
  int LineHeight() const { return std::max(TextLineHeight() + 4, 8); }
  // Counts whole lines only, and at least one: a height of 100 with lines of 18 gives 5.
  int VisibleLines() const {
    const RECT rc = Client();
    return std::max(1, static_cast<int>(rc.bottom - rc.top) / LineHeight());
  }
  // Built anew for each use from the current items, size and top, so there is no stored bar to
  // keep in step.
  VScrollBar Bar() const {
    const RECT rc = Client();
    VScrollBar bar;
    bar.Set(RECT{rc.right - VScrollBar::Width(), rc.top, rc.right, rc.bottom},
            static_cast<int>(m_items.size()), VisibleLines(), m_top);
    return bar;
  }

  HTREEITEM Insert(const TVINSERTSTRUCT* is) {
    // Flat lists only: every item is a root item.
    if (!is || (is->hParent && is->hParent != TVI_ROOT)) return nullptr;
    // The counter goes up before use, so the first handle is 1 and none is null, and deleting an
    // item does not free its number for reuse.
    Item item{reinterpret_cast<HTREEITEM>(static_cast<INT_PTR>(++m_nextHandle)),
              (is->item.mask & TVIF_TEXT) && is->item.pszText ? std::string(is->item.pszText) : std::string(),
              (is->item.mask & TVIF_PARAM) ? is->item.lParam : 0};
    // The end is the default place, and it also serves when the item to insert after is not found.
    size_t at = m_items.size();
    if (is->hInsertAfter == TVI_FIRST) {
      at = 0;
    } else if (is->hInsertAfter && is->hInsertAfter != TVI_LAST && is->hInsertAfter != TVI_ROOT) {
      const int after = IndexOf(is->hInsertAfter);
      if (after >= 0) at = static_cast<size_t>(after) + 1;
    }
    // An insertion at or before the selected item pushes it down: with 2 selected, inserting at 2
    // makes it 3. No selection, -1, is never changed.
    if (m_selected >= static_cast<int>(at)) ++m_selected;
    m_items.insert(m_items.begin() + static_cast<long>(at), item);
    InvalidateRect(hwnd, nullptr, TRUE);
    return item.handle;
  }

  BOOL Delete(HTREEITEM h) {
    // A null handle or TVI_ROOT empties the whole list, without a notification.
    if (h == TVI_ROOT || !h) {
      m_items.clear();
      m_selected = -1;
      m_top = 0;
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    const int i = IndexOf(h);
    if (i < 0) return FALSE;
    const bool wasSelected = i == m_selected;
    m_items.erase(m_items.begin() + i);
    if (m_selected > i) --m_selected;
    InvalidateRect(hwnd, nullptr, TRUE);
    if (wasSelected) {
      // The selection moves to the next item (the previous one at the end); the old one is gone.
      m_selected = -1;
      // The item after the deleted one now has its index. Deleting index 3 of 4 gives 2, and
      // deleting the only item gives -1, no selection.
      const int next = i < static_cast<int>(m_items.size()) ? i : i - 1;
      NMTREEVIEW nm = MakeNotify(TVC_UNKNOWN, nullptr, 0, next);
      m_selected = next;
      // If the parent destroyed the control, the scroll below must not run, as it uses members.
      if (!Notify(nm)) return TRUE;
    }
    // The shorter list may no longer reach down to the old top, so the limit is applied again.
    ScrollTo(m_top);
    return TRUE;
  }

  HTREEITEM Next(UINT code, HTREEITEM h) const {
    // Root, first visible and caret ignore this index; the next and previous requests need it and
    // return null for an unknown handle or past either end.
    const int i = IndexOf(h);
    switch (code) {
      case TVGN_ROOT:
        return HandleAt(0);
      case TVGN_FIRSTVISIBLE:
        return HandleAt(m_top);
      case TVGN_CARET:
        return HandleAt(m_selected);
      case TVGN_NEXT:
      case TVGN_NEXTVISIBLE:
        return i < 0 ? nullptr : HandleAt(i + 1);
      case TVGN_PREVIOUS:
      case TVGN_PREVIOUSVISIBLE:
        return i < 0 ? nullptr : HandleAt(i - 1);
      default:
        return nullptr;  // flat items have no parent and no children
    }
  }

  BOOL GetItem(TVITEM* item) const {
    if (!item) return FALSE;
    const int i = IndexOf(item->hItem);
    if (i < 0) return FALSE;
    const Item& it = m_items[static_cast<size_t>(i)];
    if ((item->mask & TVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
      // The buffer size includes the terminating null, so a size of 5 copies at most four
      // characters.
      const size_t n = std::min(it.text.size(), static_cast<size_t>(item->cchTextMax - 1));
      std::copy_n(it.text.data(), n, item->pszText);
      item->pszText[n] = '\0';
    }
    if (item->mask & TVIF_PARAM) item->lParam = it.data;
    return TRUE;
  }

  BOOL SetItem(const TVITEM* item) {
    if (!item) return FALSE;
    const int i = IndexOf(item->hItem);
    if (i < 0) return FALSE;
    Item& it = m_items[static_cast<size_t>(i)];
    if ((item->mask & TVIF_TEXT) && item->pszText) it.text = item->pszText;
    if (item->mask & TVIF_PARAM) it.data = item->lParam;
    InvalidateRect(hwnd, nullptr, TRUE);
    return TRUE;
  }

  // The old item is passed in by value because it may already be erased; the new one is looked up
  // by index, and one out of range gives a null handle and 0.
  NMTREEVIEW MakeNotify(UINT action, HTREEITEM oldHandle, LPARAM oldData, int newIndex) const {
    NMTREEVIEW nm;
    nm.hdr.hwndFrom = hwnd;
    nm.hdr.idFrom = static_cast<UINT_PTR>(Id());
    nm.hdr.code = TVN_SELCHANGED;
    nm.action = action;
    nm.itemOld.mask = nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM;
    nm.itemOld.hItem = oldHandle;
    nm.itemOld.lParam = oldData;
    nm.itemNew.hItem = HandleAt(newIndex);
    nm.itemNew.lParam = newIndex >= 0 && newIndex < static_cast<int>(m_items.size())
                            ? m_items[static_cast<size_t>(newIndex)].data
                            : 0;
    return nm;
  }

  // Sends the notification to the parent; false when the control did not survive it.
  bool Notify(NMTREEVIEW& nm) const {
    // The handle is copied to a local because this object may be gone when SendMessage returns.
    const HWND self = hwnd;
    SendMessage(GetParent(self), WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    return IsWindow(self) != FALSE;
  }
  bool NotifyCode(UINT code) const {
    NMHDR hdr{hwnd, static_cast<UINT_PTR>(Id()), code};
    const HWND self = hwnd;
    SendMessage(GetParent(self), WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
    return IsWindow(self) != FALSE;
  }

  // Selects item i (-1: none) and tells the parent when the selection changed.
  bool Select(int i, UINT action) {
    // Choosing the selected item again sends no selection change, though a click on it still sends
    // NM_CLICK.
    if (i == m_selected) return true;
    const HTREEITEM oldHandle = HandleAt(m_selected);
    const LPARAM oldData = oldHandle ? m_items[static_cast<size_t>(m_selected)].data : 0;
    NMTREEVIEW nm = MakeNotify(action, oldHandle, oldData, i);
    // Set before the parent is told, so a parent that asks for the caret item during the
    // notification gets the new one.
    m_selected = i;
    EnsureVisible(i);
    InvalidateRect(hwnd, nullptr, TRUE);
    return Notify(nm);
  }

  // Scrolls no further than needed: with 5 lines from top 0, item 7 moves the top to 3, showing 3
  // to 7.
  BOOL EnsureVisible(int i) {
    if (i < 0) return FALSE;
    const int lines = VisibleLines();
    if (i < m_top)
      ScrollTo(i);
    else if (i >= m_top + lines)
      ScrollTo(i - lines + 1);
    return TRUE;
  }

  void ScrollTo(int top) {
    // The last page stays full: 20 items with 6 visible lines give a largest top of 14, and a list
    // that fits gives 0.
    const int most = std::max(0, static_cast<int>(m_items.size()) - VisibleLines());
    top = std::clamp(top, 0, most);
    if (top == m_top) return;
    m_top = top;
    InvalidateRect(hwnd, nullptr, TRUE);
  }

  void OnButtonDown(UINT msg, POINT p) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    if (!IsWindow(hwnd)) return;
    const VScrollBar bar = Bar();
    const auto scrollTo = [this](int top) { ScrollTo(top); };
    if (m_drag.Press(hwnd, bar.PressAt(p, m_top, VisibleLines()), scrollTo)) return;
    const int i = m_top + p.y / LineHeight();
    // A click below the last item keeps the selection and sends no notification.
    if (i >= static_cast<int>(m_items.size())) return;
    if (!Select(i, TVC_BYMOUSE)) return;
    NotifyCode(msg == WM_LBUTTONDBLCLK ? NM_DBLCLK : NM_CLICK);
  }

  // Returns false for an empty list or an unhandled key, which then goes to the base class. With
  // nothing selected, -1, Up and Down both arrive at item 0.
  bool OnKey(UINT vk) {
    const int last = static_cast<int>(m_items.size()) - 1;
    if (last < 0) return false;
    int to = m_selected;
    switch (vk) {
      case VK_UP:
        to = std::max(0, m_selected - 1);
        break;
      case VK_DOWN:
        to = std::min(last, m_selected + 1);
        break;
      case VK_HOME:
        to = 0;
        break;
      case VK_END:
        to = last;
        break;
      case VK_PRIOR:
        to = std::max(0, m_selected - VisibleLines());
        break;
      case VK_NEXT:
        to = std::min(last, m_selected + VisibleLines());
        break;
      default:
        return false;
    }
    Select(to, TVC_BYKEYBOARD);
    return true;
  }

  void Paint() {
    PaintScope p(hwnd, Font());
    RECT rc = Client();
    FillRect(p.dc, &rc, GetSysColorBrush(COLOR_WINDOW));
    const VScrollBar bar = Bar();
    if (bar.Needed()) rc.right -= VScrollBar::Width();
    SetBkMode(p.dc, TRANSPARENT);
    const int h = LineHeight();
    // Runs until a row starts below the bottom edge, so a last row that fits only in part is drawn
    // too.
    for (int i = m_top, y = 0; i < static_cast<int>(m_items.size()) && y < rc.bottom; ++i, y += h) {
      const Item& it = m_items[static_cast<size_t>(i)];
      const SIZE size = TextExtent(p.dc, it.text);
      // The highlight hugs the text with 2 pixels on either side and stops at the scroll bar.
      RECT line{rc.left + 2, y + 1, std::min<LONG>(rc.right, rc.left + 6 + size.cx), y + h - 1};
      const bool selected = i == m_selected;
      if (selected) FillRect(p.dc, &line, GetSysColorBrush(Focused() ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
      SetTextColor(p.dc, GetSysColor(selected && Focused() ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      TextOut(p.dc, line.left + 2, y + 2, it.text.c_str(), static_cast<int>(it.text.size()));
      if (selected && Focused()) DrawFocusFrame(p.dc, line);
    }
    // Painted last, so the bar covers row text that runs beneath it.
    bar.Paint(p.dc);
  }

  std::vector<Item> m_items;
  int m_selected = -1;
  int m_top = 0;  // index of the first item shown
  INT_PTR m_nextHandle = 0;
  ThumbDrag m_drag;
};

}  // namespace

void RegisterTreeViewClass() { RegisterControl<TreeView>(kTreeViewClass); }

}  // namespace controls
