/*
 * Shows the automatic count with komi taken off and lets the player accept it, refuse it or count
 * by hand before a countdown ends. OnInitDialog fills in the lines, builds the three buttons and
 * starts a one-second timer. A button press or the time-out then goes through SendReply and on to
 * CloseDialog. When shown modeless, the object belongs to its window and is deleted with it.
 */
#include "window/DialogAutoEyes.h"

#include "dialogs/DialogSupport.h"
#include "looks/BitmapViewer.h"
#include "model/GlobalState.h"
#include "model/Registries.h"
#include "res/CountingTemplates.h"
#include "res/ResourceIds.h"
#include "table/PlayerManager.h"
#include "window/BoardSupport.h"
#include "window/Counting.h"
#include "window/DialogCountEyes.h"
#include "wire/GameBodies.h"
#include "wire/MessageTypes.h"

namespace {
constexpr UINT IDT_AUTOEYES_COUNTDOWN = 9001;
constexpr int IDC_BTN_AGREE_COUNT = 8001;
constexpr int IDC_BTN_REFUSE_COUNT = 8002;
constexpr int IDC_BTN_MANUAL_COUNT = 8004;
}  // namespace

CDialogAutoEyes::CDialogAutoEyes(CWnd* parent) : CDialog(IDD, parent) {}

CDialogAutoEyes::~CDialogAutoEyes() = default;

BOOL CDialogAutoEyes::ShowModeless(CWnd* parent) {
  if (!Create(IDD, parent)) return FALSE;
  // Cleared only once the window exists. PostNcDestroy deletes the object on this flag, so after a
  // failed Create it still belongs to the caller.
  m_bModal = 0;
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CDialogAutoEyes::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_AUTO_WHITELINE, m_WhiteLine);
  DDX_Control(dx, IDC_AUTO_BLACKLINE, m_BlackLine);
  DDX_Control(dx, IDC_COUNT_COUNTDOWN, m_CountLine);
  DDX_Control(dx, IDC_COUNT_PROMPT, m_Prompt);
}

BOOL CDialogAutoEyes::OnInitDialog() {
  CDialog::OnInitDialog();
  m_Prompt.SetWindowText(m_strPrompt);
  m_Prompt.SetWindowText(
      "同意点目结果请按‘确定’按钮,不同意按‘取消’按钮.\n如果您认为系统点目不准确，想自己手工参与点目，请按‘修改’按钮");
  // Komi comes off black once, here: 40 against 36 with a komi of 3 shows 37.0 and a win by 1.0.
  const float black = m_nBlackTotal - g_fKomi;
  CString margin;
  if (black > m_nWhiteTotal) {
    margin.Format("(胜%.1f)", black - m_nWhiteTotal);
  } else {
    margin.Format("(输%.1f)", m_nWhiteTotal - black);
  }
  CString line;
  line.Format("黑方点目结果：%.1f %s", black, static_cast<const char*>(margin));
  m_BlackLine.SetWindowText(line);
  line.Format("白方点目结果：%d", m_nWhiteTotal);
  m_WhiteLine.SetWindowText(line);

  // The size is fixed before the client area is read, because the buttons are laid out from it.
  SetWindowPos(nullptr, (::GetSystemMetrics(SM_CXSCREEN) - 260) / 2, (::GetSystemMetrics(SM_CYSCREEN) - 200) / 2,
               260, 200, SWP_NOZORDER);
  CRect client;
  GetClientRect(&client);
  const struct {
    int id;
    const char* caption;
    const char* tip;
  } buttons[] = {{IDC_BTN_AGREE_COUNT, "确定", "同意点目结果"},
                 {IDC_BTN_REFUSE_COUNT, "取消", "不同意点目结果"},
                 {IDC_BTN_MANUAL_COUNT, "修改", "手工点目"}};
  int x = (client.Width() - 208) / 2;
  const int y = client.Height() - 50;
  for (const auto& b : buttons) {
    auto button = std::make_unique<CBitmapViewer>();
    button->Create(this, CRect(x, y, x + 56, y + 29), b.id, WS_VISIBLE);
    button->SetImageKind(1);
    button->AddFrame(IDB_DLG_BUTTON);
    button->AddFrame(IDB_DLG_BUTTON_HOT);
    button->SetToolTip(b.tip);
    button->EnableToolTip(true);
    button->SetControlId(b.id);
    button->SetHoverAnimation(false);
    button->Enable(true);
    button->SetDisabledImage(IDB_DLG_BUTTON);
    button->SetCaption(b.caption);
    button->SetTextColor(RGB(10, 10, 140));
    if (b.id == IDC_BTN_MANUAL_COUNT) button->SetHoverTextColor(RGB(200, 20, 14));
    m_Buttons.push_back(std::move(button));
    x += 70;
  }
  // The count line beside the last button.
  const int last = x - 70 + 56;
  // After the loop x stands one step of 70 past the last button. Going back 70 and adding the
  // width of 56 gives that button's right edge, and the count line starts 10 further on.
  m_CountLine.SetWindowPos(nullptr, last + 10, y + 29 - 20 - 20, 20, 20, SWP_NOZORDER);
  CString seconds;
  seconds.Format("%d", m_nCountdown);
  m_CountLine.SetWindowText(seconds);
  SetTimer(IDT_AUTOEYES_COUNTDOWN, 1000, nullptr);
  return TRUE;
}

