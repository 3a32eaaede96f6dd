/*
 * A popup picker of action items: tabs choose a category, a paged grid shows its previews, and a
 * click sends the item or opens the composer for a text. ShowAt creates the window and
 * OnInitDialog builds the grid and tabs; painting and mouse handling then share the category, the
 * page and the list from ShownItems. DrawGrid stores the rectangle of each cell it draws and the
 * mouse handlers test against those rectangles, so a page must be painted before its cells can be
 * hit. Losing the mouse, the focus or the capture closes the picker.
 */
#include "shows/ActionBoard.h"

#include <cstdlib>

#include "looks/DrawRoutines.h"
#include "platform/base/Debug.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "shows/ActionManager.h"
#include "shows/ActionWord.h"
#include "shows/AnimationImage.h"
#include "shows/BaseTool.h"
#include "shows/ShowSkins.h"

namespace {

const COLORREF kBackground = RGB(253, 250, 253);
const COLORREF kHot = RGB(200, 25, 25);

void RegisterBoardTemplate() {
  if (controls::FindDialogTemplate(IDD_ACTIONBOARD)) return;
  controls::DialogTemplate t;
  t.id = IDD_ACTIONBOARD;
  t.style = WS_POPUP | WS_BORDER | DS_SETFONT;
  t.cx = 200;
  t.cy = 150;
  t.face = "宋体";
  t.pointSize = 9;
  controls::RegisterDialogTemplate(t);
}

// Cells use the strict test, tabs and page buttons the half-open one. For a rectangle from 10 to
// 50, x = 10 is outside for the strict test and inside for the other; 50 is outside for both.
bool StrictlyInside(const RECT& r, POINT p) { return p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom; }
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

void Fill(HDC dc, const RECT& r, COLORREF colour) {
  HBRUSH brush = ::CreateSolidBrush(colour);
  ::FillRect(dc, &r, brush);
  ::DeleteObject(brush);
}

void Frame(HDC dc, const RECT& r, COLORREF colour) {
  HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  ::Rectangle(dc, r.left, r.top, r.right, r.bottom);
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(pen);
}

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF colour) {
  HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old = ::SelectObject(dc, pen);
  ::MoveToEx(dc, x0, y0, nullptr);
  ::LineTo(dc, x1, y1);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

// The tab strip's part at x: normal 0, hover one tab width, selected two.
void DrawTab(HDC dc, const RECT& r, int part) {
  if (!g_ActionSkin.m_hbmTabStrip) return;
  const int w = g_ActionSkin.m_szTab[0], h = g_ActionSkin.m_szTab[1];
  MemoryDC strip(dc, g_ActionSkin.m_hbmTabStrip);
  ::BitBlt(dc, r.left, r.top, w, h, strip.Get(), part * w, 0, SRCCOPY);
}

}  // namespace

