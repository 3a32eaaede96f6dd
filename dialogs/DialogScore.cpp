/*
 * Runs three independent dialogs. The score list is filled from the player table when its window
 * opens, and again whenever FillList is called. The waiting window follows the cursor between
 * press and release, and the release ends it whether or not it moved. The timed notice takes its
 * text and interval from variables shared by all its instances and reads them as it opens, so both
 * must be set before then.
 */
#include "dialogs/DialogScore.h"

#include <cstring>

#include "dialogs/DialogSupport.h"
#include "looks/DrawRoutines.h"
#include "looks/ResourceImages.h"
#include "looks/SkinManager.h"
#include "platform/mfc/Dc.h"
#include "res/ResourceIds.h"
#include "table/PlayerManager.h"

// ---- CDialogScore ----------------------------------------------------------------------------

CDialogScore::CDialogScore(CWnd* parent)
    : CCountdownDialog(IDD_DIALOG_SCORE, parent, 0, CountShown::InPrompt, "和棋请求") {}

// Attaches m_List to the list control; the column and row calls in OnInitDialog rely on this
// having run.
void CDialogScore::DoDataExchange(CDataExchange* dx) {
  CCountdownDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_SCORELIST, m_List);
}

BOOL CDialogScore::OnInitDialog() {
  CCountdownDialog::OnInitDialog();
  // Centred across the screen but only a quarter of the way down the free height: on 1920 by 1080
  // the corner is at 815, 232.
  MoveWindow((GetSystemMetrics(SM_CXSCREEN) - 290) / 2, (GetSystemMetrics(SM_CYSCREEN) - 150) / 4, 290, 150);
  // Translucent: the layered style toggled on, alpha 200.
  const DWORD ex = static_cast<DWORD>(GetWindowLongPtr(m_hWnd, GWL_EXSTYLE));
  // The layered style has to be on the window before SetLayeredWindowAttributes, which fails
  // without it.
  SetWindowLongPtr(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(ex ^ WS_EX_LAYERED));
  ::SetLayeredWindowAttributes(m_hWnd, 0, 200, LWA_ALPHA);

  m_List.MoveWindow(12, 40, 266, 78);
  const char* const headings[] = {"名字", "本局分", "总分", "总胜", "总平", "总负"};
  // Integer division gives 44 pixels a column, so the six take 264 of the 266 and fit without a
  // horizontal scroll bar.
  const int width = 266 / 6;
  for (int i = 0; i < 6; ++i) m_List.InsertColumn(i, headings[i], LVCFMT_LEFT, width);
  FillList(GetPlayerManager());
  return TRUE;
}

// The old rows go first, so a null player table leaves an empty list and not stale scores.
void CDialogScore::FillList(const CPlayerManager* players) {
  m_List.DeleteAllItems();
  if (!players) return;
  for (const auto& [seat, p] : players->Players()) {
    (void)seat;
    // The row index that InsertItem returns is the one to fill, since a sorting list may place the
    // item elsewhere than at the end.
    const int row = m_List.InsertItem(m_List.GetItemCount(), p->nickname);
    // The player table keeps no score of the game alone: the column shows 0.
    const int values[] = {0, p->gamescore, p->winnum, p->equalnum, p->losenum};
    // Column 0 already holds the nickname, so values[0] goes to column 1 and values[4] to column
    // 5.
    for (int i = 0; i < 5; ++i) {
      CString text;
      text.Format("%d", values[i]);
      m_List.SetItemText(row, i + 1, text);
    }
  }
}

void CDialogScore::CreateButtons() {
  const CRect rc = ClientRect();
  const int x = (rc.Width() - 58) / 2;
  AddButton(IDC_DLGBTN_CLOSE, CRect(x, rc.Height() - 32, x + 58, rc.Height() - 2), "关闭", "关闭",
            RGB(200, 200, 200));
}

void CDialogScore::OnTimer(UINT_PTR id) {
  if (id == IDT_DLG_COUNTDOWN) return;  // started with the window; the list has no countdown
  CCountdownDialog::OnTimer(id);
}

