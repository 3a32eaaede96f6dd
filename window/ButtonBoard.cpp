// The command button board: its buttons, their grid, drawing, hover and click handling, and the
// action behind each button.
#include "window/ButtonBoard.h"

#include "dialogs/DialogSupport.h"
#include "looks/DrawRoutines.h"
#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "model/Registries.h"
#include "net/MessageRev.h"
#include "platform/base/Debug.h"
#include "platform/mfc/Dc.h"
#include "platform/sys/Resources.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "records/ResumeManager.h"
#include "res/ResourceIds.h"
#include "table/PlayerManager.h"
#include "window/BaseBoard.h"
#include "window/BoardRegistry.h"
#include "window/BoardSupport.h"
#include "window/ButtonBoardDialogs.h"
#include "wire/GameBodies.h"
#include "wire/MessageTypes.h"

using board_detail::Send;

namespace {

// A string id of 0 means no text; LoadText then gives a single space.
struct ButtonSpec {
  int id;
  UINT stringId;
  const char* image;
};

// Every button the board can make, with its caption's string and its skin file.
constexpr ButtonSpec kButtons[] = {
    {IDC_BTN_TIME, IDS_BTN_TIME, "btnTime.bmp"},
    {IDC_BTN_EXCHANGE, IDS_BTN_EXCHANGE, "btnExchange.bmp"},
    {IDC_BTN_LOAD, IDS_BTN_LOAD, "btnLoad.bmp"},
    {IDC_BTN_RESUME, IDS_BTN_RESUME, "btnResume.bmp"},
    {IDC_BTN_AGREE, IDS_BTN_AGREE, "btnAgree.bmp"},
    {IDC_BTN_BACK, IDS_BTN_BACK, "btnBack.bmp"},
    {IDC_BTN_COUNT, IDS_BTN_COUNT, "btnCount.bmp"},
    {IDC_BTN_DEFEATED, IDS_BTN_DEFEATED, "btnDefeated.bmp"},
    {IDC_BTN_PEACE, IDS_BTN_PEACE, "btnPeace.bmp"},
    {IDC_BTN_RESUMEEXIT, IDS_BTN_RESUMEEXIT, "btnResumeExit.bmp"},
    {IDC_BTN_MANUAL, IDS_BTN_MANUAL, "btnManual.bmp"},
    {IDC_BTN_SAVE, IDS_BTN_SAVE, "btnSave.bmp"},
    {IDC_BTN_PACE, IDS_BTN_PACE, "btnPace.bmp"},
    {IDC_BTN_READY, 0, "btnLoad.bmp"},
};

const ButtonSpec* FindSpec(int id) {
  for (const ButtonSpec& spec : kButtons) {
    if (spec.id == id) return &spec;
  }
  return nullptr;
}

CString LoadText(UINT id) {
  char buffer[256];
  // The buffer holds 255 characters and the terminator, so a longer text is cut. An id of 0 and a
  // string that cannot be loaded end the same way, with one space.
  const int n = id ? LoadString(nullptr, id, buffer, sizeof buffer) : 0;
  return n > 0 ? CString(buffer) : CString(" ");
}

}  // namespace

// Takes the geometry from the skin if there is one already; the buttons exist only after Init.
CButtonBoard::CButtonBoard() { ComputeSize(); }

CButtonBoard::~CButtonBoard() = default;

BOOL CButtonBoard::Init() {
  CreateButtons();
  return TRUE;
}

// Clearing first lets this run again from scratch. The local game has the load button where other
// games have the exchange button, both in slot 1. The slots below are all different, so no placing
// shifts another button.
void CButtonBoard::CreateButtons() {
  m_Buttons.clear();
  const bool local = g_nLocalMode == 1;
  const int second = local ? IDC_BTN_LOAD : IDC_BTN_EXCHANGE;
  for (int id : {second, IDC_BTN_TIME, IDC_BTN_AGREE, IDC_BTN_BACK, IDC_BTN_DEFEATED, IDC_BTN_PEACE,
                 IDC_BTN_RESUMEEXIT, IDC_BTN_MANUAL, IDC_BTN_SAVE, IDC_BTN_RESUME, IDC_BTN_PACE, IDC_BTN_COUNT}) {
    // FindSpec's result is used unchecked, so an id added to this list also needs an entry in
    // kButtons.
    AddButton(id, FindSpec(id)->stringId);
  }
  const std::pair<int, SHORT> slots[] = {
      {IDC_BTN_TIME, 0},   {second, 1},          {IDC_BTN_RESUME, 2},  {IDC_BTN_AGREE, 3},
      {IDC_BTN_BACK, 4},   {IDC_BTN_COUNT, 5},   {IDC_BTN_DEFEATED, 6}, {IDC_BTN_PEACE, 7},
      {IDC_BTN_RESUMEEXIT, 8}, {IDC_BTN_MANUAL, 9}, {IDC_BTN_SAVE, 10},  {IDC_BTN_PACE, 11}};
  for (const auto& [id, slot] : slots) SetPosition(id, slot);
  // Enabling has to come after placing, because EnableButton ignores a button without a place.
  EnableAllButtons(0);
  EnableButton(IDC_BTN_PACE, 1);
  EnableLocalModeButtons();
}

