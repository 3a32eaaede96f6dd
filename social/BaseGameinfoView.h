// The person-list pane of the game window (child IDC_INFOPANE of the main view): it hosts the
// lobby's person-list control and receives every game message. Until the control is hosted it
// shows an empty page.
#pragma once

#include "social/PaneFrame.h"

class CBaseGameinfoView : public CEmptyPane {
 public:
  CBaseGameinfoView() = default;
  ~CBaseGameinfoView() override = default;
};
