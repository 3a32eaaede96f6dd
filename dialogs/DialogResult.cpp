/*
 * Shows the final scores of both seats in a table painted by hand. OnInitDialog builds columns and
 * rows, sizes the window from them, adds the close button and starts a one-second timer;
 * OnEraseBkgnd then draws the table from the same data. The timer and the button both end in
 * CloseDialog, which for a modeless window leads through PostNcDestroy to the object's deletion.
 * Presses elsewhere on the window start a drag.
 */
#include "dialogs/DialogResult.h"

#include <algorithm>
#include <cstring>

#include "looks/BitmapViewer.h"
#include "looks/DrawRoutines.h"
#include "platform/base/FixedString.h"
#include "platform/controls/Controls.h"
#include "platform/mfc/Dc.h"
#include "platform/mfc/WinApp.h"
#include "platform/ui/Input.h"
#include "res/ResourceIds.h"
#include "table/PlayerManager.h"

namespace {
constexpr UINT IDT_RESULT_COUNTDOWN = 9001;
constexpr int IDC_RESULT_PROMPT = 1001;
constexpr int IDC_RESULT_CLOSE = 8003;

SIZE BitmapSize(HBITMAP bitmap) {
  // The structure starts zeroed, so a null bitmap gives a size of 0 by 0.
  BITMAP info{};
  if (bitmap) ::GetObject(bitmap, sizeof info, &info);
  return SIZE{info.bmWidth, info.bmHeight};
}
}  // namespace

// ---- BitmapStrip ----

bool BitmapStrip::Load(UINT left, UINT middle, UINT right) {
  // All three loads run before the test, so one failure does not keep the others from being tried.
  const bool a = m_Left.LoadBitmap(left), b = m_Middle.LoadBitmap(middle), c = m_Right.LoadBitmap(right);
  return a && b && c;
}

void BitmapStrip::DrawMasked(HDC dc, HBITMAP image, int x, int y) {
  const SIZE size = BitmapSize(image);
  MemoryDC source(dc, image);
  DrawTransparentStretch(dc, x, y, size.cx, size.cy, source.Get(), 0, 0, size.cx, size.cy, RGB(0, 0, 0));
}

void BitmapStrip::Draw(HDC dc, int x, int y, int width, int height) const {
  HBITMAP hLeft = static_cast<HBITMAP>(m_Left.GetSafeHandle());
  HBITMAP hMiddle = static_cast<HBITMAP>(m_Middle.GetSafeHandle());
  HBITMAP hRight = static_cast<HBITMAP>(m_Right.GetSafeHandle());
  if (!hLeft || !hMiddle || !hRight) return;
  const auto X = static_cast<SHORT>(x), Y = static_cast<SHORT>(y);
  const auto W = static_cast<SHORT>(width), H = static_cast<SHORT>(height);
  const SIZE left = BitmapSize(hLeft), middle = BitmapSize(hMiddle), right = BitmapSize(hRight);
  DrawMasked(dc, hLeft, X, Y);
  {
    MemoryDC source(dc, hMiddle);
    // The middle piece fills what the end pieces leave and sits on the band's bottom edge; in a
    // band too narrow for it, it is skipped.
    const int from = X + left.cx, to = X + W - right.cx;
    if (to > from) {
      ::StretchBlt(dc, from, Y + H - middle.cy, to - from, middle.cy, source.Get(), 0, 0, middle.cx, middle.cy,
                   SRCCOPY);
    }
  }
  DrawMasked(dc, hRight, X + W - right.cx, Y);
}

// ---- CDialogResult ----

CDialogResult::CDialogResult(const ResultBody& result, CWnd* parent) : CDialog(IDD, parent), m_Result(result) {
  m_Strip.Load(IDB_RESULT_LEFT, IDB_RESULT_MIDDLE, IDB_RESULT_RIGHT);
  m_GridPen.CreatePen(PS_SOLID, 1, RGB(0, 116, 174));
}

CDialogResult::~CDialogResult() = default;

BOOL CDialogResult::ShowModeless(CWnd* parent) {
  if (!Create(IDD, parent)) return FALSE;
  // Cleared only after Create succeeds: on failure PostNcDestroy must not delete the object, which
  // still belongs to the caller.
  m_bModal = 0;
  ShowWindow(SW_SHOWNORMAL);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  return TRUE;
}

void CDialogResult::AddColumn(const char* title, SHORT width) {
  ResultColumn column;
  CopyToFixed(column.title, title);
  column.width = width;
  m_Columns.push_back(column);
}

