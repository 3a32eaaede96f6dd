/*
 * Keeps the list's rows as record addresses paired with a PersonView read from each record, and
 * sorts and paints from those views, not from the records. Calls that change rows or columns end
 * in Changed, which gives the scroller its new counts and asks for a repaint. Mouse input is
 * turned into a row by RowAt and leaves as events through m_fire. A sink or the popup menu may
 * destroy the window or alter the rows, so handlers check for that before they go on.
 */
#include "platform/lobby/PersonListWnd.h"

#include <algorithm>

#include "platform/com/Variant.h"
#include "platform/mfc/ImageList.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace {
// Width in pixels by field number. Fields 4 to 7 and unknown numbers take the default. The first
// column shown gets 20 more when it is painted or clicked, so field 0 in first place spans 120.
int ColumnWidth(int field) {
  switch (field) {
    case 0:
      return 100;
    case 1:
      return 76;
    case 2:
    case 3:
      return 36;
    default:
      return 48;
  }
}

void FillSolid(HDC dc, const RECT& rc, COLORREF color) {
  HBRUSH b = ::CreateSolidBrush(color);
  ::FillRect(dc, &rc, b);
  ::DeleteObject(b);
}
}  // namespace

// The window is destroyed here, while the members its message handlers use still exist.
CPersonListWnd::~CPersonListWnd() {
  if (GetSafeHwnd()) DestroyWindow();
  if (m_hFont) ::DeleteObject(m_hFont);
}

// Sort compares these texts too, so fields 4 and up must stay plain decimal numbers. An unknown
// field gives an empty text.
CString CPersonListWnd::CellText(const PersonView& p, int field) {
  CString s;
  switch (field) {
    case 0:
      return p.username;
    case 1:
      return p.nickname;
    case 2:
      return p.sex ? "男" : "女";
    case 3:
      return p.member ? "是" : "";
    case 4:
      s.Format("%d", p.score);
      return s;
    case 5:
      s.Format("%d", p.wins);
      return s;
    case 6:
      s.Format("%d", p.losses);
      return s;
    case 7:
      s.Format("%d", p.draws);
      return s;
    default:
      return s;
  }
}

// The handle is kept but not destroyed by this class; its owner must keep the image list alive
// while rows are painted.
void CPersonListWnd::SetImageLists(HIMAGELIST heads, HIMAGELIST) {
  m_hHeads = heads;
  Changed();
}

// A record is identified by its address. Adding it again re-reads it but keeps its arrival number,
// so it does not move behind later arrivals.
void CPersonListWnd::AddPerson(void* record) {
  if (!record) return;
  auto it = std::find_if(m_entries.begin(), m_entries.end(),
                         [record](const Entry& e) { return e.record == record; });
  if (it != m_entries.end()) {
    it->view = PersonView::Read(record);  // the row follows its record
  } else {
    m_entries.push_back(Entry{record, PersonView::Read(record), m_nArrivals++});
  }
  Sort();
  Changed();
}

// Compares addresses without reading the record. The self and selected marks are dropped too;
// otherwise a new record at the same address would inherit them.
void CPersonListWnd::RemovePerson(void* record) {
  std::erase_if(m_entries, [record](const Entry& e) { return e.record == record; });
  if (m_pSelf == record) m_pSelf = nullptr;
  if (m_pSelected == record) m_pSelected = nullptr;
  Changed();
}

// Columns, sort choice, avatars and the arrival counter stay as they are.
void CPersonListWnd::RemoveAll() {
  m_entries.clear();
  m_pSelf = m_pSelected = nullptr;
  Changed();
}

// Just the address is kept, so this may be called before the person is added.
void CPersonListWnd::SetMySelf(void* record) {
  m_pSelf = record;
  Changed();
}

void CPersonListWnd::AddColumn(const ColumnInfo& column) {
  m_columns.push_back(Column{column.m_strTitle, column.m_nIndex, ColumnWidth(column.m_nIndex)});
  Changed();
}

// Without resetting the sort column, later sorting would follow a column that is no longer shown.
void CPersonListWnd::ResetColumns() {
  m_columns.clear();
  m_nSortColumn = -1;
  Changed();
}

// Reads every record again, so all listed addresses must still be valid.
void CPersonListWnd::Redraw() {
  for (Entry& e : m_entries) e.view = PersonView::Read(e.record);
  Sort();
  Changed();
}

std::vector<void*> CPersonListWnd::Rows() const {
  std::vector<void*> rows;
  for (const Entry& e : m_entries) rows.push_back(e.record);
  return rows;
}

