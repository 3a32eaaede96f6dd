/*
 * Converts an existing popup menu to owner-drawn items and paints them. MakeOwnerDraw comes first;
 * after that the owner window's measure and draw requests are answered by MeasureItem and
 * DrawItem. Drawing uses the brushes and font held by the object, so it must outlive the menu's
 * display.
 */
#include "social/GameMenu.h"

#include <utility>

CGameMenu::CGameMenu()
    : m_hBackBrush(::CreateSolidBrush(RGB(0, 128, 0))),
      m_hHighlightBrush(::GetSysColorBrush(COLOR_HIGHLIGHT)),
      m_hFont(::CreateFont(12, 6, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体")) {}

// The highlight brush comes from GetSysColorBrush and belongs to the system, so it is not deleted.
CGameMenu::~CGameMenu() {
  if (m_hBackBrush) ::DeleteObject(m_hBackBrush);
  if (m_hFont) ::DeleteObject(m_hFont);
}

BOOL CGameMenu::MakeOwnerDraw(HMENU menu) {
  if (!Attach(menu)) return FALSE;
  const int count = GetMenuItemCount();
  for (int i = 0; i < count; ++i) {
    const UINT state = GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
    if (state & MF_OWNERDRAW) continue;
    const UINT id = GetMenuItemID(i);
    // ModifyMenu replaces all of an item's flags, so those to be kept are passed in again;
    // otherwise a checked or grayed item would lose its state.
    const UINT keep = state & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP);
    const UINT_PTR idOrPopup = (state & MF_POPUP) ? reinterpret_cast<UINT_PTR>(GetSubMenu(i)) : id;
    ModifyMenu(static_cast<UINT>(i), MF_BYPOSITION | MF_OWNERDRAW | keep, idOrPopup, nullptr);
  }
  return TRUE;
}

// The bitmap stays the caller's: the pattern brush does not need it once made.
void CGameMenu::SetBackBitmap(HBITMAP bitmap) {
  HBRUSH pattern = bitmap ? ::CreatePatternBrush(bitmap) : nullptr;
  if (!pattern) return;
  if (m_hBackBrush) ::DeleteObject(m_hBackBrush);
  m_hBackBrush = pattern;
}

// Takes ownership: the brush is deleted at the next change or with the menu, so the caller must
// not delete it.
void CGameMenu::SetBackBrush(HBRUSH brush) {
  if (!brush) return;
  if (m_hBackBrush) ::DeleteObject(m_hBackBrush);
  m_hBackBrush = brush;
}

// Windows asks once for each item, before the menu is first shown, so SetItemSize has to be called
// earlier.
void CGameMenu::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  if (!mis) return;
  mis->itemWidth = static_cast<UINT>(m_nItemWidth);
  mis->itemHeight = static_cast<UINT>(m_nItemHeight);
}

void CGameMenu::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis || !dis->hDC) return;
  HDC dc = dis->hDC;
  const RECT rc = dis->rcItem;
  if (dis->itemID == 0) {  // a separator: a groove through the middle
    ::FillRect(dc, &rc, m_hBackBrush);
    // For an item from 0 to 30, y is 14: the dark line fills row 14 and the white one row 15.
    const int y = (rc.top + rc.bottom) / 2 - 1;
    RECT top{rc.left + 2, y, rc.right - 2, y + 1};
    RECT bottom{rc.left + 2, y + 1, rc.right - 2, y + 2};
    HBRUSH dark = ::CreateSolidBrush(RGB(64, 0, 128));
    ::FillRect(dc, &top, dark);
    ::DeleteObject(dark);
    ::FillRect(dc, &bottom, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    return;
  }
  CString text;
  GetMenuString(dis->itemID, text, MF_BYCOMMAND);
  COLORREF textColor = ::GetSysColor(COLOR_MENUTEXT);
  // A grayed item gets the plain background on every call, so it never shows the highlight.
  if (dis->itemState & ODS_GRAYED) {
    ::FillRect(dc, &rc, m_hBackBrush);
    textColor = ::GetSysColor(COLOR_GRAYTEXT);
  } else {
    // The text is drawn transparently on each call, so the background must be right first:
    // selecting paints the highlight, and losing the selection paints the back brush over it.
    if (dis->itemAction & ODA_DRAWENTIRE) ::FillRect(dc, &rc, m_hBackBrush);
    if ((dis->itemState & ODS_SELECTED) && (dis->itemAction & (ODA_SELECT | ODA_DRAWENTIRE))) {
      ::FillRect(dc, &rc, m_hHighlightBrush);
      textColor = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    } else if (!(dis->itemState & ODS_SELECTED) && (dis->itemAction & ODA_SELECT)) {
      ::FillRect(dc, &rc, m_hBackBrush);
    }
  }
  HGDIOBJ oldFont = ::SelectObject(dc, m_hFont);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, textColor);
  RECT textRect = rc;
  // The mark takes the left 20 pixels and the text is centred in the rest: in an item 50 wide its
  // centre moves from 25 to 35.
  if (dis->itemState & ODS_CHECKED) {
    RECT mark{rc.left, rc.top, rc.left + 20, rc.bottom};
    ::DrawText(dc, "√", -1, &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    textRect.left += 20;
  }
  ::DrawText(dc, text, text.GetLength(), &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  ::SelectObject(dc, oldFont);
}