void CButtonBoard::AddButton(int id, UINT stringId) {
  auto button = std::make_unique<GButton>();
  button->m_nID = id;
  button->m_strTip = LoadText(stringId);
  button->m_strCaption = LoadText(stringId);
  if (const ButtonSpec* spec = FindSpec(id)) {
    button->m_Image.LoadFromFile(GetSkinManager()->m_strSkinFolder + spec->image);
  }
  m_Buttons[id] = std::move(button);
}

// Inserts a button into the order. If the slot is taken, that button and the ones after it move up
// by one: with slots 0, 1 and 2 in use, placing at 1 turns the old 1 and 2 into 2 and 3. A free
// slot moves nothing.
void CButtonBoard::SetPosition(int id, SHORT slot) {
  auto it = m_Buttons.find(id);
  if (it == m_Buttons.end()) return;
  bool taken = false;
  for (const auto& [key, button] : m_Buttons) taken = taken || button->m_nSlot == slot;
  if (taken) {
    for (const auto& [key, button] : m_Buttons) {
      if (button->m_nSlot >= slot) ++button->m_nSlot;
    }
  }
  it->second->m_nSlot = slot;
  it->second->m_bPlaced = 1;
}

void CButtonBoard::RemoveFromOrder(int id) {
  auto it = m_Buttons.find(id);
  if (it == m_Buttons.end() || !it->second->m_bPlaced) return;
  const SHORT slot = it->second->m_nSlot;
  it->second->m_bPlaced = 0;
  // The slot was saved above and is cleared before the loop, which closes the gap: after slot 1 is
  // removed, slot 2 becomes 1.
  it->second->m_nSlot = -1;
  for (const auto& [key, button] : m_Buttons) {
    if (button->m_nSlot > slot) --button->m_nSlot;
  }
}

// Changes the flag without asking for a repaint, so the new look appears with the next paint.
// Unknown and unplaced buttons are ignored, which lets callers pass ids that the current mode does
// not have.
void CButtonBoard::EnableButton(int id, BYTE flag) {
  // The resume and seal buttons are shown but stay disabled.
  if (id == IDC_BTN_RESUME || id == IDC_BTN_RESUMEEXIT) return;
  auto it = m_Buttons.find(id);
  if (it == m_Buttons.end() || !it->second->m_bPlaced) return;
  GButton& button = *it->second;
  if (button.m_bEnabled == flag) return;
  button.m_bEnabled = flag;
  // A button disabled under the mouse must give up the capture; OnCaptureChanged then clears the
  // active button and repaints.
  if (!flag && m_nActiveBtn == id && HoldsCapture()) {
    DebugPrintf("m_nActiveBtn==key && GetCapture()!=NULL\n");
    ::ReleaseCapture();
  }
}

void CButtonBoard::EnableAllButtons(BYTE flag) {
  for (const auto& [id, button] : m_Buttons) EnableButton(id, flag);
}

void CButtonBoard::EnableLocalModeButtons() {
  if (g_nLocalMode != 1) return;
  // The exchange button is not made in the local game and the resume button is refused by
  // EnableButton, so both ids have no effect here.
  for (int id : {IDC_BTN_AGREE, IDC_BTN_EXCHANGE, IDC_BTN_RESUME, IDC_BTN_LOAD, IDC_BTN_TIME}) EnableButton(id, 1);
}

