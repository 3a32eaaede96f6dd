// The board window of the game: a child window that shows the position, turns mouse positions
// into board points, sends the local player's moves and handles the game messages of the table.
// The class is game-neutral; geometry, drawing, rule questions and message handling are virtual and
// a game supplies a subclass (CGoBoard for Go, the study boards of the study window).
#pragma once

#include <list>
#include <vector>

#include "model/BasePiece.h"
#include "model/BasePoint.h"
#include "model/GameBoard.h"
#include "platform/mfc/Dc.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/Wnd.h"

struct MessageHeader;
class CMessageRev;
class CDialogManual;
class CGoDiagram;
struct MoveRecord;

// Komi from g_nHandicap (7.5 without, 0 with a handicap) and the handicap stones on the game's
// position. The 6- and 7-stone sets use the side points (9,3) and (15,9), as the peers do.
void PlaceHandicapStonesOnPosition();

class CBaseBoard : public CWnd, public IGameBoard {
 public:
  CBaseBoard();
  ~CBaseBoard() override;

  // ---- virtual operations, in slot order ----
  virtual void ReservedA() {}
  // Saving or loading the position through its archive form, which is empty, on a "*.gor" file
  // chosen in a file dialog; nothing calls it.
  virtual void SaveOrLoad(bool save);
  // The piece on the point has the local player's colour.
  virtual BOOL IsOwnPiece(CBasePoint point);
  virtual BOOL ReservedB(int, int, int) { return FALSE; }
  virtual void ReservedC(int) {}
  // The whole pipeline, background to overlay; the study board draws with it.
  virtual void Draw(CDC* pDC);
  virtual void DrawGrid(CDC*) {}
  virtual void DrawBackground(CDC* pDC);
  virtual void DrawPieces(CDC* pDC);
  virtual void DrawOverlay(CDC*) {}
  virtual void DrawMarks(CDC* pDC);
  virtual void DrawTerritory(CDC*) {}
  virtual void DrawCoordinates(CDC*) {}
  virtual SHORT GetStartOrder();
  // Rule check, the position's ApplyMove and the resignation of a winning move. No caller.
  virtual void ApplyMove(SHORT round, SHORT seat, CBasePoint from, CBasePoint to);
  // The list has one id per seat and every id is known to the player table. No caller.
  virtual BOOL AreAllPlayersPresent(const std::vector<DWORD>& ids);
  bool IsValidPoint(CBasePoint point) override;
  // May the local side play on the point (the hover test and the click).
  virtual BOOL CanPlayAt(CBasePoint point);
  virtual CPoint PointToPixel(CBasePoint point);
  virtual CBasePoint PixelToPoint(int x, int y);
  // Hook for games that turn the board towards the viewer; the identity here.
  virtual CBasePoint TransformPoint(CBasePoint point, SHORT startOrder, SHORT viewerOrder);
  // Clears the per-game interaction state; leaves the position, the selected point and busy alone.
  virtual void Reset();
  // False for an invalid point; else whether the position holds a piece there (copied into out).
  bool HasPieceAt(CBasePoint point, CBasePiece* out = nullptr) override;
  virtual CBasePiece* GetPieceAt(CBasePoint point);
  // One received game message; the header is in host order, the body as it came (network order).
  virtual void HandleGameMessage(const MessageHeader* header, const BYTE* body);
  virtual void AddValidPoint(CBasePoint point);
  virtual void SetValidPoints(const std::list<PointCode>& codes);

  // The Go grid with its star points, and its coordinates (both boards of Go draw them).
  void DrawGoGrid(CDC* pDC);
  void DrawGoCoordinates(CDC* pDC);
  // A square in the owner's colour on every owned point that is empty or holds a dead stone.
  void DrawOwnerMarks(CDC* pDC, const CGoDiagram& diagram);
  // A star point: four L-shaped corners around the pixel.
  void DrawStarMark(CDC* pDC, int x, int y);
  // A 1-pixel grid line between two points' pixels, less the pixel offset.
  void DrawGridLine(CDC* pDC, CBasePoint from, CBasePoint to);

  // ---- geometry ----
  void SetBoardSize(int cx, int cy) { m_nBoardWidth = cx, m_nBoardHeight = cy; }
  CSize GetBoardSize() const { return CSize(m_nBoardWidth, m_nBoardHeight); }
  void SetCellSize(int x, int y) { m_nCellX = x, m_nCellY = y; }
  void SetGridOrigin(int x, int y) { m_nOriginX = x, m_nOriginY = y; }
  void SetPixelOffset(int a, int b) { m_nOffsetA = a, m_nOffsetB = b; }
  void SetRowShift(SHORT n) { m_nRowShift = n; }
  void SetColumnShift(SHORT n) { m_nColumnShift = n; }

