// What the two panes' room elements share: the site window that holds one of the lobby's controls,
// made by class under the pane, and placed by MoveTo.
#pragma once

#include "looks/VRoomImp.h"
#include "platform/com/Unknown.h"

class CLobbyControlImp : public CVRoomImp {
 public:
  ~CLobbyControlImp() override;
  void MoveTo(int x, int y, int cx, int cy) override;
  CWnd& GetControlSite() { return m_ControlSite; }

 protected:
  // Makes the control in the site (once) and asks it for the interface; false when either fails.
  bool MakeControl(REFCLSID clsid, UINT id, CWnd* parent, REFIID iid, void** itf);
  // Keeps the parent and owner, makes the control; a failure shows the text given.
  BOOL CreateHosted(CWnd* parent, CWnd* owner, const char* failure);
  virtual bool CreateControl(CWnd* parent) = 0;

  CWnd m_ControlSite;
  CWnd* m_pParent = nullptr;
  CWnd* m_pOwner = nullptr;
};
