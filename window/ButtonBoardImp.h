// The room element of the command button board. Until the button board is built, the adapter
// hosts an empty board window (control IDC_BUTTONBOARD) that shows its part of the skin
// background and releases the game messages it receives.
#pragma once

#include "looks/VRoomImp.h"

constexpr UINT IDC_BUTTONBOARD = 201;

class CButtonBoardImp : public CVRoomImp {
 public:
  CButtonBoardImp() = default;
  ~CButtonBoardImp() override;

  void Initialize() override {}
  void Refresh() override {}
  // Makes the board window as a child of the parent.
  BOOL Create(CWnd* parent, CWnd* owner) override;
  void MoveTo(int x, int y, int cx, int cy) override;
  virtual HWND GetWindowHandle() { return m_Board.GetSafeHwnd(); }

 private:
  class CEmptyBoard : public CWnd {
   protected:
    void OnPaint() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  };

  [[maybe_unused]] CWnd* m_pParent = nullptr;
  [[maybe_unused]] CWnd* m_pOwner = nullptr;
  CEmptyBoard m_Board;
};
