/*
 * Builds a skinned window around a template's controls and drives it to one answer. OnInitDialog
 * fixes the size before it makes the buttons, because their places come from the client rectangle.
 * Two paths then lead to the end: OnTimer counts m_nElapsed up to m_nCountdown, and OnLButtonDown
 * finds a button's id in its flags. Both stop the timer, let the answer go out and then call
 * CloseDialog. Answering may destroy the object, so a CWndGuard is tested before the object is
 * used again. m_bModalFlag decides whether PostNcDestroy frees the object.
 */
#include "dialogs/CountdownDialog.h"

#include "dialogs/DialogSupport.h"
#include "looks/DrawRoutines.h"
#include "looks/ResourceImages.h"
#include "looks/SkinManager.h"
#include "platform/mfc/Dc.h"
#include "res/ResourceIds.h"

namespace {
// The side of the frame's square tiles. The outer 45 pixels of the bitmap give the edges, and the
// square at 45, 45 fills the middle.
constexpr int kTile = 45;
}

void EnsureDialogBitmaps() {
  if (!g_hbmDlgFrame) g_hbmDlgFrame = LoadResourceBitmap(IDB_DLG_FRAME);
  if (!g_hbmDlgClose) g_hbmDlgClose = LoadResourceBitmap(IDB_DLG_CLOSE);
  if (!g_hbmDlgCloseHot) g_hbmDlgCloseHot = LoadResourceBitmap(IDB_DLG_CLOSE_HOT);
}

// The title is kept as a pointer, not copied, so its text must outlive the dialog.
CCountdownDialog::CCountdownDialog(UINT templateId, CWnd* parent, int countdownSeconds, CountShown shown,
                                   const char* title)
    : CDialog(templateId, parent), m_nCountdown(countdownSeconds), m_eShown(shown), m_pszTitle(title) {
  m_SolidBrush.CreateSolidBrush(RGB(0, 250, 250));
}

BOOL CCountdownDialog::ShowModeless(CWnd* parent) {
  // The object must come from new, since both failure here and a later close delete it.
  if (!Create(m_nIDHelp, parent)) {
    delete this;  // the opener has already let go of it
    return FALSE;
  }
  SetTimer(IDT_DLG_COUNTDOWN, 1000);
  // Cleared only after Create has succeeded: were the window destroyed during a failed Create,
  // PostNcDestroy would still see 1 and leave the one delete to the branch above.
  m_bModalFlag = 0;
  ShowWindow(SW_SHOWNORMAL);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  return TRUE;
}

void CCountdownDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // Not every template has both controls. One that is absent keeps a null m_hWnd, which the later
  // code tests before using it.
  if (GetDlgItem(IDC_COUNTDOWN)) DDX_Control(dx, IDC_COUNTDOWN, m_CountDown);
  if (GetDlgItem(IDC_PROMPT)) DDX_Control(dx, IDC_PROMPT, m_PromptLine);
}

CRect CCountdownDialog::ClientRect() const {
  CRect rc;
  GetClientRect(&rc);
  return rc;
}

BOOL CCountdownDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Font.CreateFont(14, 7, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "宋体");
  if (m_PromptLine.m_hWnd) {
    m_PromptLine.SetFont(&m_Font);
    m_PromptLine.SetWindowText(InitialPromptText());
    m_PromptLine.MoveWindow(PromptRect());
  }
  SetWindowText(WindowText());
  const SIZE size = WindowSize();
  if (size.cx > 0) {
    // Centres the window: 220 x 115 on a 1024 x 768 screen goes to 402, 326.
    MoveWindow((GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2, (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2,
               size.cx, size.cy);
  } else {
    CRect wr;
    GetWindowRect(&wr);
    MoveWindow((GetSystemMetrics(SM_CXSCREEN) - wr.Width()) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - wr.Height()) / 2, wr.Width(), wr.Height());
  }
  // Must precede CreateCloseButton, which hands these handles to its button.
  EnsureDialogBitmaps();
  CreateCloseButton();
  CreateButtons();
  return TRUE;
}

void CCountdownDialog::CreateCloseButton() {
  const CRect rc = ClientRect();
  auto button = std::make_unique<CBitmapViewer>();
  button->Create(this, CRect(rc.Width() - 40, 3, rc.Width() - 8, 35), 1, WS_VISIBLE | 0x20);
  button->SetImageKind(3);
  button->AddFrameHandle(g_hbmDlgClose);
  button->AddFrameHandle(g_hbmDlgCloseHot);
  button->SetToolTip("");
  button->EnableToolTip(true);
  button->SetControlId(IDC_DLGBTN_CANCEL);
  button->SetHoverAnimation(false);
  button->Enable(true);
  button->SetCaption("");
  m_Buttons.push_back(std::move(button));
}