  // ---- flags ----
  void SetAwaitingTarget(bool on) { m_bAwaitingTarget = on; }
  bool IsAwaitingTarget() const { return m_bAwaitingTarget; }
  void SetPointPlayable(bool on) { m_bHoverPlayable = on; }
  bool IsPointPlayable() const { return m_bHoverPlayable; }
  void SetBusy(bool on) { m_bBusy = on; }
  bool IsBusy() const { return m_bBusy; }
  // While a piece is held the cursor shows no image.
  void SetPiecePicked(bool on);
  bool IsPiecePicked() const { return m_bPiecePicked; }

  // Takes back whole rounds in the position (the two middle values are passed through), repaints.
  void UndoRounds(int steps, int undoCount, int seat);
  // Opens the record-study window. The button board calls it for the study button.
  // Opens the study window, or shows the one already open.
  void ShowManualDialog();
  // The study window closes.
  void OnManualDialogGone(CDialogManual* dialog);
  CDialogManual* GetManualDialog() const { return m_pManualDialog; }
  // Komi and the handicap stones of g_nHandicap, then a repaint.
  void PlaceHandicapStones();
  void SetHintText(const CString&, BOOL) {}
  // Applies a received move record to the position.
  void ApplyMoveMessage(const MoveRecord& record);

  // The codes of the points that the position's last undo or step changed. The position writes
  // this list; it is the board's own and not the drawn selection marks.
  std::vector<PointCode>& GetChangedPoints() override { return m_ChangedPoints; }

  // Read access for the main view and the tests.
  const std::list<PointCode>& GetSelectionMarks() const { return m_SelectionMarks; }
  const std::list<PointCode>& GetLastMoveMarks() const { return m_LastMoveMarks; }
  SHORT GetMoveCounter() const { return m_nMoveCounter; }
  CBasePoint GetSelectedPoint() const { return m_ptSelected; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT, CPoint) override {}
  // A quick second click arrives as a double-click; it is a click like any other.
  void OnLButtonDblClk(UINT flags, CPoint point) override { OnLButtonDown(flags, point); }
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnGameMessage(CMessageRev* envelope);

  // The point under a pixel, turned towards the viewer outside local mode.
  CBasePoint ViewPoint(CBasePoint point);
  // Colour of the local side: my order, or in local mode the order of the seat to move.
  SHORT PlayingOrder();
  // Whether the local player may play now: a game runs, it is his turn (or the table is local),
  // he is seated, and the board is neither waiting for a move nor recovering.
  bool MayPlayNow();
  // Forgets the hovered point, its cross and its playable flag: the position under the cursor has
  // changed without the mouse moving (an undo, a recovery).
  void ClearHoverState();
  // The last-move marks name the newest move the position still holds, or nothing.
  void MarkNewestMove();
  // Full repaint, background erased.
  void Repaint();
  // Sends the move made from the selected point to the hover point; the click's last steps.
  void SendMoveFromSelection();

  // Parts of the message handling.
  void HandleMove(const BYTE* body, DWORD length);
  void HandleResumeRequest(const BYTE* body, DWORD length);
  void HandleResumeAnswer(const BYTE* body, DWORD length);
  void HandleRecoverPlay(const BYTE* body, DWORD length);
  void HandleRecoverMoves(const BYTE* body, DWORD length);
  void DispatchGameMessage(const MessageHeader* header, const BYTE* body);

  std::list<PointCode> m_SelectionMarks;  // red crosses (the hovered point)
  int m_nBoardWidth = 0;
  int m_nBoardHeight = 0;
  int m_nCellX = 0;
  int m_nCellY = 0;
  SHORT m_nRowShift = 0;     // pixel x added per row
  SHORT m_nColumnShift = 0;  // pixel y added per column
  int m_nOriginX = 0;        // pixel position of point (0, 0)
  int m_nOriginY = 0;
  int m_nOffsetA = 0;  // added to y by PointToPixel
  int m_nOffsetB = 0;  // added to x by PointToPixel
  CBasePoint m_ptHover;
  CBasePoint m_ptSelected;
  std::list<PointCode> m_LastMoveMarks;  // from and to of the last move received
  std::list<PointCode> m_ValidPoints;    // what the base IsValidPoint accepts
  bool m_bAwaitingTarget = false;
  bool m_bHoverPlayable = false;
  HCURSOR m_hArrow = nullptr;
  HCURSOR m_hCross = nullptr;
  CFont m_font;
  SHORT m_nMoveCounter = 0;  // TYPE_MOVE messages handled since the last Reset
  bool m_bPiecePicked = false;
  bool m_bBusy = false;
  CDialogManual* m_pManualDialog = nullptr;
  std::vector<PointCode> m_ChangedPoints;
};
