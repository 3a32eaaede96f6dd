/*
 * Owns the button board window: Create makes it with no size and then adds its buttons, MoveTo
 * gives it the size of the skin's grid, and the destructor destroys it.
 */
#include "window/ButtonBoardImp.h"

CButtonBoardImp::~CButtonBoardImp() {
  if (m_Board.GetSafeHwnd()) m_Board.DestroyWindow();
}

BOOL CButtonBoardImp::Create(CWnd* parent, CWnd* owner) {
  m_pParent = parent;
  m_pOwner = owner;
  if (!m_Board.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, IDC_BUTTONBOARD)) {
    return FALSE;
  }
  return m_Board.Init();
}

void CButtonBoardImp::MoveTo(int x, int y, int, int) {
  if (!m_Board.GetSafeHwnd()) return;
  const CSize size = m_Board.ComputeSize();
  ::SetWindowPos(m_Board.GetSafeHwnd(), nullptr, x, y, size.cx, size.cy, SWP_NOZORDER);
}