void CButtonBoard::EnableOnly(std::initializer_list<int> ids) {
  // Everything goes off first, so a listed button that is active under the mouse also loses its
  // hover state before it is enabled again.
  EnableAllButtons(0);
  EnableSome(ids);
}

void CButtonBoard::EnableSome(std::initializer_list<int> ids) {
  for (int id : ids) EnableButton(id, 1);
}

CSize CButtonBoard::ComputeSize() {
  if (const CSkinManager* skin = g_pSkinManager) {
    m_nStepX = skin->m_szButtonIntervalSize.cx;
    m_nStepY = skin->m_szButtonIntervalSize.cy;
    m_nButtonWidth = skin->m_szButtonSize.cx;
    m_nButtonHeight = skin->m_szButtonSize.cy;
    m_nColumns = static_cast<SHORT>(skin->m_nButtonCol);
    m_nRows = static_cast<SHORT>(skin->m_nButtonRow);
    // A step runs from one left edge to the next, so the last button adds its full width: 4
    // columns with step 50 and width 45 give 3 * 50 + 45 = 195. Without a skin manager the earlier
    // sizes stay.
    m_nBoardWidth = (m_nColumns - 1) * m_nStepX + m_nButtonWidth;
    m_nBoardHeight = (m_nRows - 1) * m_nStepY + m_nButtonHeight;
  }
  return CSize(m_nBoardWidth, m_nBoardHeight);
}

void CButtonBoard::PlaceHandicapStones() {
  // GetBoard is null for a game type that has no board; the stones then go straight onto the
  // position.
  if (CBaseBoard* board = GetBoard()) {
    board->PlaceHandicapStones();
  } else {
    PlaceHandicapStonesOnPosition();
  }
}

const CButtonBoard::GButton* CButtonBoard::FindButton(int id) const {
  auto it = m_Buttons.find(id);
  return it == m_Buttons.end() ? nullptr : it->second.get();
}

bool CButtonBoard::IsButtonEnabled(int id) const {
  const GButton* button = FindButton(id);
  return button && button->m_bEnabled;
}

// The window test matters: without a window and without any capture both handles would be null and
// compare equal.
bool CButtonBoard::HoldsCapture() const { return GetSafeHwnd() && ::GetCapture() == GetSafeHwnd(); }

void CButtonBoard::SetSeatFlag(SHORT seat) {
  // Any other seat, -1 included, is ignored rather than used as an index.
  if (seat == 0 || seat == 1) m_nSeatFlags[seat] = 1;
}

void CButtonBoard::Repaint(BOOL erase) {
  if (GetSafeHwnd()) InvalidateRect(nullptr, erase);
}

// ---- drawing ----

void CButtonBoard::OnPaint() {
  CPaintDC dc(this);
  // Computed again on each paint, so changed skin sizes take effect here.
  const CSize size = ComputeSize();
  const int w = size.cx > 0 ? size.cx : 1, h = size.cy > 0 ? size.cy : 1;
  OwnedBitmap canvas(::CreateCompatibleBitmap(dc.GetSafeHdc(), w, h));
  MemoryDC memory(dc.GetSafeHdc(), canvas.Get());
  if (!memory.Ok()) return;
  const CSkinManager* skin = GetSkinManager();
  const RECT& place = skin->m_rcButtonBoardRect;
  // The part of the frame background that lies under this board, so the buttons appear to stand on
  // the frame itself.
  const RECT source{place.left, place.top, place.left + w, place.top + h};
  if (skin->m_hbmFrameBack) DrawBitmapToRect(memory.Get(), RECT{0, 0, w, h}, skin->m_hbmFrameBack, source, nullptr);
  DrawButtons(memory.Get());
  ::BitBlt(dc.GetSafeHdc(), 0, 0, w, h, memory.Get(), 0, 0, SRCCOPY);
}

void CButtonBoard::DrawButtons(HDC dc) {
  for (const auto& [id, button] : m_Buttons) {
    if (!button->m_bPlaced) continue;
    // Keeps the modulo and division below from dividing by zero when no column count is set.
    const int columns = m_nColumns > 0 ? m_nColumns : 1;
    // Slots fill row by row: with 4 columns, slot 5 lands in column 1 of row 1, both counted from
    // 0.
    const int x = (button->m_nSlot % columns) * m_nStepX;
    const int y = (button->m_nSlot / columns) * m_nStepY;
    // Hover and clicks test against this rectangle, so a button that changes its slot is hit at
    // its old place until the next paint.
    button->m_rc = RECT{x, y, x + m_nButtonWidth, y + m_nButtonHeight};
    DrawButton(dc, *button);
  }
}