BOOL CDialogAutoEyes::SendReply(int buttonId) {
  // Choosing the manual count sends nothing from here; it only opens the dialog for it.
  if (buttonId == IDC_BTN_MANUAL_COUNT) {
    auto* manual = new CDialogCountEyes(nullptr);
    manual->ShowModeless(nullptr);
    return TRUE;
  }
  CPlayerManager* players = GetPlayerManager();
  CountAnswerBody answer;
  answer.m_nSeat = MySeat();
  answer.m_nRound = CurrentRound();
  answer.m_nAgree = buttonId == IDC_BTN_AGREE_COUNT ? 1 : 0;
  // An equal count gives -1, and the answer then goes out with m_nHasWinner 0 and m_nWinnerColor
  // -1.
  const int winner = CountWinner(m_nBlackTotal - g_fKomi, static_cast<float>(m_nWhiteTotal));
  answer.m_nHasWinner = winner >= 0 ? 1 : 0;
  answer.m_nWinnerColor = -1;
  if (winner >= 0) {
    const PersonRecord* person = players->FindByOrder(static_cast<SHORT>(winner));
    if (!person) return FALSE;
    // Despite its name the field carries a seat number, looked up from the winning colour.
    answer.m_nWinnerColor = person->seatno;
  }
  board_detail::Send(TYPE_COUNTANSWER, answer);
  return TRUE;
}

// Callers must return straight after this and touch no member, since in modeless use the object no
// longer exists.
void CDialogAutoEyes::CloseDialog() {
  m_nElapsed = 0;
  if (!GetSafeHwnd()) return;
  if (m_bModal) {
    EndDialog(IDOK);
    return;
  }
  DestroyWindow();  // deletes this
}

void CDialogAutoEyes::PostNcDestroy() {
  if (!m_bModal) delete this;
}

BOOL CDialogAutoEyes::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The bitmap buttons put their id in wParam. An ordinary mouse press has small key flags there,
  // matches none of the ids and goes on to the base class.
  if (message == WM_LBUTTONDOWN &&
      (wParam == IDC_BTN_AGREE_COUNT || wParam == IDC_BTN_REFUSE_COUNT || wParam == IDC_BTN_MANUAL_COUNT)) {
    // Stopped before replying, so that the time-out cannot send a second answer.
    KillTimer(IDT_AUTOEYES_COUNTDOWN);
    SendReply(static_cast<int>(wParam));
    CloseDialog();  // the object is gone now
    return TRUE;
  }
  return CDialog::OnWndMsg(message, wParam, lParam, result);
}

void CDialogAutoEyes::OnTimer(UINT_PTR) {
  ++m_nElapsed;
  // With a countdown of 30, the first tick shows 29 and the thirtieth refuses.
  const int remaining = m_nCountdown - m_nElapsed;
  if (remaining <= 0) {
    // The time-out refuses, once.
    KillTimer(IDT_AUTOEYES_COUNTDOWN);
    SendReply(IDC_BTN_REFUSE_COUNT);
    CloseDialog();
    return;
  }
  CString seconds;
  seconds.Format("%d", remaining);
  m_CountLine.SetWindowText(seconds);
  m_CountLine.UpdateWindow();
  CRect r;
  // The rectangle comes in screen coordinates and has to be converted. Erasing that patch of the
  // dialog clears the old digits from behind the new ones.
  m_CountLine.GetWindowRect(&r);
  ScreenToClient(&r);
  InvalidateRect(&r, TRUE);
}
