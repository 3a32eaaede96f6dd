/*
 * Shows a modeless notice that owns itself. The timer and a click both lead to Close, which
 * destroys the window and with it the object, so it must be created with new.
 */
#include "dialogs/NoticeDialog.h"

#include "platform/mfc/Dc.h"
#include "res/ResourceIds.h"

namespace {
constexpr UINT_PTR IDT_NOTICE = 1;
}

CDialogTest::CDialogTest() : CDialog(IDD_DIALOG_TEST) { m_SolidBrush.CreateSolidBrush(RGB(0, 250, 250)); }

BOOL CDialogTest::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // The text is copied to the control once, so it has to be set before the window is created.
  if (CWnd* line = GetDlgItem(IDC_PROMPT)) line->SetWindowText(m_strText);
  m_nTicks = 0;
  SetTimer(IDT_NOTICE, 1000);
  return TRUE;
}

void CDialogTest::OnTimer(UINT_PTR id) {
  if (id != IDT_NOTICE) {
    CDialog::OnTimer(id);
    return;
  }
  // Close frees the object, so no member may be used after this call.
  if (++m_nTicks >= 7) Close();
}

// Any left click closes it, whatever the keys held.
void CDialogTest::OnLButtonDown(UINT, CPoint) { Close(); }

void CDialogTest::Close() {
  KillTimer(IDT_NOTICE);
  EndDialog(IDCANCEL);
  DestroyWindow();  // PostNcDestroy frees the object
}

void CDialogTest::OnPaint() {
  // Constructing the paint DC validates the window; without it Windows would keep sending
  // WM_PAINT.
  CPaintDC dc(this);
}

BOOL CDialogTest::OnEraseBkgnd(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, RGB(20, 50, 240));
  return TRUE;
}

HBRUSH CDialogTest::OnCtlColor(CDC* dc, CWnd*, UINT ctlColor) {
  if (ctlColor == CTLCOLOR_STATIC || ctlColor == CTLCOLOR_EDIT || ctlColor == CTLCOLOR_BTN) {
    dc->SetBkMode(TRANSPARENT);
    if (ctlColor != CTLCOLOR_BTN) dc->SetTextColor(RGB(255, 255, 255));
    return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  }
  return static_cast<HBRUSH>(m_SolidBrush.m_hObject);
}