void CButtonBoard::DrawButton(HDC dc, const GButton& button) const {
  if (!button.m_Image.m_pImage) return;
  // The image is a strip of equal cells: disabled, normal, then hover. With a width of 40 they
  // start at 0, 40 and 80. Disabled is tested first and wins over hover.
  int cell = m_nButtonWidth;
  if (!button.m_bEnabled) {
    cell = 0;
  } else if (button.m_nID == m_nActiveBtn) {
    cell = 2 * m_nButtonWidth;
  }
  const RECT source{cell, 0, cell + m_nButtonWidth, m_nButtonHeight};
  button.m_Image.DrawStretched(dc, button.m_rc, source);
}

// ---- mouse ----

void CButtonBoard::OnMouseMove(UINT flags, CPoint point) {
  const HWND capture = ::GetCapture();
  // Another window is tracking the mouse, so no hover starts here.
  if (capture && capture != GetSafeHwnd()) {
    DebugPrintf("::CButtonBoard::OnMouseMove GetCapture()!=NULL && GetCapture()!=this\n");
    return;
  }
  if (m_nActiveBtn != -1 && HoldsCapture()) {
    const GButton* active = FindButton(m_nActiveBtn);
    if (active && ::PtInRect(&active->m_rc, point)) return;
  }
  for (const auto& [id, button] : m_Buttons) {
    if (!::PtInRect(&button->m_rc, point)) {
      // The mouse has left the active button. Releasing the capture runs OnCaptureChanged at once,
      // which resets m_nActiveBtn, so a button later in the loop can become active in this same
      // move.
      if (id == m_nActiveBtn && HoldsCapture()) {
        DebugPrintf("m_nActiveBtn==button->m_nID && GetCapture()!=NULL ReleaseCapture();\n");
        ::ReleaseCapture();
      }
      continue;
    }
    // Leaving the loop leads to the release at the end, so an unplaced or disabled button never
    // takes the hover state.
    if (!button->m_bPlaced || !button->m_bEnabled) break;
    if (id != m_nActiveBtn) {
      // The capture keeps mouse moves coming after the mouse leaves the window, which is how the
      // hover state ends. If the previously active button comes later in the map, the capture is
      // still held here; it is only released, and the next move picks up this button.
      if (!HoldsCapture()) {
        ::SetCapture(GetSafeHwnd());
        // Must be set before DrawButton, which chooses the hover cell by it.
        m_nActiveBtn = id;
        DebugPrintf("SetCapture();m_nActiveBtn=%d \n", id);
        CClientDC dc(this);
        DrawButton(dc.GetSafeHdc(), *button);
      } else {
        ::ReleaseCapture();
      }
    }
    CWnd::OnMouseMove(flags, point);
    return;
  }
  if (HoldsCapture()) ::ReleaseCapture();
  CWnd::OnMouseMove(flags, point);
}

// The hover state ends here however the capture was lost, whether by a release in this class or
// because another window took it.
void CButtonBoard::OnCaptureChanged(CWnd*) {
  m_nActiveBtn = -1;
  Repaint(TRUE);
}

void CButtonBoard::OnLButtonUp(UINT, CPoint point) {
  // No command while the server replays the table or while the players count.
  if (g_nRecoverState == 2 || g_bCounting) return;
  for (const auto& [id, button] : m_Buttons) {
    if (button->m_bPlaced && button->m_bEnabled && ::PtInRect(&button->m_rc, point)) {
      RunAction(id);
      // Leaves the loop at once, so m_Buttons is not walked any further after an action has run.
      return;
    }
  }
}

void CButtonBoard::RunAction(int id) {
  switch (id) {
    case IDC_BTN_RESUME: OnResume(); break;
    case IDC_BTN_LOAD: OnLoad(); break;
    case IDC_BTN_SAVE: OnSave(1); break;
    case IDC_BTN_PEACE: OnPeace(); break;
    case IDC_BTN_DEFEATED: OnDefeated(); break;
    case IDC_BTN_PACE: OnPace(); break;
    case IDC_BTN_BACK: OnBackPace(); break;
    case IDC_BTN_TIME: OnTime(); break;
    case IDC_BTN_READY: OnReady(); break;
    case IDC_BTN_EXCHANGE: OnExchange(); break;
    case IDC_BTN_AGREE: OnStart(); break;
    case IDC_BTN_RESUMEEXIT: OnResumeExit(); break;
    case IDC_BTN_MANUAL: OnManual(); break;
    case IDC_BTN_COUNT: OnCount(); break;
    default: break;
  }
}

