#include "window/ButtonBoardImp.h"

#include "looks/DrawRoutines.h"
#include "looks/SkinManager.h"
#include "net/MessageRev.h"

CButtonBoardImp::~CButtonBoardImp() {
  if (m_Board.GetSafeHwnd()) m_Board.DestroyWindow();
}

BOOL CButtonBoardImp::Create(CWnd* parent, CWnd* owner) {
  m_pParent = parent;
  m_pOwner = owner;
  return m_Board.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, IDC_BUTTONBOARD);
}

void CButtonBoardImp::MoveTo(int x, int y, int cx, int cy) {
  if (m_Board.GetSafeHwnd()) ::SetWindowPos(m_Board.GetSafeHwnd(), nullptr, x, y, cx, cy, SWP_NOZORDER);
}

void CButtonBoardImp::CEmptyBoard::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
  const CSkinManager* skin = GetSkinManager();
  RECT client;
  ::GetClientRect(GetSafeHwnd(), &client);
  if (skin->m_hbmFrameBack) {
    // The board copies its own part of the view's background.
    const RECT& place = skin->m_rcButtonBoardRect;
    DrawBitmapToRect(dc, client, skin->m_hbmFrameBack, place, nullptr);
  }
  ::EndPaint(GetSafeHwnd(), &ps);
}

LRESULT CButtonBoardImp::CEmptyBoard::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GAMEMESSAGE) {
    if (auto* envelope = reinterpret_cast<CMessageRev*>(wParam)) envelope->Release();
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;
  return CWnd::WindowProc(message, wParam, lParam);
}
