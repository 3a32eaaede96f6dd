// The record-study window "棋谱研究": a modeless dialog that copies the game's moves into a line of
// its own, replays it on its own study board (with its own position: the live game is never
// touched), steps through it, plays variations, keeps earlier lines as breakpoints to go back to,
// replays automatically once a second, and counts the position.
//
// One window per board: the board opens it, shows the existing one on a second open, and is told
// when it closes. Closing destroys the window and frees the object, its study board with it.
#pragma once

#include <map>
#include <memory>

#include "model/MoveEntry.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/ListCtrl.h"
#include "platform/mfc/TreeCtrl.h"

class CBaseBoard;
class CGoBoardStudy;
class CGoBoardStudyImp;

class CDialogManual : public CDialog {
 public:
  using Line = std::map<MoveKey, MoveEntry>;
  static constexpr UINT_PTR IDT_AUTO = 1;

  // The board that opened the window; its pointer to the window is cleared when the window goes.
  explicit CDialogManual(CBaseBoard* board = nullptr);
  ~CDialogManual() override;

  // Creates the modeless window, shows it and redraws it at once.
  BOOL Open();
  // A move played on the study board.
  void AddMove(MoveEntry entry);
  // The board goes first: the window closes without telling it.
  void DetachBoard() { m_pBoard = nullptr; }

  void OnRefresh();
  void OnPass();
  bool OnPrevStep();
  bool OnNextStep();
  void OnUndo();
  void OnAuto();
  void OnCount();
  void OnEndCount();
  void OnDeleteRecord();
  void OnSetBreakpoint();
  void OnDeleteBreakpoint();
  void OnBreakpointDblClk();

  CGoBoardStudy* GetStudyBoard() const;
  CTreeCtrl& GetMoveTree() { return m_Tree; }
  CListCtrl& GetBreakpointList() { return m_Breakpoints; }
  const Line& GetLine() const { return m_Line; }
  const std::map<SHORT, Line>& GetBreakpointMap() const { return m_BreakpointMap; }
  SHORT GetCurrentBreakpoint() const { return m_nCurrentBreakpoint; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  void OnSize(UINT type, int cx, int cy) override;
  void PostNcDestroy() override;

 private:
  // Selects a line of the list (the step before or after); false when there is none.
  bool SelectStep(HTREEITEM item);
  void OnTreeSelChanged();
  void ResetStudyBoard();
  void Replay(const MoveEntry& entry);
  void SetLink(bool on);
  // Empties the tree and inserts and selects the root item.
  void StartTree();
  // Appends a move item for the entry and selects it; ascii picks the ASCII colon.
  void AppendMoveItem(const MoveEntry& entry, bool ascii);
  int AppendBreakpointRow(SHORT id, const MoveEntry& entry);
  void MarkRow(int row);
  void SaveShownLine();

  CTreeCtrl m_Tree;
  CListCtrl m_Breakpoints;
  int m_bChanged = 0;
  Line m_Line;
  std::map<SHORT, Line> m_BreakpointMap;
  SHORT m_nCurrentBreakpoint = 0;
  SHORT m_nBreakpointCounter = 0;
  BYTE m_bBusy = 0;
  std::unique_ptr<CGoBoardStudyImp> m_pStudy;
  CBaseBoard* m_pBoard = nullptr;
  CBrush m_ControlBrush;
};
