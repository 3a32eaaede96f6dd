// The room element of the command button board: it makes the board window (control
// IDC_BUTTONBOARD) under the main view and places it at the skin's size.
#pragma once

#include "looks/VRoomImp.h"
#include "window/ButtonBoard.h"

constexpr UINT IDC_BUTTONBOARD = 201;

class CButtonBoardImp : public CVRoomImp {
 public:
  CButtonBoardImp() = default;
  ~CButtonBoardImp() override;

  void Initialize() override {}
  void Refresh() override {}
  // Makes the board window as a child of the parent and creates its buttons.
  BOOL Create(CWnd* parent, CWnd* owner) override;
  // Moves the board to (x, y) at the size of its button grid; cx and cy are not used.
  void MoveTo(int x, int y, int cx, int cy) override;
  virtual HWND GetWindowHandle() { return m_Board.GetSafeHwnd(); }
  CButtonBoard& GetButtonBoard() { return m_Board; }

 private:
  [[maybe_unused]] CWnd* m_pParent = nullptr;
  [[maybe_unused]] CWnd* m_pOwner = nullptr;
  CButtonBoard m_Board;
};