// The returned pointer is borrowed: m_Buttons owns the button until DestroyButtons. Later
// additions do not move it, as the vector holds pointers.
CBitmapViewer* CCountdownDialog::AddButton(int id, const CRect& rect, const char* caption,
                                           const char* tooltip, COLORREF hoverText, bool setHoverColour) {
  auto button = std::make_unique<CBitmapViewer>();
  button->Create(this, rect, 1, WS_VISIBLE | 0x20);
  button->SetImageKind(1);
  button->AddFrame(IDB_DLG_BUTTON);
  button->AddFrame(IDB_DLG_BUTTON_HOT);
  button->SetToolTip(tooltip);
  button->EnableToolTip(true);
  button->SetControlId(id);
  button->SetHoverAnimation(false);
  button->Enable(true);
  button->SetDisabledImage(IDB_DLG_BUTTON);
  button->SetCaption(caption);
  button->SetTextColor(RGB(10, 10, 140));
  if (setHoverColour) button->SetHoverTextColor(hoverText);
  m_Buttons.push_back(std::move(button));
  return m_Buttons.back().get();
}

void CCountdownDialog::CreateButtonRow(int firstId, const char* first, int secondId, const char* second,
                                       COLORREF hover, bool setHoverColour, int rowFromBottom) {
  const CRect rc = ClientRect();
  // 138 is two buttons of 58 and the 22 between them. In a client area of 220 x 115 the row starts
  // at x = 41, y = 70 and the second button at x = 121.
  const int x = (rc.Width() - 138) / 2, y = rc.Height() - rowFromBottom;
  AddButton(firstId, CRect(x, y, x + 58, y + 30), first, first, hover, setHoverColour);
  AddButton(secondId, CRect(x + 80, y, x + 80 + 58, y + 30), second, second, hover, setHoverColour);
}

void CCountdownDialog::CreateButtons() {
  // The mode is read once, here, so it must be set before the window is created. The ids are the
  // same in both modes; only the captions differ.
  if (m_bRequest)
    CreateButtonRow(IDC_DLGBTN_OK, "确定", IDC_DLGBTN_CANCEL, "取消", RGB(200, 200, 200));
  else
    CreateButtonRow(IDC_DLGBTN_OK, "同意", IDC_DLGBTN_CANCEL, "不同意", RGB(200, 200, 200));
}

// Needs the buttons to exist already, else it does nothing. The line is 20 high, so its bottom is
// level with the button's, and it starts with the full count because the first tick comes a second
// later.
void CCountdownDialog::PlaceCountLine(int controlId, int dx) {
  CWnd* line = GetDlgItem(controlId);
  CBitmapViewer* last = LastButton();
  if (!line || !last) return;
  CRect r;
  last->GetWindowRect(&r);
  ScreenToClient(&r);
  line->MoveWindow(r.right + dx, r.bottom - 20, 20, 20);
  CString text;
  text.Format("%d", m_nCountdown);
  line->SetWindowText(text);
}

void CCountdownDialog::DestroyButtons() {
  for (auto& b : m_Buttons)
    if (b->m_hWnd) b->DestroyWindow();
  m_Buttons.clear();
}

// A second call finds no window and returns. A modal dialog ends as Cancel whichever button was
// pressed, so DoModal's result does not tell the answer.
void CCountdownDialog::CloseDialog() {
  m_nElapsed = 0;
  if (!m_hWnd) return;
  KillTimer(IDT_DLG_COUNTDOWN);
  DestroyButtons();
  if (m_bModalFlag) {
    CDialog::OnCancel();
  } else {
    DestroyWindow();  // PostNcDestroy frees the object
  }
}

void CCountdownDialog::PostNcDestroy() {
  if (!m_bModalFlag) delete this;
}

void CCountdownDialog::ShowRemaining(int remaining) {
  CString text;
  CWnd* line = nullptr;
  if (m_eShown == CountShown::InPrompt) {
    text.Format("[%d]%s", remaining, static_cast<const char*>(m_strPrompt));
    line = m_PromptLine.m_hWnd ? &m_PromptLine : nullptr;
  } else {
    text.Format("%d", remaining);
    line = m_CountDown.m_hWnd ? &m_CountDown : nullptr;
  }
  if (!line) return;
  line->SetWindowText(text);
  if (m_eShown == CountShown::InCountLine) line->UpdateWindow();
  // The text is transparent: the frame behind it is painted again.
  CRect r;
  // The window rectangle is in screen coordinates, while InvalidateRect wants the dialog's own.
  line->GetWindowRect(&r);
  ScreenToClient(&r);
  InvalidateRect(&r, TRUE);
}

