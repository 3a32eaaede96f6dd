/*
 * Edits and replays a private line of moves, m_Line, whose order of keys is the order of play.
 * Tree items point into that map, so the tree is rebuilt when the line is replaced or cut. The
 * study board reports played moves to AddMove while SetLink is on; replays of the existing line
 * switch it off. m_bBusy silences the selection handler during rebuilds. Breakpoints are full
 * copies of lines, found by the id stored in their list row.
 */
#include "window/DialogManual.h"

#include "model/BaseDiagram.h"
#include "model/GlobalState.h"
#include "model/MoveNotation.h"
#include "model/Registries.h"
#include "platform/mfc/Dc.h"
#include "res/ResourceIds.h"
#include "table/PlayerManager.h"
#include "window/BaseBoard.h"
#include "window/BoardStudy.h"
#include "wire/MessageHeader.h"
#include "wire/MessageTypes.h"

namespace {
const char* Side(SHORT colour) { return colour == 0 ? "黑方" : "白方"; }
// Orders moves by round, then colour, without gaps: with two seats, round 5 colour 1 is 11 and
// round 6 colour 0 is 12. AddMove relies on this to cut off the tail of a line.
MoveKey KeyOf(SHORT round, SHORT colour, SHORT seats) { return MoveKey(round) * seats + colour; }
}  // namespace

CDialogManual::CDialogManual(CBaseBoard* board)
    : CDialog(IDD_DIALOG_MANUAL, nullptr), m_pStudy(std::make_unique<CGoBoardStudyImp>()), m_pBoard(board) {}

// The study board is unlinked while it still exists. The opening board is told last, unless
// DetachBoard has already cleared the pointer.
CDialogManual::~CDialogManual() {
  if (CGoBoardStudy* board = GetStudyBoard()) board->m_pStudyWindow = nullptr;
  if (m_pBoard) m_pBoard->OnManualDialogGone(this);
}

CGoBoardStudy* CDialogManual::GetStudyBoard() const { return m_pStudy ? m_pStudy->GetStudyBoard() : nullptr; }

BOOL CDialogManual::Open() {
  if (!Create(IDD_DIALOG_MANUAL, nullptr)) return FALSE;
  ShowWindow(SW_SHOWNORMAL);
  RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
  return TRUE;
}

void CDialogManual::DoDataExchange(CDataExchange* dx) {
  // The controls are attached during CDialog::OnInitDialog, so the tree and the list cannot be
  // used before that call.
  DDX_Control(dx, IDC_MANUAL_TREE, m_Tree);
  DDX_Control(dx, IDC_MANUAL_BREAKLIST, m_Breakpoints);
}

BOOL CDialogManual::OnInitDialog() {
  CDialog::OnInitDialog();
  CGoBoardStudy* board = GetStudyBoard();
  m_pStudy->CWnd::Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), this, IDC_MANUAL_STUDYIMP);
  m_pStudy->Create(this, this);
  m_pStudy->ShowWindow(SW_HIDE);
  const CSize size = board->GetBoardSize();
  m_pStudy->MoveTo(0, 0, size.cx + 10, size.cy + 10);
  SetWindowPos(nullptr, (::GetSystemMetrics(SM_CXSCREEN) - 2 * size.cx) / 2,
               (::GetSystemMetrics(SM_CYSCREEN) - size.cy - 10) / 2, size.cx + 295, size.cy + 40, SWP_NOZORDER);
  // Comes last because it needs both the attached tree and the finished study board.
  OnRefresh();
  return TRUE;
}

void CDialogManual::SetLink(bool on) {
  if (CGoBoardStudy* board = GetStudyBoard()) board->m_pStudyWindow = on ? this : nullptr;
}

// Brings the study board back to the start of the game, ready for a replay from the first move.
// The side to move is taken from the player manager.
void CDialogManual::ResetStudyBoard() {
  CGoBoardStudy* board = GetStudyBoard();
  board->Reset();
  if (CBaseDiagram* position = board->GetDiagram()) {
    position->Reset();
    position->SetState(-1);
  }
  board->SetSeatToMove(GetPlayerManager()->GetFirstSeat());
}

// Wraps the move as a TYPE_MOVE message, so the study board takes it through its message handler.
// It builds on the current position, so earlier moves must have been replayed first.
void CDialogManual::Replay(const MoveEntry& entry) {
  CGoBoardStudy* board = GetStudyBoard();
  const MoveRecord record = entry.ToRecord();
  const MessageHeader header(TYPE_MOVE, MoveRecord::Size());
  board->HandleGameMessage(&header, reinterpret_cast<const BYTE*>(&record));
  board->Repaint();
}

