// The person-list pane of the game window (child IDC_INFOPANE of the main view): it hosts the
// lobby's person-list control and receives every game message. Until the control is hosted it
// shows an empty page.
#pragma once

#include "platform/mfc/Wnd.h"

class CBaseGameinfoView : public CWnd {
 public:
  CBaseGameinfoView() = default;
  ~CBaseGameinfoView() override = default;

 protected:
  int OnCreate(LPCREATESTRUCT cs) override;
  void OnPaint() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