void CPersonListWnd::Sort() {
  const int column = m_nSortColumn;
  const bool down = m_bSortDown;
  std::stable_sort(m_entries.begin(), m_entries.end(), [column, down](const Entry& a, const Entry& b) {
    // With no column chosen, status 4 goes first by seat, then the rest by arrival. Take A (status
    // 4, seat 2), B (status 1) and C (status 4, seat 0), added in that order: the result is C, A,
    // B.
    if (column < 0) {
      const bool pa = a.view.status == 4, pb = b.view.status == 4;
      if (pa != pb) return pa;
      if (pa && a.view.seat != b.view.seat) return a.view.seat < b.view.seat;
      return a.arrival < b.arrival;
    }
    int order = 0;
    // Compared as numbers, because as text "10" would come before "9".
    if (column >= 4) {
      const CString ta = CellText(a.view, column), tb = CellText(b.view, column);
      const long na = std::strtol(ta, nullptr, 10), nb = std::strtol(tb, nullptr, 10);
      order = na < nb ? -1 : na > nb ? 1 : 0;
    } else {
      const CString ta = CellText(a.view, column), tb = CellText(b.view, column);
      order = ta < tb ? -1 : tb < ta ? 1 : 0;
    }
    // Equal cells give false in both directions, as the sort requires, and so keep their previous
    // order.
    return down ? order > 0 : order < 0;
  });
}

// The top is limited to the client's bottom, so a window lower than the header gives an empty area
// instead of a negative height. Without a window all sides are 0.
RECT CPersonListWnd::RowsArea() const {
  RECT client{};
  if (GetSafeHwnd()) ::GetClientRect(m_hWnd, &client);
  client.top = std::min(client.bottom, client.top + kHeaderHeight);
  return client;
}

// Counts whole rows: a client 190 high leaves 170 below the header, which makes 8. Before the
// window exists there is nothing to do, and OnSize calls this again later.
void CPersonListWnd::Changed() {
  if (!GetSafeHwnd()) return;
  const RECT area = RowsArea();
  m_scroll.SetCounts(static_cast<int>(m_entries.size()), (area.bottom - area.top) / kRowHeight, false);
  Invalidate(FALSE);
}

void CPersonListWnd::OnSize(UINT, int, int) { Changed(); }