// The root item carries no item data, which OnTreeSelChanged reads as the empty starting position.
// Moves are added beside it, not below it, so sibling and next-item steps walk the line in order.
void CDialogManual::StartTree() {
  m_Tree.DeleteAllItems();
  m_Tree.SelectItem(m_Tree.InsertItem("========"));
}

void CDialogManual::AppendMoveItem(const MoveEntry& entry, bool ascii) {
  const MoveRecord record = entry.ToRecord();
  CString text;
  text.Format(ascii ? "%d %s:%s" : "%d %s：%s", entry.round, Side(entry.colour),
              static_cast<const char*>(FormatMoveText(&record, GetStudyBoard())));
  HTREEITEM item = m_Tree.InsertItem(text);
  // The item keeps the address of the map's own entry, not of the argument. Map entries stay in
  // place while others are added or erased, but clearing or assigning m_Line leaves the pointers
  // dangling until the tree is rebuilt. An entry not in the line gets 0.
  auto it = m_Line.find(KeyOf(entry.round, entry.colour, g_nSeatCount));
  m_Tree.SetItemData(item, it != m_Line.end() ? reinterpret_cast<DWORD_PTR>(&it->second) : 0);
  m_Tree.SelectItem(item);
}

int CDialogManual::AppendBreakpointRow(SHORT id, const MoveEntry& entry) {
  CString text;
  text.Format("%d %s：%s", entry.round, Side(entry.colour),
              static_cast<const char*>(FormatMoveEntryText(&entry, GetStudyBoard())));
  const int row = m_Breakpoints.InsertItem(m_Breakpoints.GetItemCount(), text);
  // Going through USHORT avoids sign extension; readers cast back to SHORT and get the same id.
  m_Breakpoints.SetItemData(row, static_cast<DWORD_PTR>(static_cast<USHORT>(id)));
  return row;
}

void CDialogManual::SaveShownLine() {
  // The count test keeps the index operator from creating a breakpoint for an id that is not in
  // the map.
  if (m_bChanged && m_BreakpointMap.count(m_nCurrentBreakpoint)) m_BreakpointMap[m_nCurrentBreakpoint] = m_Line;
}

void CDialogManual::OnRefresh() {
  m_bBusy = 1;
  ResetStudyBoard();
  CGoBoardStudy* board = GetStudyBoard();
  if (board->GetFirstSeat() != GetPlayerManager()->GetFirstSeat()) board->NextSeat();
  // Must come before m_Line is cleared, as it copies the edited line.
  SaveShownLine();
  StartTree();
  m_Line.clear();
  if (CBaseDiagram* game = GetDiagram()) {
    for (const auto& [key, entry] : game->GetMoveMap()) m_Line[key] = entry;
  }
  board->Repaint();
  // AddMove would change m_Line while the loop below walks it.
  SetLink(false);
  for (const auto& [key, entry] : m_Line) {
    Replay(entry);
    AppendMoveItem(entry, true);
  }
  m_Tree.SetFocus();
  SetLink(true);
  m_bBusy = 0;
  m_bChanged = 0;
  // One above the last id given out, so at this point no row in the list counts as the current
  // one.
  m_nCurrentBreakpoint = static_cast<SHORT>(m_nBreakpointCounter + 1);
}

void CDialogManual::AddMove(MoveEntry entry) {
  m_bBusy = 1;
  const MoveKey key = KeyOf(entry.round, entry.colour, g_nSeatCount);
  if (auto old = m_Line.find(key); old != m_Line.end()) {
    // A variation: the line so far is kept as a breakpoint, and its moves from here on go.
    ++m_nBreakpointCounter;
    m_BreakpointMap[m_nBreakpointCounter] = m_Line;
    // The row text is made before the loop below erases the entry that old refers to.
    AppendBreakpointRow(m_nBreakpointCounter, old->second);
    // Ends at the first missing key. With keys 2 to 5 and a new move at 3, this erases 3, 4 and 5,
    // and the new move then takes 3.
    for (MoveKey k = key; m_Line.erase(k) != 0; ++k) {
    }
  }
  m_bChanged = 1;
  m_Line[key] = entry;
  // Every item is rebuilt, since some may point to erased entries. The last move ends up selected,
  // and no replay is needed because the study board already shows it.
  StartTree();
  for (const auto& [k, e] : m_Line) AppendMoveItem(e, false);
  m_Tree.SetFocus();
  m_bBusy = 0;
}

void CDialogManual::OnTreeSelChanged() {
  if (m_bBusy) return;
  HTREEITEM selected = m_Tree.GetSelectedItem();
  if (!selected) return;
  const auto* chosen = reinterpret_cast<const MoveEntry*>(m_Tree.GetItemData(selected));
  ResetStudyBoard();
  if (!chosen) {
    GetStudyBoard()->Repaint();
    return;
  }
  const MoveEntry target = *chosen;
  // With the link on, each replayed move would reach AddMove with a key already in the line and be
  // taken for a variation.
  SetLink(false);
  for (const auto& [key, entry] : m_Line) {
    Replay(entry);
    // The chosen move is included: for round 2 colour 0 with two seats, both moves of round 1 and
    // this one are played.
    if (entry.round == target.round && entry.colour == target.colour) break;
  }
  SetLink(true);
}

