// The study board: a second board window that is not bound to the running game. The study window
// replays and varies a game on it; the manual counting dialog uses it as a count editor, on the
// game's own position, where clicks change the owner of points. A move on it never goes to the
// server: the board hands the record (host order) straight to its own message handling.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "window/BaseBoard.h"
#include "window/BoardImp.h"
#include "wire/GameBodies.h"

class CBaseDiagram;
class CDialogManual;
class CDialogCountEyes;

class CBaseBoardStudy : public CBaseBoard {
 public:
  CBaseBoardStudy();
  ~CBaseBoardStudy() override;

  BOOL IsOwnPiece(CBasePoint point) override;
  void DrawPieces(CDC* pDC) override;
  void DrawMarks(CDC* pDC) override;
  SHORT GetStartOrder() override { return m_nStartOrder; }
  BOOL CanPlayAt(CBasePoint point) override;
  void Reset() override;
  bool HasPieceAt(CBasePoint point, CBasePiece* out = nullptr) override;
  CBasePiece* GetPieceAt(CBasePoint point) override;
  // A study action: only TYPE_MOVE, its record in host order.
  void HandleGameMessage(const MessageHeader* header, const BYTE* body) override;

  // The position the board shows and changes; not owned, never deleted by the board.
  CBaseDiagram* GetDiagram() const { return m_pDiagram; }
  void SetDiagram(CBaseDiagram* diagram) { m_pDiagram = diagram ? diagram : m_pPlaceholder.get(); }
  // Applies a record to the board's position; -1 when its from point is invalid or no rule exists.
  int ApplyMoveRecord(const MoveRecord& record);
  // The pass: the next seat moves. Nothing with no seats.
  void NextSeat();
  void UndoRounds(int rounds, int a, int b);
  // The colour of the seat's entry in the seat list, -1 when the seat is not listed.
  SHORT GetSeatColor(SHORT seat) const;
  SHORT GetSeatToMove() const { return m_nSeatToMove; }
  void SetSeatToMove(SHORT seat) { m_nSeatToMove = seat; }
  SHORT GetFirstSeat() const { return m_nFirstSeat; }
  SHORT GetSeatCount() const { return m_nSeatCount; }
  using CBaseBoard::Repaint;

  CDialogManual* m_pStudyWindow = nullptr;  // set and cleared by the study window
  bool m_bPermission = false;              // left clicks are handled only while set

 protected:
  std::unique_ptr<CBaseDiagram> m_pPlaceholder;
  CBaseDiagram* m_pDiagram = nullptr;
  SHORT m_nFirstSeat = -1;
  SHORT m_nSeatToMove = -1;
  SHORT m_nStartOrder = 0;
  SHORT m_nLocalSeat = -1;
  SHORT m_nLocalOrder = -1;
  SHORT m_nSeatCount = 0;
  std::vector<std::pair<SHORT, SHORT>> m_Seats;  // (seat, colour) in playing order from the local seat
  SHORT m_nStoneWidth = 25, m_nStoneHeight = 25;
};

class CGoBoardStudy : public CBaseBoardStudy {
 public:
  CGoBoardStudy();
  ~CGoBoardStudy() override = default;

  void DrawGrid(CDC* pDC) override;
  void DrawTerritory(CDC* pDC) override;
  void DrawCoordinates(CDC* pDC) override;
  bool IsValidPoint(CBasePoint point) override;
  BOOL CanPlayAt(CBasePoint point) override;
  CBasePoint TransformPoint(CBasePoint point, SHORT, SHORT) override { return point; }

  // Count-edit mode on: the saved count's owners restored, or the position judged afresh.
  void StartCounting(bool restore);
  void EndCounting();
  bool IsCounting() const { return m_bCountEdit; }
  // A point's owner: value > 1 cycles -1 -> 0 -> 1 -> -1, else becomes the value; with spread the
  // whole 4-connected area of the point's old owner changes. Points not in the owner map stay.
  void ChangeOwner(CBasePoint point, bool spread, int value);

  CDialogCountEyes* m_pCountDialog = nullptr;
  CountResultBody m_SavedCount{};
  bool m_bSavedCount = false;

 protected:
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnRButtonDblClk(UINT flags, CPoint point) override;

 private:
  CBasePoint PointUnder(CPoint pixel);
  void AfterOwnerChange();
  bool m_bCountEdit = false;
};

// The adapter that makes a Go study board with its own Go position, both owned by the adapter.
class CGoBoardStudyImp : public CBaseBoardStudyImp {
 public:
  CGoBoardStudyImp();
  ~CGoBoardStudyImp() override;
  virtual void CreateBoard();
  CGoBoardStudy* GetStudyBoard() const { return m_pBoard.get(); }

 private:
  std::unique_ptr<CGoBoardStudy> m_pBoard;
  std::unique_ptr<CBaseDiagram> m_pPosition;
};
