/*
 * Creates a lobby control inside a site window and fetches the interface a derived element asks
 * for. CreateHosted drives this through the derived CreateControl, which calls MakeControl. The
 * site window goes last, after the derived destructors have run.
 */
#include "social/LobbyControlImp.h"

#include "platform/lobby/LobbyControls.h"
#include "platform/mfc/WinApp.h"

CLobbyControlImp::~CLobbyControlImp() {
  if (m_ControlSite.GetSafeHwnd()) m_ControlSite.DestroyWindow();
}

void CLobbyControlImp::MoveTo(int x, int y, int cx, int cy) {
  if (m_ControlSite.GetSafeHwnd()) m_ControlSite.SetWindowPos(nullptr, x, y, cx, cy, SWP_NOZORDER);
}

bool CLobbyControlImp::MakeControl(REFCLSID clsid, UINT id, CWnd* parent, REFIID iid, void** itf) {
  RegisterLobbyControls();
  // A site that already has its window is kept; a repeated call only queries the interface again.
  if (!m_ControlSite.GetSafeHwnd() &&
      !m_ControlSite.CreateControl(clsid, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id))
    return false;
  IUnknown* unknown = m_ControlSite.GetControlUnknown();
  return unknown && SUCCEEDED(unknown->QueryInterface(iid, itf));
}

BOOL CLobbyControlImp::CreateHosted(CWnd* parent, CWnd* owner, const char* failure) {
  m_pParent = parent;
  m_pOwner = owner;
  if (!CreateControl(parent)) {
    AfxMessageBox(failure);
    return FALSE;
  }
  return TRUE;
}
