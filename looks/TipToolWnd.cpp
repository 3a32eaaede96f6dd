/*
 * Shows a one-line text window near a point in its parent and hides it on a timer or a mouse move.
 * Create makes an empty child window, then ShowAt sizes and places it and starts the timer. Ticks
 * count from the latest ShowAt, and hiding stops the timer.
 */
#include "looks/TipToolWnd.h"

#include <algorithm>
#include <random>
#include <stdexcept>

#include "platform/mfc/Dc.h"

namespace {

const char* const kClassName = "MYTIPTOOL";
constexpr UINT_PTR kTimer = 1;

void RegisterTipClass() {
  WNDCLASS wc;
  // Later tips find the class already registered and return here.
  if (GetClassInfo(nullptr, kClassName, &wc)) return;
  wc = WNDCLASS{};
  wc.lpfnWndProc = ::DefWindowProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  wc.lpszClassName = kClassName;
  if (!RegisterClass(&wc)) throw std::runtime_error("cannot register the tip window's class");
}

}  // namespace

CTipToolWnd::CTipToolWnd(POINT point, const char* text, int lifetime)
    : m_ptAt(point), m_strText(text), m_nLifetime(lifetime) {
  RegisterTipClass();
  m_Font.CreateFont(12, 6, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "宋体");
}

CTipToolWnd::~CTipToolWnd() {
  if (m_hWnd) DestroyWindow();
  m_Font.DeleteObject();
}

BOOL CTipToolWnd::Create(CWnd* parent) {
  static std::minstd_rand random{std::random_device{}()};
  // Ids run from 1000 to 30999.
  const UINT id = 1000 + static_cast<UINT>(random() % 30000);
  if (!CWnd::Create(kClassName, "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id)) return FALSE;
  ShowAt(m_ptAt.x, m_ptAt.y);
  return TRUE;
}

void CTipToolWnd::ShowAt(int x, int y) {
  // A text length of 10 gives a width of 73.
  const int w = 7 * m_strText.GetLength() + 3, h = 17;
  int left = x, top = y + 20;
  if (CWnd* parent = GetParent()) {
    CRect area;
    parent->GetClientRect(&area);
    // The outer max wins when the parent is smaller than the tip, so the tip's left and top edges
    // stay inside.
    left = std::max<int>(0, std::min<int>(left, area.right - w));
    top = std::max<int>(0, std::min<int>(top, area.bottom - h));
    POINT cursor;
    GetCursorPos(&cursor);
    parent->ScreenToClient(&cursor);
    CRect tip(left, top, left + w, top + h);
    // A tip under the cursor would be hidden by the next mouse move, so it goes above the point
    // instead: y 100 gives top 79.
    if (tip.PtInRect(cursor)) top = std::max(0, y - h - 4);
  }
  // Showing the tip again restarts the count, and SetTimer replaces the running timer of the same
  // id.
  m_nTicks = 0;
  SetWindowPos(nullptr, left, top, w, h, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SetTimer(kTimer, 50);
}

BOOL CTipToolWnd::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  HBRUSH back = CreateSolidBrush(RGB(250, 250, 200));
  ::FillRect(dc->GetSafeHdc(), &client, back);
  DeleteObject(back);
  // TRUE reports the ground as done, so the default erase with the class brush is skipped.
  return TRUE;
}

void CTipToolWnd::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  // A raised three-dimensional border.
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DHIGHLIGHT));
  HPEN dark = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW));
  HDC hdc = dc.GetSafeHdc();
  HGDIOBJ oldPen = ::SelectObject(hdc, light);
  MoveToEx(hdc, client.left, client.bottom - 1, nullptr);
  LineTo(hdc, client.left, client.top);
  LineTo(hdc, client.right - 1, client.top);
  ::SelectObject(hdc, dark);
  // Continues from the top right corner where the light pen stopped, so the dark pen draws the
  // right and bottom edges.
  LineTo(hdc, client.right - 1, client.bottom - 1);
  LineTo(hdc, client.left, client.bottom - 1);
  ::SelectObject(hdc, oldPen);
  DeleteObject(light);
  DeleteObject(dark);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(0, 200, 10));
  CFont* old = dc.SelectObject(&m_Font);
  dc.TextOut(3, 3, m_strText, m_strText.GetLength());
  dc.SelectObject(old);
}

void CTipToolWnd::Hide() {
  ShowWindow(SW_HIDE);
  KillTimer(kTimer);
}

void CTipToolWnd::OnTimer(UINT_PTR id) {
  if (id != kTimer) {
    CWnd::OnTimer(id);
    return;
  }
  ++m_nTicks;
  if (m_nTicks > m_nLifetime / 20) {
    Hide();
    return;
  }
  // Repaints only on ticks 1 to 9, about the first half second.
  if (m_nTicks < 10) Invalidate();
}

void CTipToolWnd::OnMouseMove(UINT, CPoint) { Hide(); }