bool CDialogManual::OnPrevStep() {
  HTREEITEM selected = m_Tree.GetSelectedItem();
  return SelectStep(selected ? m_Tree.GetPrevVisibleItem(selected) : nullptr);
}

bool CDialogManual::OnNextStep() {
  HTREEITEM selected = m_Tree.GetSelectedItem();
  return SelectStep(selected ? m_Tree.GetNextVisibleItem(selected) : nullptr);
}

bool CDialogManual::SelectStep(HTREEITEM item) {
  if (!item) return false;
  // Selecting the item sends the change notification, and OnTreeSelChanged then replays up to it.
  m_Tree.SelectItem(item);
  m_Tree.SetFocus();
  return true;
}

void CDialogManual::OnAuto() {
  if (!m_Tree.GetSelectedItem()) {
    m_Tree.SelectItem(m_Tree.GetRootItem());
    m_Tree.SetFocus();
  }
  // A second press restarts the one-second wait.
  KillTimer(IDT_AUTO);
  SetTimer(IDT_AUTO, 1000);
}

void CDialogManual::OnTimer(UINT_PTR id) {
  if (id != IDT_AUTO) return CDialog::OnTimer(id);
  // At the last item there is no next step, so the timer ends itself.
  if (m_Tree.GetSelectedItem() && OnNextStep()) return;
  KillTimer(IDT_AUTO);
}

void CDialogManual::OnUndo() { GetStudyBoard()->UndoRounds(1, 1, 1); }

void CDialogManual::OnPass() { GetStudyBoard()->NextSeat(); }

void CDialogManual::OnCount() { GetStudyBoard()->StartCounting(false); }

void CDialogManual::OnEndCount() { GetStudyBoard()->EndCounting(); }

// Cuts the selected move and everything after it: with five moves and the third selected, the
// first two remain.
void CDialogManual::OnDeleteRecord() {
  HTREEITEM selected = m_Tree.GetSelectedItem();
  if (!selected || selected == m_Tree.GetRootItem()) return;
  CGoBoardStudy* board = GetStudyBoard();
  Line kept;
  for (HTREEITEM item = m_Tree.GetNextSiblingItem(m_Tree.GetRootItem()); item && item != selected;
       item = m_Tree.GetNextSiblingItem(item)) {
    const auto* entry = reinterpret_cast<const MoveEntry*>(m_Tree.GetItemData(item));
    if (!entry || entry->colour < 0) break;
    // Copied by value, because clearing m_Line below frees the entries the items point to.
    kept[KeyOf(entry->round, entry->colour, board->GetSeatCount())] = *entry;
  }
  // Removing items can change the selection, which would otherwise start a replay.
  m_bBusy = 1;
  m_Tree.DeleteAllItems();
  m_bBusy = 0;
  m_Line.clear();
  if (CBaseDiagram* position = board->GetDiagram()) {
    position->Reset();
    position->SetState(-1);
  }
  board->SetSeatToMove(GetPlayerManager()->GetFirstSeat());
  // Here the link must be on: m_Line is empty, so AddMove finds no old key and appends each move
  // without making a breakpoint.
  SetLink(true);
  for (const auto& [key, entry] : kept) Replay(entry);  // AddMove rebuilds the line and the tree
  board->Repaint();
}

void CDialogManual::MarkRow(int row) {
  m_Breakpoints.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // The delete and double-click handlers read the selection mark, not the selected state, so both
  // are set.
  m_Breakpoints.SetSelectionMark(row);
  m_Breakpoints.SetFocus();
}

void CDialogManual::OnSetBreakpoint() {
  HTREEITEM selected = m_Tree.GetSelectedItem();
  if (!selected || selected == m_Tree.GetRootItem()) return;
  const auto* chosen = reinterpret_cast<const MoveEntry*>(m_Tree.GetItemData(selected));
  if (!chosen) return;
  Line saved;
  for (const auto& [key, entry] : m_Line) {
    // Keeps the chosen move itself: for round 3 colour 0, the copy ends before round 3 colour 1.
    if (entry.round > chosen->round || (entry.round == chosen->round && entry.colour > chosen->colour)) break;
    saved[key] = entry;
  }
  ++m_nBreakpointCounter;
  m_BreakpointMap[m_nBreakpointCounter] = std::move(saved);
  MarkRow(AppendBreakpointRow(m_nBreakpointCounter, *chosen));
}

