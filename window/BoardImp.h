// The room elements that host the live board and the study board: they make the board window,
// give it its geometry and place it. The live-board adapter also ends the game's process-wide
// objects when it goes.
#pragma once

#include "looks/VRoomImp.h"

class CBaseBoard;

constexpr UINT IDC_BOARDHOST = 101;
constexpr UINT IDC_BOARD = 102;
constexpr UINT IDC_STUDYBOARD = 104;

class CBaseBoardImp : public CVRoomImp {
 public:
  CBaseBoardImp() = default;
  // Deletes the positions, the boards, the player table, the looks, the send path, the clock and
  // the two factory registries, in this order.
  ~CBaseBoardImp() override;

  void Initialize() override {}
  void Refresh() override {}
  // Makes the hosted board's window as a child of the parent (control IDC_BOARD); 0 and nothing
  // made when there is no board for the game type.
  BOOL Create(CWnd* parent, CWnd* owner) override;
  void MoveTo(int, int, int, int) override {}
  // The hosted board's window; null when there is no board.
  virtual HWND GetWindowHandle();

  CBaseBoard* GetHostedBoard() const { return m_pBoard; }

 protected:
  CWnd* m_pParent = nullptr;
  CWnd* m_pOwner = nullptr;
  CBaseBoard* m_pBoard = nullptr;  // owned by the board registry
};

class CGoBoardImp : public CBaseBoardImp {
 public:
  // Sets the game up for Go and takes the board from the board registry.
  CGoBoardImp();
  ~CGoBoardImp() override = default;

  // Applies the skin's geometry and moves the board window to (x, y). The board keeps the size the
  // skin gives it, whatever the offered cx and cy.
  void MoveTo(int x, int y, int cx, int cy) override;

 private:
  void Setup();
};

// The study board's adapter centres its board in the offered rectangle. The study board itself
// (and the Go adapter that makes it) comes with the study window.
class CBaseBoardStudyImp : public CVRoomImp {
 public:
  CBaseBoardStudyImp() = default;
  ~CBaseBoardStudyImp() override = default;

  void Initialize() override {}
  void Refresh() override {}
  BOOL Create(CWnd* parent, CWnd* owner) override;
  void MoveTo(int x, int y, int cx, int cy) override;
  virtual HWND GetWindowHandle();

 protected:
  void SetStudyBoard(CBaseBoard* board) { m_pStudyBoard = board; }

  CWnd* m_pParent = nullptr;
  CWnd* m_pOwner = nullptr;
  CBaseBoard* m_pStudyBoard = nullptr;
};