void CDialogResult::CloseDialog() {
  m_nElapsed = 0;
  if (!GetSafeHwnd()) return;
  if (m_bModal) {
    EndDialog(IDOK);
    return;
  }
  DestroyWindow();  // deletes this
}

void CDialogResult::PostNcDestroy() {
  // The window's last message has been handled here, so the object can go. A modeless dialog must
  // therefore come from new.
  if (!m_bModal) delete this;
}

BOOL CDialogResult::OnInitDialog() {
  CDialog::OnInitDialog();
  for (const auto& [title, width] : {std::pair<const char*, SHORT>{"用户", 80}, {"本局", 60}, {"总分", 60},
                                      {"赢", 30}, {"输", 30}, {"平", 30}}) {
    AddColumn(title, width);
  }
  CPlayerManager* players = GetPlayerManager();
  for (SHORT seat = 0; seat < 2; ++seat) {
    ResultRow row;
    if (const PersonRecord* person = players->FindBySeat(seat)) CopyToFixed(row.name, FixedToString(person->nickname));
    // The values alternate between the seats: seat 0 takes entries 0, 2, 4, 6 and 8, seat 1 takes
    // 1, 3, 5, 7 and 9.
    for (int i = 0; i < 5; ++i) row.values[i] = m_Result.m_nValues[2 * i + seat];
    m_Rows.push_back(row);
  }
  int width = 0;
  for (const ResultColumn& c : m_Columns) width += c.width;
  // Two rows plus the title row at 22 each, the 38 header and 40 for the button make 144; the
  // column widths add up to 290.
  const int height = m_nRowHeight * (static_cast<int>(m_Rows.size()) + 1) + m_nHeaderHeight + 40;
  const int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
  const int y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER);

  const int x0 = (width - 60) / 2;
  if (HWND prompt = ::GetDlgItem(GetSafeHwnd(), IDC_RESULT_PROMPT)) {
    ::SetWindowPos(prompt, nullptr, x0 + 80, height - 25, 30, 15, SWP_NOZORDER);
  }
  m_pClose = std::make_unique<CBitmapViewer>();
  m_pClose->Create(this, CRect(x0, height - 35, x0 + 60, height - 5), 1, 0x10000020);
  m_pClose->SetImageKind(1);
  m_pClose->AddFrame(IDB_DLG_BUTTON);
  m_pClose->AddFrame(IDB_DLG_BUTTON_HOT);
  m_pClose->SetDisabledImage(IDB_DLG_BUTTON);
  m_pClose->SetToolTip("关闭窗口");
  m_pClose->EnableToolTip(true);
  // OnWndMsg recognises the close button by this id.
  m_pClose->SetControlId(IDC_RESULT_CLOSE);
  m_pClose->SetHoverAnimation(false);
  m_pClose->Enable(true);
  m_pClose->SetCaption("关闭");
  m_pClose->SetTextColor(RGB(10, 10, 140));
  m_pClose->SetHoverTextColor(RGB(200, 200, 200));

  m_Font.CreateFont(12, 6, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  SetTimer(IDT_RESULT_COUNTDOWN, 1000, nullptr);
  return TRUE;
}

BOOL CDialogResult::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(&client, RGB(2, 180, 244));
  DrawTable(dc->GetSafeHdc(), client.Width());
  // TRUE tells Windows the background is done, so no default erase paints over the table.
  return TRUE;
}