void CDialogManual::OnDeleteBreakpoint() {
  const int row = m_Breakpoints.GetSelectionMark();
  if (row < 0 || row >= m_Breakpoints.GetItemCount()) return;
  const auto id = static_cast<SHORT>(m_Breakpoints.GetItemData(row));
  // The breakpoint marked as current cannot be deleted.
  if (id == m_nCurrentBreakpoint) return;
  m_Breakpoints.DeleteItem(row);
  m_BreakpointMap.erase(id);
  if (row > 0) MarkRow(row - 1);
}

void CDialogManual::OnBreakpointDblClk() {
  const int row = m_Breakpoints.GetSelectionMark();
  if (row < 0 || row >= m_Breakpoints.GetItemCount()) return;
  const auto id = static_cast<SHORT>(m_Breakpoints.GetItemData(row));
  if (id < 0 || id == m_nCurrentBreakpoint || !m_BreakpointMap.count(id)) return;
  // Must run before the current id changes, or the edits would be stored under the newly opened
  // breakpoint.
  SaveShownLine();
  m_nCurrentBreakpoint = id;
  // A copy, so moves played from here on leave the stored breakpoint as it is until SaveShownLine
  // writes them back.
  m_Line = m_BreakpointMap[id];
  m_bBusy = 1;
  ResetStudyBoard();
  StartTree();
  SetLink(false);
  for (const auto& [key, entry] : m_Line) {
    Replay(entry);
    AppendMoveItem(entry, true);
  }
  m_Tree.SetFocus();
  SetLink(true);
  m_bBusy = 0;
  m_bChanged = 0;
}

BOOL CDialogManual::OnCommand(WPARAM wParam, LPARAM lParam) {
  switch (LOWORD(wParam)) {
    case IDC_MANUAL_REFRESH: OnRefresh(); return TRUE;
    case IDC_MANUAL_PASS: OnPass(); return TRUE;
    case IDC_MANUAL_PREV: OnPrevStep(); return TRUE;
    case IDC_MANUAL_NEXT: OnNextStep(); return TRUE;
    case IDC_MANUAL_UNDO: OnUndo(); return TRUE;
    case IDC_MANUAL_AUTO: OnAuto(); return TRUE;
    case IDC_MANUAL_LOAD:
    case IDC_MANUAL_SAVE: return TRUE;
    case IDC_MANUAL_DELRECORD: OnDeleteRecord(); return TRUE;
    case IDC_MANUAL_DELBREAK: OnDeleteBreakpoint(); return TRUE;
    case IDC_MANUAL_SETBREAK: OnSetBreakpoint(); return TRUE;
    case IDC_MANUAL_COUNT: OnCount(); return TRUE;
    case IDC_MANUAL_ENDCOUNT: OnEndCount(); return TRUE;
    default: return CDialog::OnCommand(wParam, lParam);
  }
}

BOOL CDialogManual::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == IDC_MANUAL_TREE && header->code == TVN_SELCHANGED) {
    OnTreeSelChanged();
    return TRUE;
  }
  if (header && header->idFrom == IDC_MANUAL_BREAKLIST && header->code == NM_DBLCLK) {
    OnBreakpointDblClk();
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

// Closing, by the close button, Enter, Esc or the caption: the window goes and the object with it.
void CDialogManual::OnOK() { DestroyWindow(); }
void CDialogManual::OnCancel() { DestroyWindow(); }

// Unconditional, so the object must be created with new, and nothing may use it after
// DestroyWindow.
void CDialogManual::PostNcDestroy() { delete this; }

BOOL CDialogManual::OnEraseBkgnd(CDC* dc) {
  CDialog::OnEraseBkgnd(dc);
  CBitmap tile;
  if (!tile.LoadBitmap(IDB_DLG_PATTERN)) return FALSE;
  CBrush pattern;
  pattern.CreatePatternBrush(&tile);
  CRect clip;
  ::GetClipBox(dc->GetSafeHdc(), &clip);
  ::FillRect(dc->GetSafeHdc(), &clip, pattern);
  return TRUE;
}

HBRUSH CDialogManual::OnCtlColor(CDC* dc, CWnd*, UINT ctlColor) {
  if (ctlColor == CTLCOLOR_STATIC) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(10, 10, 140));
    // A hollow brush lets the dialog's pattern show behind the text; being a stock object, it
    // needs no deletion.
    return static_cast<HBRUSH>(::GetStockObject(HOLLOW_BRUSH));
  }
  if (!m_ControlBrush.GetSafeHandle()) m_ControlBrush.CreateSolidBrush(RGB(0, 250, 250));
  return m_ControlBrush;
}

void CDialogManual::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // Size messages can arrive before the study window has been created.
  if (m_pStudy && m_pStudy->GetSafeHwnd()) m_pStudy->ShowWindow(SW_HIDE);
  Invalidate(TRUE);
}