// ---- CDialogSynchronous ----------------------------------------------------------------------

namespace {
constexpr UINT_PTR IDT_SYNC = 1;
constexpr int kSyncPiece = 75;
}  // namespace

CDialogSynchronous::CDialogSynchronous(CWnd* parent) : CDialog(IDD_DIALOG_SYNCHRONOUS, parent) {}

BOOL CDialogSynchronous::OnInitDialog() {
  CDialog::OnInitDialog();
  MoveWindow((GetSystemMetrics(SM_CXSCREEN) - 240) / 2, (GetSystemMetrics(SM_CYSCREEN) - 53) / 2, 240, 53);
  // Has to run before g_hbmDlgFrame is read. The window only borrows that shared handle and does
  // not delete it.
  EnsureDialogBitmaps();
  m_hbmFrame = g_hbmDlgFrame;
  CRect rc;
  GetClientRect(&rc);
  // Centres the 32-pixel picture vertically: a client height of 53 gives a top of 10. The picture
  // ends at x 45 and the text starts at 50.
  const int top = (rc.Height() - 32) / 2;
  m_Picture.Create(this, CRect(10, top, 45, top + 32), 1, WS_VISIBLE);
  m_Picture.SetImageKind(1);
  m_Picture.AddFrame(IDB_BLACK_LARGE);
  m_Picture.AddFrame(IDB_WHITE_LARGE);
  m_Picture.SetAnimated(true);
  m_Picture.EnableAnimation(true);
  if (CWnd* text = GetDlgItem(IDC_PROMPT)) text->MoveWindow(50, 0, rc.Width() - 52, rc.Height());
  return TRUE;
}

void CDialogSynchronous::OnLButtonDown(UINT flags, CPoint point) {
  // The anchor is in screen coordinates, because client coordinates would shift with the window as
  // it is dragged.
  GetCursorPos(&m_ptAnchor);
  m_bDragging = 1;
  // Capture keeps the moves and the release coming here when the cursor leaves the window.
  SetCapture();
  CDialog::OnLButtonDown(flags, point);
}

void CDialogSynchronous::OnMouseMove(UINT flags, CPoint point) {
  if (m_bDragging) DragWindowWithCursor(*this, m_ptAnchor);
  CDialog::OnMouseMove(flags, point);
}

void CDialogSynchronous::OnLButtonUp(UINT, CPoint) {
  // The flag guards only the capture; the dialog ends on a release without a matching press too.
  if (m_bDragging) {
    m_bDragging = 0;
    ReleaseCapture();
  }
  KillTimer(IDT_SYNC);
  m_Picture.EnableAnimation(false);
  EndDialog(IDOK);
}

BOOL CDialogSynchronous::OnEraseBkgnd(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, RGB(0, 250, 250));
  // Without a frame bitmap the solid fill above is the whole background.
  if (!m_hbmFrame) return TRUE;
  // The frame bitmap's top, in 75-pixel pieces across the window.
  const SIZE bitmap = GetBitmapSize(m_hbmFrame);
  MemoryDC src(dc->GetSafeHdc(), m_hbmFrame);
  for (int x = 0; x < rc.Width(); x += kSyncPiece) {
    // The first piece takes the bitmap's left end, the last its right end, and those between
    // repeat the piece at 75. For a client width of 240 the pieces start at 0, 75, 150 and 225,
    // and only the one at 225 uses the right end.
    const int sourceX = x == 0 ? 0 : (x + kSyncPiece >= rc.Width() ? bitmap.cx - kSyncPiece : kSyncPiece);
    ::BitBlt(dc->GetSafeHdc(), x, 0, kSyncPiece, rc.Height(), src.Get(), sourceX, 0, SRCCOPY);
  }
  return TRUE;
}