void CDialogResult::DrawTable(HDC dc, int width) {
  const int H = m_nHeaderHeight, R = m_nRowHeight;
  // The table ends at 104 with two rows, leaving the last 40 pixels of the window to the button
  // and the countdown.
  const int bottom = R * (static_cast<int>(m_Rows.size()) + 1) + H;
  auto fill = [&](int l, int t, int r, int b, COLORREF colour) {
    CDC::FromHandle(dc)->FillSolidRect(l, t, r - l, b - t, colour);
  };
  fill(0, 0, width, H, RGB(6, 121, 212));
  fill(0, H, width - 1, bottom, RGB(89, 227, 255));
  // The order matters: the title row's lighter colour goes over the body fill, which covers its
  // area too.
  fill(0, H, width - 1, H + R, RGB(190, 227, 253));
  m_Strip.Draw(dc, 0, 0, width, H);

  ::SetTextColor(dc, RGB(145, 45, 45));
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  // The old pen and font are selected back at the end, since a GDI object must not stay selected
  // in a borrowed DC.
  HGDIOBJ oldPen = ::SelectObject(dc, m_GridPen.GetSafeHandle());
  HGDIOBJ oldFont = ::SelectObject(dc, m_Font.GetSafeHandle());
  auto centred = [&](const char* text, int l, int t, int r, int b) {
    RECT cell{l, t, r, b};
    ::DrawText(dc, text, -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  };
  int x = 0;
  for (const ResultColumn& c : m_Columns) {
    centred(c.title, x, H, x + c.width, H + R);
    x += c.width;
    ::MoveToEx(dc, x, H, nullptr);
    ::LineTo(dc, x, bottom - 2);
  }
  // One line under the title row and one under each data row: at 60, 82 and 104 for two rows.
  for (int i = 1; i <= static_cast<int>(m_Rows.size()) + 1; ++i) {
    ::MoveToEx(dc, 0, H + i * R, nullptr);
    ::LineTo(dc, width, H + i * R);
  }
  for (size_t i = 0; i < m_Rows.size(); ++i) {
    const int top = H + static_cast<int>(i + 1) * R;
    int left = 0;
    for (size_t col = 0; col < m_Columns.size(); ++col) {
      // Column 0 is the name and columns 1 to 5 the values; a further column added through
      // AddColumn shows a blank.
      CString text(" ");
      if (col == 0) {
        text = m_Rows[i].name;
      } else if (col <= 5) {
        text.Format("%d", m_Rows[i].values[col - 1]);
      }
      centred(text, left, top, left + m_Columns[col].width, top + R);
      left += m_Columns[col].width;
    }
  }
  ::SelectObject(dc, oldFont);
  ::SelectObject(dc, oldPen);
  ::SetBkMode(dc, oldMode);
}

HBRUSH CDialogResult::OnCtlColor(CDC* dc, CWnd*, UINT ctlColor) {
  if (ctlColor == CTLCOLOR_STATIC || ctlColor == CTLCOLOR_EDIT) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(255, 255, 255));
    return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
  }
  // Made on first use and kept as a member, because Windows uses the returned brush after this
  // call.
  if (!m_ControlBrush.GetSafeHandle()) m_ControlBrush.CreateSolidBrush(RGB(0, 250, 250));
  return m_ControlBrush;
}

void CDialogResult::OnTimer(UINT_PTR) {
  ++m_nElapsed;
  // The display runs down to 1 at the 29th tick, and the 30th closes the window.
  const int remaining = m_nCountdown - m_nElapsed;
  if (remaining <= 0) {
    KillTimer(IDT_RESULT_COUNTDOWN);
    CloseDialog();  // the object may be gone now
    return;
  }
  if (HWND prompt = ::GetDlgItem(GetSafeHwnd(), IDC_RESULT_PROMPT)) {
    CString text;
    text.Format("%d", remaining);
    ::SetWindowText(prompt, text);
    RECT r;
    ::GetWindowRect(prompt, &r);
    ::MapWindowPoints(nullptr, GetSafeHwnd(), reinterpret_cast<LPPOINT>(&r), 2);
    // The label's text is drawn transparently, so the old digits stay until the area beneath is
    // erased. Its screen rectangle is mapped to client coordinates for that.
    InvalidateRect(&r, TRUE);
  }
}

BOOL CDialogResult::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_LBUTTONDOWN) {
    // In an ordinary press wParam holds small key flags, which can't reach 8003, so the two cases
    // stay apart.
    if (wParam == IDC_RESULT_CLOSE) {
      CloseDialog();  // the object may be gone now
      return TRUE;
    }
    m_bDragging = 1;
    ::GetCursorPos(&m_ptDrag);
    return TRUE;
  }
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CDialogResult::OnMouseMove(UINT, CPoint) {
  if (!m_bDragging) return;
  ::SetCapture(GetSafeHwnd());
  POINT now;
  ::GetCursorPos(&now);
  CRect r;
  GetWindowRect(&r);
  // The window moves by the cursor's shift since the last event: from (500, 300) to (510, 295) is
  // 10 right and 5 up. Screen coordinates are used because client ones would move along with the
  // window.
  SetWindowPos(nullptr, r.left + now.x - m_ptDrag.x, r.top + now.y - m_ptDrag.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
  m_ptDrag = now;
}

void CDialogResult::OnLButtonUp(UINT, CPoint) {
  m_bDragging = 0;
  // Capture is taken on the first move, not on the press, so a plain click has none to release.
  if (::GetCapture() == GetSafeHwnd()) ::ReleaseCapture();
}