CDialogActionBoard::CDialogActionBoard(CWnd* view, CActionManager* manager, std::int32_t target)
    : CDialog(IDD_ACTIONBOARD, view), m_pManager(manager), m_nTarget(target) {
  RegisterBoardTemplate();
  m_nGridTop = g_ActionSkin.m_ptTabOffset[1] + g_ActionSkin.m_szTab[1];
  m_nBottomBand = g_ActionSkin.m_nBottomHeight;
  // DrawText relies on this 12 x 6 size: it centres text by these numbers instead of measuring it.
  m_hFont = ::CreateFont(12, 6, 0, 0, 500, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                         CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
}

CDialogActionBoard::~CDialogActionBoard() {
  // The window goes first, while the font and the grid its handlers use still exist.
  if (GetSafeHwnd()) DestroyWindow();
  if (m_hFont) ::DeleteObject(m_hFont);
}

void CDialogActionBoard::ShowAt(CWnd* parent, int left, int top, int right, int bottom) {
  if (!Create(IDD_ACTIONBOARD, parent)) return;
  // Create has already run OnInitDialog at the template's size; this resize brings OnSize, which
  // lays the grid out again for the real size.
  SetWindowPos(nullptr, left, top, right - left, bottom - top, SWP_NOZORDER);
  ShowWindow(SW_SHOWNORMAL);
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

BOOL CDialogActionBoard::OnInitDialog() {
  CDialog::OnInitDialog();
  RECT client;
  GetClientRect(&client);
  m_rcPrev = RECT{client.right - 120, client.bottom - 25, client.right - 80, client.bottom - 5};
  m_rcNext = RECT{client.right - 60, client.bottom - 25, client.right - 20, client.bottom - 5};
  // Until the grid exists OnSize returns early, which covers size messages sent while the window
  // is being created.
  m_pGrid = std::make_unique<CActionBoard>();
  m_pGrid->m_nLeft = g_ActionSkin.m_ptTabOffset[0];
  m_pGrid->m_nTop = g_ActionSkin.m_ptTabOffset[1];
  const SIZE cell = m_pManager ? m_pManager->GetCellSize() : SIZE{40, 40};
  m_pGrid->m_nCellWidth = static_cast<std::int16_t>(cell.cx);
  m_pGrid->m_nCellHeight = static_cast<std::int16_t>(cell.cy);
  LayoutGrid(client.right, client.bottom);
  if (m_pManager) {
    for (const auto& [index, name] : m_pManager->Categories()) {
      Tab tab;
      tab.typeIndex = index;
      tab.name = name;
      // The place follows the category's index, not its order in the list, so a missing index
      // leaves an empty slot.
      const int left = index * g_ActionSkin.m_nTabStep + g_ActionSkin.m_ptTabOffset[0];
      const int top = g_ActionSkin.m_ptTabOffset[1];
      tab.rect = RECT{left, top, left + g_ActionSkin.m_szTab[0], top + g_ActionSkin.m_szTab[1]};
      m_Tabs[index] = tab;
    }
  }
  m_nCategory = 0;
  return TRUE;
}

void CDialogActionBoard::LayoutGrid(int cx, int cy) {
  CActionBoard& g = *m_pGrid;
  const int stepX = g.m_nGapX + g.m_nCellWidth, stepY = g.m_nGapY + g.m_nCellHeight;
  g.m_nColumns = static_cast<std::int16_t>(stepX > 0 ? (cx - 2) / stepX : 1);
  // Both tops are subtracted because DrawGrid draws from m_nTop inside a bitmap that is itself
  // placed at m_nGridTop. With a step of 50 and 230 left after the subtractions, 4 rows fit and 30
  // pixels stay unused.
  g.m_nRows = static_cast<std::int16_t>(stepY > 0 ? (cy - g.m_nTop - m_nBottomBand - m_nGridTop) / stepY : 1);
  g.m_nRight = stepX * g.m_nColumns + g.m_nLeft;
  g.m_nBottom = stepY * g.m_nRows + g.m_nTop;
}

void CDialogActionBoard::OnSize(UINT, int cx, int cy) {
  // A tiny size, such as that of a minimised window, keeps the previous layout.
  if (!m_pGrid || cx < 100 || cy < 100) return;
  const int pages = GetPageCount(m_nCategory);
  LayoutGrid(cx, cy);
  // A window too small for one cell would give a count below 1. At least one row and column are
  // kept, and the right and bottom edges are then computed again from the corrected counts.
  if (m_pGrid->m_nColumns < 1) m_pGrid->m_nColumns = 1;
  if (m_pGrid->m_nRows < 1) m_pGrid->m_nRows = 1;
  const CActionBoard& g = *m_pGrid;
  m_pGrid->m_nRight = (g.m_nGapX + g.m_nCellWidth) * g.m_nColumns + g.m_nLeft;
  m_pGrid->m_nBottom = (g.m_nGapY + g.m_nCellHeight) * g.m_nRows + g.m_nTop;
  // The pages were counted before the new layout. A different count means the current page may no
  // longer exist, so the view returns to page 1.
  if (GetPageCount(m_nCategory) != pages) m_nPage = 1;
  m_rcPageNumber = RECT{cx - 200, cy - 20, cx - 160, cy};
  m_rcPrev = RECT{cx - 120, cy - 20, cx - 80, cy};
  m_rcNext = RECT{cx - 60, cy - 20, cx - 20, cy};
  Invalidate();
}

int CDialogActionBoard::GetPageCount(std::int32_t typeIndex) const {
  if (!m_pManager || !m_pGrid) return 0;
  int count = 0;
  for (const ActionItem& item : m_pManager->m_Catalogue) count += item.m_nTypeIndex == typeIndex;
  // The lower bound of 1 prevents a division by zero. The division below rounds up: 13 items at 12
  // per page give (13 + 11) / 12 = 2 pages, and an empty category gives 0.
  const int perPage = std::max<int>(1, m_pGrid->m_nColumns) * std::max<int>(1, m_pGrid->m_nRows);
  return (count + perPage - 1) / perPage;
}

// A target of 0 shows the whole category. With the user's own id as target, items of show type 1
// are left out; with another id, they are the ones shown. Without a tool or an own id, the target
// counts as another person.
bool CDialogActionBoard::IsShown(const ActionItem& item) const {
  if (item.m_nTypeIndex != m_nCategory) return false;
  if (m_nTarget == 0) return true;
  CBaseTool* tool = m_pManager ? m_pManager->GetTool() : nullptr;
  const bool self = tool && tool->GetMyId() != 0 && tool->GetMyId() == m_nTarget;
  return self ? item.m_nShowType != 1 : item.m_nShowType == 1;
}

// The pointers refer to the manager's catalogue and must not be kept across a change to it.
std::vector<ActionItem*> CDialogActionBoard::ShownItems() const {
  std::vector<ActionItem*> shown;
  if (!m_pManager || !m_pGrid) return shown;
  const int perPage = std::max<int>(1, m_pGrid->m_nColumns) * std::max<int>(1, m_pGrid->m_nRows);
  int k = 0;
  for (ActionItem& item : m_pManager->m_Catalogue) {
    if (!IsShown(item)) continue;
    ++k;
    // k counts matching items from 1: at 12 per page, page 2 takes 13 to 24.
    if ((m_nPage - 1) * perPage < k && k <= m_nPage * perPage) shown.push_back(&item);
  }
  return shown;
}

void CDialogActionBoard::DrawText(HDC dc, const CString& text, const RECT& r, COLORREF colour) const {
  HGDIOBJ old = ::SelectObject(dc, m_hFont);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = ::SetTextColor(dc, colour);
  // Six pixels per unit of length match the font's requested width: "1/5" in a box 40 wide starts
  // (40 - 18) / 2 = 11 pixels in. Vertically, 6 is half the font's height.
  const int x = r.left + (r.right - r.left - 6 * text.GetLength()) / 2;
  const int y = r.top + (r.bottom - r.top) / 2 - 6;
  ::TextOut(dc, x, y, text, text.GetLength());
  ::SetTextColor(dc, oldColour);
  ::SetBkMode(dc, oldMode);
  ::SelectObject(dc, old);
}

void CDialogActionBoard::DrawGrid(HDC dc) {
  const CActionBoard& g = *m_pGrid;
  // The grid is drawn off screen and copied in one go, which avoids flicker; the 2 extra pixels
  // leave room for the frame at the right and bottom edges.
  const int w = g.m_nRight + 2, h = g.m_nBottom + 2;
  OwnedBitmap bitmap(::CreateCompatibleBitmap(dc, w, h));
  MemoryDC mem(dc, bitmap.Get());
  HDC m = mem.Get();
  Fill(m, RECT{0, 0, w, h}, RGB(200, 200, 100));
  HFONT nameFont = ::CreateFont(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "宋体");
  RECT cell{g.m_nLeft + g.m_nGapX / 2, g.m_nTop, g.m_nLeft + g.m_nGapX / 2 + g.m_nCellWidth,
            g.m_nTop + g.m_nCellHeight};
  int k = 0, row = 0;
  for (ActionItem* item : ShownItems()) {
    ++k;
    CAnimationImage picture;
    // An item with no preview, or one that fails to load, gets the skin's default picture.
    if (item->m_Preview.empty() || !picture.LoadFromMemory(item->m_Preview.data(), item->m_Preview.size()))
      picture.Load(g_ActionSkin.m_strDefaultPreview);
    picture.Render(m, cell.left, cell.top, cell.right, cell.bottom);
    RECT band{cell.left - g.m_nGapX / 2, cell.bottom, cell.left - g.m_nGapX / 2 + g.m_nGapX + g.m_nCellWidth,
              cell.bottom + g.m_nGapY};
    if (k % 2 == 0) Fill(m, band, RGB(225, 225, 125));
    HGDIOBJ old = ::SelectObject(m, nameFont);
    ::SetBkMode(m, TRANSPARENT);
    ::SetTextColor(m, RGB(10, 10, 120));
    ::DrawText(m, item->m_strName, item->m_strName.GetLength(), &band, DT_CENTER | DT_TOP | DT_SINGLELINE);
    ::SelectObject(m, old);
    // The cell is in bitmap coordinates; adding m_nGridTop turns it into window coordinates,
    // matching the final copy and the mouse positions.
    item->m_rcCell = RECT{cell.left, cell.top + m_nGridTop, cell.right, cell.bottom + m_nGridTop};
    // After the last column the cell returns to the left edge, one row down: with 4 columns, k = 4
    // starts row 1.
    if (k % std::max<int>(1, g.m_nColumns) == 0) {
      ++row;
      const int left = g.m_nLeft + g.m_nGapX / 2;
      const int top = g.m_nTop + row * (g.m_nCellHeight + g.m_nGapY);
      cell = RECT{left, top, left + g.m_nCellWidth, top + g.m_nCellHeight};
    } else {
      ::OffsetRect(&cell, g.m_nCellWidth + g.m_nGapX, 0);
    }
  }
  ::DeleteObject(nameFont);
  Frame(m, RECT{g.m_nLeft, g.m_nTop, g.m_nRight + 1, g.m_nBottom + 1}, RGB(100, 15, 151));
  for (int i = 1; i < g.m_nRows; ++i) {
    const int y = g.m_nTop + i * (g.m_nGapY + g.m_nCellHeight);
    Line(m, g.m_nLeft, y, g.m_nRight, y, RGB(223, 130, 146));
  }
  for (int i = 1; i < g.m_nColumns; ++i) {
    const int x = i * (g.m_nGapX + g.m_nCellWidth) + g.m_nLeft - 1;
    Line(m, x, g.m_nTop, x, g.m_nBottom, RGB(223, 130, 146));
  }
  ::BitBlt(dc, 0, m_nGridTop, w, h, m, 0, 0, SRCCOPY);
}

void CDialogActionBoard::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
  RECT client;
  GetClientRect(&client);
  Fill(dc, client, kBackground);
  for (const auto& [index, tab] : m_Tabs) {
    DrawTab(dc, tab.rect, index == m_nCategory ? 2 : 0);
    DrawText(dc, tab.name, tab.rect, RGB(0, 0, 0));
  }
  DrawText(dc, "上一页", m_rcPrev, RGB(0, 0, 0));
  DrawText(dc, "下一页", m_rcNext, RGB(0, 0, 0));
  CString page;
  page.Format("%d/%d", m_nPage, GetPageCount(m_nCategory));
  DrawText(dc, page, m_rcPageNumber, RGB(0, 0, 0));
  if (m_pGrid) {
    DrawGrid(dc);
    // Must follow DrawGrid, whose copy would cover the frame.
    if (!IsEmpty(m_rcHover)) Frame(dc, m_rcHover, RGB(0, 75, 151));
  }
  ::EndPaint(GetSafeHwnd(), &ps);
}

void CDialogActionBoard::OnMouseMove(UINT, CPoint point) {
  // One tracking request yields a single leave message, so a new one is made only after
  // OnMouseLeave has reset the flag.
  if (!m_bTracking) {
    m_bTracking = ::TrackMouseLeave(GetSafeHwnd()) != FALSE;
  }
  bool inCell = false;
  for (ActionItem* item : ShownItems()) {
    if (!StrictlyInside(item->m_rcCell, point)) continue;
    inCell = true;
    if (!::EqualRect(&item->m_rcCell, &m_rcHover)) {
      m_rcHover = item->m_rcCell;
      Invalidate();
    }
    break;
  }
  if (!inCell && !IsEmpty(m_rcHover)) {
    m_rcHover = RECT{};
    Invalidate();
  }
  bool marked = false;
  if (HDC dc = ::GetDC(GetSafeHwnd())) {
    for (const auto& [index, tab] : m_Tabs) {
      if (index == m_nCategory || !Inside(tab.rect, point)) continue;
      DrawTab(dc, tab.rect, 1);
      DrawText(dc, tab.name, tab.rect, kHot);
      marked = true;
    }
    if (Inside(m_rcPrev, point)) DrawText(dc, "上一页", m_rcPrev, kHot), marked = true;
    if (Inside(m_rcNext, point)) DrawText(dc, "下一页", m_rcNext, kHot), marked = true;
    ::ReleaseDC(GetSafeHwnd(), dc);
  }
  // The hot tab and page buttons were drawn straight onto the window, and OnPaint draws no hot
  // state for them, so a repaint restores their normal look.
  if (m_bBarHover && !marked) Invalidate();
  m_bBarHover = marked;
}

void CDialogActionBoard::OnLButtonDown(UINT, CPoint point) {
  RECT client;
  GetClientRect(&client);
  if (!Inside(client, point)) {
    OnCancel();
    return;
  }
  for (const auto& [index, tab] : m_Tabs) {
    if (!Inside(tab.rect, point)) continue;
    if (index != m_nCategory) {
      // The old page number may be past the end of the new category.
      m_nPage = 1;
      Invalidate();
    }
    m_nCategory = index;
  }
  if (Inside(m_rcPrev, point)) {
    m_nPage = std::max(1, m_nPage - 1);
    Invalidate();
  } else if (Inside(m_rcNext, point)) {
    // The inner bound of 1 keeps page 1 for a category with no pages.
    m_nPage = std::min(std::max(1, GetPageCount(m_nCategory)), m_nPage + 1);
    Invalidate();
  }
}

void CDialogActionBoard::OnLButtonUp(UINT flags, CPoint point) {
  for (ActionItem* item : ShownItems()) {
    if (StrictlyInside(item->m_rcCell, point)) {
      Choose(*item);
      return;
    }
  }
  CDialog::OnLButtonUp(flags, point);
}

// An item without a default tip is sent at once with no text, provided there is a manager;
// otherwise the picker closes and the composer takes over. A missing tool gives sender id 0.
void CDialogActionBoard::Choose(ActionItem& item) {
  CActionManager* manager = m_pManager;
  const std::int32_t target = m_nTarget;
  ActionMessage action;
  action.m_nSerial = static_cast<std::uint16_t>(std::rand());
  action.m_nTypeIndex = static_cast<std::uint32_t>(item.m_nTypeIndex);
  action.m_nItemId = static_cast<std::uint32_t>(item.m_nId);
  CBaseTool* tool = manager ? manager->GetTool() : nullptr;
  action.m_nSenderId = tool ? static_cast<std::uint32_t>(tool->CheckMySelf()) : 0;
  action.m_nReceiverId = static_cast<std::uint32_t>(target);
  if (item.m_strDefaultTip.IsEmpty()) {
    action.m_nTextLength = 0;
    if (manager) manager->SendAction(&action);
    OnCancel();
    return;
  }
  OnCancel();
  // The composer's loop may outlive this picker: only the copies taken above are used after it.
  CDialogActionWord composer(&item, manager, target, nullptr);
  composer.DoModal();
}

void CDialogActionBoard::OnCancel() {
  // Closing can bring focus or capture messages whose handlers call back here; the flag stops that
  // second pass.
  if (m_bClosing || !GetSafeHwnd()) return;
  m_bClosing = true;
  EndDialog(IDCANCEL);
  m_bClosing = false;
}

void CDialogActionBoard::OnMouseLeave() {
  m_bTracking = false;
  OnCancel();
}

void CDialogActionBoard::OnKillFocus(CWnd* newWnd) {
  CDialog::OnKillFocus(newWnd);
  OnCancel();
}

void CDialogActionBoard::OnCaptureChanged(CWnd* wnd) {
  CDialog::OnCaptureChanged(wnd);
  OnCancel();
}