HBRUSH CDialogSynchronous::OnCtlColor(CDC* dc, CWnd*, UINT) {
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(255, 255, 255));
  // A hollow brush leaves the painted background visible behind the text; as a stock object it
  // needs no deletion.
  return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
}

// ---- CTimerDialog ----------------------------------------------------------------------------

namespace {
// A local static is built on first use, so SetText works however early it is called. The text
// stays for later dialogs until it is replaced.
CString& TimerText() {
  static CString text;
  return text;
}
UINT g_nTimerInterval = 3000;
}  // namespace

void CTimerDialog::SetText(const CString& text) { TimerText() = text; }
void CTimerDialog::SetInterval(UINT ms) { g_nTimerInterval = ms; }

CTimerDialog::CTimerDialog(CWnd* parent) : CDialog(IDD_TIMER_DIALOG, parent) {
  m_Background.CreateSolidBrush(RGB(109, 131, 136));
}

BOOL CTimerDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  SetTimer(IDT_DLG_COUNTDOWN, g_nTimerInterval);
  m_Font.CreateFont(14, 7, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "宋体");
  const CString& text = TimerText();
  // Allows 7 pixels, the font's width, for each unit of length plus 20 of margin: a length of 20
  // gives 160. The self-closing window stays 200 wide, so that line starts at x 20.
  const int textWidth = 7 * text.GetLength() + 20;
  // With OK and Cancel the window grows a row for them under the text.
  const int width = m_bAutoClose ? 200 : textWidth;
  const int height = m_bAutoClose ? 40 : 70;
  if (CWnd* line = GetDlgItem(IDC_PROMPT)) {
    line->SetFont(&m_Font);
    line->SetWindowText(text);
    line->MoveWindow((width - textWidth) / 2, 0, textWidth, 40);
  }
  for (int id : {IDOK, IDCANCEL}) {
    CWnd* button = GetDlgItem(id);
    if (!button) continue;
    // The buttons sit 4 pixels either side of the middle: at a width of 160, OK spans 26 to 76 and
    // Cancel 84 to 134.
    button->MoveWindow(id == IDOK ? width / 2 - 54 : width / 2 + 4, 42, 50, 22);
    button->ShowWindow(m_bAutoClose ? SW_HIDE : SW_SHOW);
  }
  // The whole screen is the fallback when no window is given or the given one has no handle. The
  // CWnd must still exist at this point, as only its pointer was kept.
  CRect over(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  if (m_pCenterOver && m_pCenterOver->m_hWnd) m_pCenterOver->GetWindowRect(&over);
  MoveWindow(over.left + (over.Width() - width) / 2, over.top + (over.Height() - height) / 2, width, height);
  return TRUE;
}

void CTimerDialog::OnOK() {
  // The result is stored before the base call ends the dialog, so it is ready when DoModal
  // returns.
  m_bResult = 1;
  KillTimer(IDT_DLG_COUNTDOWN);
  CDialog::OnOK();
}

void CTimerDialog::OnCancel() {
  m_bResult = 0;
  KillTimer(IDT_DLG_COUNTDOWN);
  CDialog::OnCancel();
}

void CTimerDialog::OnTimer(UINT_PTR id) {
  if (id != IDT_DLG_COUNTDOWN) {
    CDialog::OnTimer(id);
    return;
  }
  // Stopping the timer at its first tick makes it fire once. EndDialog is called directly, not
  // through OnCancel, so m_bResult keeps its initial 0.
  KillTimer(IDT_DLG_COUNTDOWN);
  EndDialog(IDCANCEL);
}

BOOL CTimerDialog::OnEraseBkgnd(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, RGB(109, 131, 136));
  return TRUE;
}

HBRUSH CTimerDialog::OnCtlColor(CDC* dc, CWnd*, UINT ctlColor) {
  if (ctlColor == CTLCOLOR_STATIC) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(205, 205, 255));
    return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  }
  // The brush belongs to the dialog and has the same colour as the erased background, so the two
  // must be changed together.
  return static_cast<HBRUSH>(m_Background.m_hObject);
}