void CCountdownDialog::OnTimer(UINT_PTR id) {
  if (id != IDT_DLG_COUNTDOWN) {
    CDialog::OnTimer(id);
    return;
  }
  // With a countdown of 30 the ticks show 29 down to 1, and the thirtieth runs out. A length of
  // zero or less runs out at the first tick.
  ++m_nElapsed;
  const int remaining = m_nCountdown - m_nElapsed;
  if (remaining <= 0) {
    // One answer only: the timer stops before the refusal goes out.
    KillTimer(IDT_DLG_COUNTDOWN);
    CWndGuard alive(this);
    OnTimeOut();
    if (alive) CloseDialog();
    return;
  }
  ShowRemaining(remaining);
  Default();
}

void CCountdownDialog::OnLButtonDown(UINT flags, CPoint) {
  // A real click carries small key-state bits in flags, far below the button ids from 8001 up, so
  // the two cannot be confused.
  if (IsButtonId(flags)) {
    // The first button answers; the countdown stops so that nothing answers twice, even while a
    // message box of the answer is up.
    KillTimer(IDT_DLG_COUNTDOWN);
    CWndGuard alive(this);
    const BOOL answered = SendReply(static_cast<int>(flags));
    if (!alive) return;
    if (!answered) {
      // Nothing went out (a field was refused): the dialog stays and its countdown goes on.
      if (!m_bModalFlag) SetTimer(IDT_DLG_COUNTDOWN, 1000);
      return;
    }
    Default();
    if (alive) CloseDialog();
    return;
  }
  if (IsDraggable()) {
    GetCursorPos(&m_ptAnchor);
    m_bDragging = 1;
  }
  Default();
}

void CCountdownDialog::OnMouseMove(UINT flags, CPoint point) {
  if (m_bDragging) {
    // Keeps the moves coming when the cursor outruns the window; OnLButtonUp releases the capture.
    SetCapture();
    DragWindowWithCursor(*this, m_ptAnchor);
  }
  CDialog::OnMouseMove(flags, point);
}

void CCountdownDialog::OnLButtonUp(UINT flags, CPoint point) {
  if (m_bDragging) {
    m_bDragging = 0;
    ReleaseCapture();
  }
  CDialog::OnLButtonUp(flags, point);
}

// Composes the frame off screen and copies it in one step, so no half-painted state shows. This
// also wipes the old digits after ShowRemaining invalidates them.
BOOL CCountdownDialog::OnEraseBkgnd(CDC* dc) {
  const CRect rc = ClientRect();
  CDC mem;
  mem.CreateCompatibleDC(dc);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(dc, rc.Width(), rc.Height());
  CBitmap* old = mem.SelectObject(&bitmap);
  DrawFrame(&mem);
  dc->BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
  // The bitmap must be out of the DC before its destructor runs, because a selected bitmap cannot
  // be deleted.
  mem.SelectObject(old);
  return TRUE;
}

void CCountdownDialog::DrawFrame(CDC* dc) {
  if (!g_hbmDlgFrame) g_hbmDlgFrame = LoadResourceBitmap(IDB_DLG_FRAME);
  if (!g_hbmDlgFrame) return;
  const SIZE bitmap = GetBitmapSize(g_hbmDlgFrame);
  const CRect rc = ClientRect();
  const int W = rc.Width(), H = rc.Height();
  MemoryDC src(dc->GetSafeHdc(), g_hbmDlgFrame);
  auto row = [&](int y, int sourceY) {
    int left = W;
    // Full tiles run from the left, then the right edge is drawn flush, overlapping if need be:
    // for W = 220 the last tile goes to 175, over the one at 135. The added 0.1 lets x reach W
    // itself, so that a width of 225 still gets its right edge, at 180.
    for (int x = 0; x < W + 0.1; x += kTile, left -= kTile) {
      if (left < kTile) {
        ::BitBlt(dc->GetSafeHdc(), W - kTile, y, kTile, kTile, src.Get(), bitmap.cx - kTile, sourceY,
                 SRCCOPY);
      } else {
        ::BitBlt(dc->GetSafeHdc(), x, y, kTile, kTile, src.Get(), x == 0 ? 0 : kTile, sourceY, SRCCOPY);
      }
    }
  };
  row(0, 0);
  for (int y = kTile; y < H - kTile + 0.1; y += kTile) row(y, kTile);
  // Drawn last, because the middle rows may reach into the bottom one: for H = 115 they cover 45
  // to 90 and this row starts at 70.
  row(H - kTile, bitmap.cy - kTile);
  CFont* oldFont = dc->SelectObject(&m_Font);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(255, 255, 255));
  if (m_pszTitle) dc->TextOut(10, 8, m_pszTitle, static_cast<int>(std::strlen(m_pszTitle)));
  dc->SelectObject(oldFont);
}

HBRUSH CCountdownDialog::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  (void)wnd;
  if (ctlColor == CTLCOLOR_STATIC || ctlColor == CTLCOLOR_EDIT) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(m_crStaticText);
    // The hollow brush leaves the painted frame visible behind the text.
    return static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH));
  }
  return SolidBrush();
}