// ---- actions ----

void CButtonBoard::OnStart() {
  StartBody start;
  start.m_nSeat = MySeat();
  start.m_nStart = 1;
  Send(TYPE_START, start);
  // The local game sends the begin message itself, directly after the start.
  if (g_nLocalMode == 1) {
    GameBeginBody begin;
    Send(TYPE_GAMEBEGIN, begin);
  }
}

void CButtonBoard::OnReady() {
  ReadyBody ready;
  ready.m_nSeat = MySeat();
  ready.m_nReady = 1;
  Send(TYPE_READY, ready);
  if (g_nLocalMode == 1) {
    GameBeginBody begin;
    Send(TYPE_GAMEBEGIN, begin);
  }
  // Prevents a second ready message from the same button.
  EnableButton(IDC_BTN_READY, 0);
}

void CButtonBoard::OnTime() { button_dialogs::OpenTimeRequest(); }

void CButtonBoard::OnExchange() { button_dialogs::OpenExchangeRequest(); }

void CButtonBoard::OnBackPace() {
  // A count equal to the limit still passes.
  if (g_nUndoCount > g_nMaxUndoTimes) {
    button_dialogs::AskVerify("您已经超过了允许悔棋的最大次数，不能再悔棋了！", 0);
    return;
  }
  button_dialogs::OpenUndoRequest();
}

void CButtonBoard::OnDefeated() {
  const int answer = ::MessageBox(GetSafeHwnd(), "您确定要认输么？", "翠岫游戏", MB_YESNO | MB_ICONQUESTION);
  if (answer != IDYES) return;
  ResignBody resign;
  resign.m_nField0 = 0;
  resign.m_nDecided = 1;
  // Names the other of the two seats: seat 0 sends 1 and seat 1 sends 0.
  resign.m_nSeat = static_cast<SHORT>((MySeat() + 1) % 2);
  Send(TYPE_RESIGN, resign);
  // Reached only after the player has confirmed and the resignation has been sent.
  CResumeManager().SaveGame(1);
}

void CButtonBoard::OnPeace() { button_dialogs::OpenDrawRequest(); }

void CButtonBoard::OnSave(int) { CResumeManager().SaveGame(2); }

void CButtonBoard::OnResume() { button_dialogs::OpenResume(); }

void CButtonBoard::OnManual() {
  if (CBaseBoard* board = GetBoard()) board->ShowManualDialog();
}

void CButtonBoard::OnResumeExit() { button_dialogs::OpenSealRequest(); }

void CButtonBoard::OnLoad() {
  if (g_nLocalMode != 1) return;
  button_dialogs::LoadRecordForResume();
}

void CButtonBoard::OnPace() {
  g_bShowMoveNumbers = g_bShowMoveNumbers ? 0 : 1;
  // The numbers are drawn on the board, not here. GetBoard can return a board object that has no
  // window yet, and then there is nothing to redraw.
  if (CBaseBoard* board = GetBoard(); board && board->GetSafeHwnd()) board->Invalidate(TRUE);
}

void CButtonBoard::OnCount() {
  CountRequestBody request;
  request.m_nSeat = MySeat();
  request.m_nRound = CurrentRound();
  request.m_nField4 = -1;
  Send(TYPE_COUNTREQUEST, request);
}

// ---- messages ----

LRESULT CButtonBoard::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled before the base class, with the envelope pointer carried in wParam; OnGameMessage
  // takes over its release.
  if (message == WM_GAMEMESSAGE) {
    OnGameMessage(reinterpret_cast<CMessageRev*>(wParam));
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CButtonBoard::OnGameMessage(CMessageRev* envelope) {
  if (!envelope) return;
  // Declared before the handler runs, so the envelope is released on every way out. The header and
  // body belong to it, so the handler must copy whatever it needs later.
  const EnvelopeRelease release(envelope);
  HandleGameMessage(&envelope->GetHeader(), envelope->GetBody());
}
