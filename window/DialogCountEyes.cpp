/*
 * Runs the counting dialog in one of two roles, chosen by m_bAnswer before the window is made: the
 * counting player sends figures and owners, the answering player accepts or rejects a received
 * count. OnInitDialog gives the study board the game's position and starts its counting, and
 * Recount turns that position into m_Owners and the figures. Later owner changes come back through
 * RecountCountDialog. A sent reply ends in Close.
 */
#include "window/DialogCountEyes.h"

#include "dialogs/DialogSupport.h"
#include "model/GlobalState.h"
#include "model/GoDiagram.h"
#include "model/Registries.h"
#include "platform/mfc/Dc.h"
#include "res/CountingTemplates.h"
#include "res/ResourceIds.h"
#include "table/PlayerManager.h"
#include "window/BoardStudy.h"
#include "window/BoardSupport.h"
#include "window/Counting.h"
#include "wire/MessageTypes.h"

void RecountCountDialog(CDialogCountEyes* dialog) {
  if (dialog) dialog->Recount();
}

CDialogCountEyes::CDialogCountEyes(CWnd* parent)
    : CDialog(IDD, parent), m_fKomi(g_fKomi), m_pStudy(std::make_unique<CGoBoardStudyImp>()) {}

// The body runs before m_pStudy is freed, so the study board loses its pointer here and cannot
// call a half-destroyed dialog.
CDialogCountEyes::~CDialogCountEyes() {
  if (CGoBoardStudy* board = GetStudyBoard()) board->m_pCountDialog = nullptr;
}

CGoBoardStudy* CDialogCountEyes::GetStudyBoard() const { return m_pStudy ? m_pStudy->GetStudyBoard() : nullptr; }

void CDialogCountEyes::SetCountData(const CountResultBody& body) {
  m_Received = body;
  m_bAnswer = 1;
}

BOOL CDialogCountEyes::ShowModeless(CWnd* parent) {
  if (!Create(IDD, parent)) return FALSE;
  // Set after Create has succeeded: a failed creation must not delete the object in PostNcDestroy,
  // as the caller still owns it.
  m_bModeless = true;
  ShowWindow(SW_SHOWNORMAL);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  return TRUE;
}

void CDialogCountEyes::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, IDC_COUNT_BLACK, m_fBlackCount);
  // The lower limit is negative because komi is already off: no black points with komi 7.5 gives
  // -7.5.
  DDV_MinMaxFloat(dx, m_fBlackCount, -10.0f, 361.0f);
  DDX_Text(dx, IDC_COUNT_WHITE, m_nWhiteCount);
  DDV_MinMaxInt(dx, m_nWhiteCount, 0, 361);
  DDX_Text(dx, IDC_COUNT_KOMI, m_fKomi);
  DDV_MinMaxFloat(dx, m_fKomi, 0.0f, 100.0f);
}

BOOL CDialogCountEyes::OnInitDialog() {
  CDialog::OnInitDialog();
  CGoBoardStudy* board = GetStudyBoard();
  m_pStudy->CWnd::Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), this, IDC_COUNT_STUDYBOARD);
  m_pStudy->Create(this, this);
  PlaceStudyBoard();
  if (m_bAnswer) {
    if (CWnd* ok = GetDlgItem(IDOK)) ok->SetWindowText("同意");
    if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->SetWindowText("不同意");
    board->m_bPermission = false;
    board->m_SavedCount = m_Received;
    board->m_bSavedCount = true;
  } else {
    board->m_bPermission = true;
  }
  const int side = board->GetBoardSize().cx;
  // With a 1920 x 1080 screen and a board side of 600, the window goes to (360, 235) and measures
  // 895 x 640.
  SetWindowPos(nullptr, (::GetSystemMetrics(SM_CXSCREEN) - 2 * side) / 2,
               (::GetSystemMetrics(SM_CYSCREEN) - side - 10) / 2, side + 295, side + 40, SWP_NOZORDER);
  board->Reset();
  board->SetDiagram(GetDiagram());
  OnRestoreInitial();
  board->Invalidate(TRUE);
  // Linked last, so the setup above cannot call back; OnRestoreInitial has already done its own
  // Recount.
  board->m_pCountDialog = this;
  return TRUE;
}

void CDialogCountEyes::PlaceStudyBoard() {
  CGoBoardStudy* board = GetStudyBoard();
  // A size message can arrive while the dialog is being created, before the study window exists.
  if (!board || !m_pStudy->GetSafeHwnd()) return;
  const int side = board->GetBoardSize().cx;
  m_pStudy->MoveTo(0, 0, side + 10, side + 10);
}

void CDialogCountEyes::OnSize(UINT, int, int) { PlaceStudyBoard(); }