// Reports the background as erased to avoid flicker; OnPaint fills the whole client area itself.
BOOL CPersonListWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CPersonListWnd::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  // Restoring this state at the end takes m_hFont out of the device context, so the destructor can
  // delete it later.
  const int saved = ::SaveDC(dc);
  if (!m_hFont) m_hFont = ::CreateFont(12, 6, 0, 0, 500, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  ::SelectObject(dc, m_hFont);
  ::SetBkMode(dc, TRANSPARENT);
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const RECT area = RowsArea();
  const int right = client.right - CRowScroller::kBarWidth;
  FillSolid(dc, area, m_colors.back);

  // The header.
  RECT header{client.left, client.top, client.right, area.top};
  FillSolid(dc, header, RGB(228, 222, 206));
  int x = 0;
  for (size_t c = 0; c < m_columns.size(); ++c) {
    const int w = m_columns[c].width + (c == 0 ? 20 : 0);
    RECT cell{x + 4, header.top, std::min(x + w, right), header.bottom};
    ::SetTextColor(dc, RGB(60, 40, 20));
    ::DrawText(dc, m_columns[c].title, m_columns[c].title.GetLength(), &cell,
               DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    x += w;
  }

  // The rows.
  for (int r = 0; r <= m_scroll.Visible(); ++r) {
    const size_t index = static_cast<size_t>(m_scroll.Top() + r);
    if (index >= m_entries.size()) break;
    const Entry& e = m_entries[index];
    const int y = area.top + r * kRowHeight;
    if (y >= area.bottom) break;
    RECT line{client.left, y, right, y + kRowHeight};
    const bool selected = e.record == m_pSelected;
    COLORREF text = m_colors.text;
    // The first match wins: selected, then self, then player, then member. The last two change
    // just the text colour.
    if (selected) {
      FillSolid(dc, line, m_colors.selectBack);
      text = m_colors.selectText;
    } else if (e.record == m_pSelf) {
      FillSolid(dc, line, m_colors.self);
    } else if (e.view.status == 4) {
      text = m_colors.accent;  // the players
    } else if (e.view.member) {
      text = m_colors.altAccent;
    }
    ::SetTextColor(dc, text);
    x = 0;
    for (size_t c = 0; c < m_columns.size(); ++c) {
      int left = x + 4;
      const int w = m_columns[c].width + (c == 0 ? 20 : 0);
      if (c == 0) {
        const int count = ImageList_GetImageCount(m_hHeads);
        if (count > 0) {
          // A picture number outside the image list falls back to picture 0.
          const int picture = e.view.headpic >= 0 && e.view.headpic < count ? e.view.headpic : 0;
          ImageList_Draw(m_hHeads, picture, dc, left, y + 2, ILD_TRANSPARENT);
        }
        // The room is left even when there is no picture, which keeps the texts aligned.
        left += 20;
      }
      RECT cell{left, y, std::min(x + w, right), y + kRowHeight};
      const CString s = CellText(e.view, m_columns[c].field);
      ::DrawText(dc, s, s.GetLength(), &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
      x += w;
    }
  }
  m_scroll.Paint(dc, CRowScroller::Bar(area));
  ::RestoreDC(dc, saved);
  ::EndPaint(m_hWnd, &ps);
}

// The header, the scroll bar and the space below the last row give -1. With the first shown row at
// 3, a click at y 65 gives 3 + 45 / 20 = 5.
int CPersonListWnd::RowAt(POINT p) const {
  const RECT area = RowsArea();
  if (!::PtInRect(&area, p) || p.x >= area.right - CRowScroller::kBarWidth) return -1;
  const int row = m_scroll.Top() + (p.y - area.top) / kRowHeight;
  return row < static_cast<int>(m_entries.size()) ? row : -1;
}

void CPersonListWnd::FireRecord(DISPID id, void* record) {
  m_fire(id, {MakeVariantIntPtr(reinterpret_cast<INT_PTR>(record))});
}

// Row -1 clears the selection without an event, while clicking the selected row again still fires
// event 1. The event comes last because a sink may destroy the widget.
void CPersonListWnd::Select(int row, bool notify) {
  void* record = row >= 0 ? m_entries[static_cast<size_t>(row)].record : nullptr;
  if (record != m_pSelected) {
    m_pSelected = record;
    Invalidate(FALSE);
  }
  if (notify && record) FireRecord(1, record);
}

void CPersonListWnd::OnLButtonDown(UINT, CPoint point) {
  ::SetFocus(m_hWnd);
  const RECT area = RowsArea();
  // The bar is tried first, so a press it takes does not change the selection.
  if (m_scroll.Press(CRowScroller::Bar(area), point)) {
    Invalidate(FALSE);
    return;
  }
  if (point.y < area.top) {
    // A column title: sort by it, a second click the other way round.
    int x = 0;
    for (size_t c = 0; c < m_columns.size(); ++c) {
      const int w = m_columns[c].width + (c == 0 ? 20 : 0);
      if (point.x >= x && point.x < x + w) {
        // A new column starts ascending; the same one flips its direction.
        m_bSortDown = m_nSortColumn == m_columns[c].field ? !m_bSortDown : false;
        m_nSortColumn = m_columns[c].field;
        Sort();
        Changed();
        return;
      }
      x += w;
    }
    return;
  }
  Select(RowAt(point), true);
}

void CPersonListWnd::OnLButtonDblClk(UINT, CPoint point) {
  const int row = RowAt(point);
  if (row < 0) return;
  void* record = m_entries[static_cast<size_t>(row)].record;
  CWndGuard alive(this);
  FireRecord(2, record);
  // The sink of event 2 may have destroyed the window, and then event 4 is not sent.
  if (alive) FireRecord(4, record);
}

void CPersonListWnd::OnRButtonDown(UINT, CPoint point) {
  const int row = RowAt(point);
  if (row < 0) return;
  Select(row, false);
  // The record is remembered instead of the row number, since rows can move while the menu handles
  // messages.
  void* record = m_entries[static_cast<size_t>(row)].record;
  CMenu menu;
  if (!menu.CreatePopupMenu()) return;
  menu.AppendMenu(MF_STRING, kTalkCommand, kTalkText);
  CPoint screen = point;
  ClientToScreen(&screen);
  CWndGuard alive(this);
  const UINT chosen =
      static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_LEFTALIGN, screen.x, screen.y, this));
  if (!alive) return;
  // The person may have left while the menu was up.
  const bool stillShown = std::any_of(m_entries.begin(), m_entries.end(),
                                      [record](const Entry& e) { return e.record == record; });
  if (chosen == kTalkCommand && stillShown) FireRecord(4, record);
}

BOOL CPersonListWnd::OnMouseWheel(UINT, short delta, CPoint) {
  if (m_scroll.Wheel(delta)) Invalidate(FALSE);
  return TRUE;
}

// Copies the bytes, replacing an earlier record of the same id.
void CPersonListWnd::SetAvatar(std::uint32_t id, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  m_avatars[id].assign(bytes, bytes + size);
}