void CDialogCountEyes::Recount() {
  m_fKomi = g_fKomi;
  CountFigures figures;
  if (const auto* position = dynamic_cast<const CGoDiagram*>(GetStudyBoard()->GetDiagram())) {
    figures = CountPosition(*position, &m_Owners);
  } else {
    m_Owners.clear();
  }
  // Black 184, white 177 and komi 7.5 give 176.5 against 177. Showing the figures also overwrites
  // what was typed into the edits, komi included.
  m_fBlackCount = figures.black - m_fKomi;
  m_nWhiteCount = figures.white;
  if (GetSafeHwnd()) UpdateData(FALSE);
}

void CDialogCountEyes::OnRestoreAuto() {
  GetStudyBoard()->StartCounting(m_bAnswer != 0);
  Recount();
}

void CDialogCountEyes::OnRestoreInitial() {
  GetStudyBoard()->StartCounting(m_bAnswer != 0);
  Recount();
}

BOOL CDialogCountEyes::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_COUNT_RESTOREAUTO:
      OnRestoreAuto();
      return TRUE;
    case IDC_COUNT_RESTOREINITIAL:
      OnRestoreInitial();
      return TRUE;
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

void CDialogCountEyes::OnOK() {
  CPlayerManager* players = GetPlayerManager();
  if (m_bAnswer) {
    SendConfirm(1);
    Close();
    return;
  }
  if (!UpdateData(TRUE)) return;  // the range message was shown; the dialog stays open
  CountResultBody body;
  body.m_nHeader[0] = players->GetMySeat();
  body.m_nHeader[2] = 0;
  body.m_nHeader[3] = static_cast<SHORT>(m_fKomi);
  // The black count already has komi taken off: it is compared with white's count as it stands.
  const int winner = CountWinner(m_fBlackCount, static_cast<float>(m_nWhiteCount));
  body.m_nSummary1 = winner >= 0 ? 1 : 0;
  body.m_nSummary2 = -1;
  if (winner >= 0) {
    const PersonRecord* person = players->FindByOrder(static_cast<SHORT>(winner));
    // When nobody holds the winning order, nothing is sent and the dialog stays open.
    if (!person) return;
    body.m_nSummary2 = person->seatno;
  }
  // Slots beyond the last owner keep -1 in both arrays.
  for (int i = 0; i < CountResultBody::POINTS; ++i) {
    body.m_nPointValues[i] = -1;
    body.m_nPointWords[i] = -1;
  }
  int i = 0;
  for (const auto& [code, owner] : m_Owners) {
    // Stops at the arrays' capacity; the map hands out its points in ascending code order.
    if (i == CountResultBody::POINTS) break;
    body.m_nPointValues[i] = code;
    body.m_nPointWords[i] = owner;
    ++i;
  }
  board_detail::Send(TYPE_COUNTRESULT, body);
  Close();
}

void CDialogCountEyes::SendConfirm(SHORT agree) {
  CountConfirmBody confirm;
  confirm.m_nSeat = MySeat();
  confirm.m_nRound = CurrentRound();
  confirm.m_nAgree = agree;
  confirm.m_nAnsweredType = TYPE_COUNTRESULT;
  board_detail::Send(TYPE_COUNTCONFIRM, confirm);
}

void CDialogCountEyes::OnCancel() {
  if (m_bAnswer) {
    SendConfirm(0);
  } else {
    // The counting player has no count to confirm, so giving up goes out as a refusal without a
    // winner.
    CountAnswerBody answer;
    answer.m_nSeat = MySeat();
    answer.m_nRound = CurrentRound();
    answer.m_nHasWinner = 0;
    answer.m_nWinnerColor = -1;
    answer.m_nAgree = 0;
    board_detail::Send(TYPE_COUNTANSWER, answer);
  }
  Close();
}

// The board's pointer is cleared before the window goes. In the modeless case DestroyWindow ends
// in delete this, so neither Close nor its callers may touch a member afterwards.
void CDialogCountEyes::Close() {
  if (CGoBoardStudy* board = GetStudyBoard()) board->m_pCountDialog = nullptr;
  if (!m_bModeless) {
    EndDialog(IDOK);
    return;
  }
  DestroyWindow();  // frees this and its study board
}

void CDialogCountEyes::PostNcDestroy() {
  if (m_bModeless) delete this;
}

BOOL CDialogCountEyes::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CBitmap tile;
  if (!tile.LoadBitmap(IDB_DLG_PATTERN)) return CDialog::OnEraseBkgnd(dc);
  CBrush pattern;
  pattern.CreatePatternBrush(&tile);
  ::FillRect(dc->GetSafeHdc(), &client, pattern);
  return TRUE;
}

HBRUSH CDialogCountEyes::OnCtlColor(CDC* dc, CWnd*, UINT ctlColor) {
  // Made once and kept as a member, because Windows paints with the returned brush after this
  // function has ended.
  if (!m_ControlBrush.GetSafeHandle()) m_ControlBrush.CreateSolidBrush(RGB(0, 250, 250));
  if (ctlColor == CTLCOLOR_STATIC) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(10, 10, 140));
  }
  return m_ControlBrush;
}
