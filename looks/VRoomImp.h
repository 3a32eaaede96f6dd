// The room elements: small adapter windows through which the main view makes, places and reaches
// its children (the board, the button board, the chat pane and the person list pane).
#pragma once

#include "platform/mfc/Wnd.h"

class CVRoomImp : public CWnd {
 public:
  ~CVRoomImp() override = default;

  virtual void Initialize() = 0;
  virtual void Refresh() = 0;
  // Makes the hosted element's window under the parent; the owner is kept only.
  virtual BOOL Create(CWnd* parent, CWnd* owner) = 0;
  // The rectangle offered to the element, in the parent's client coordinates.
  virtual void MoveTo(int x, int y, int cx, int cy) = 0;

  using CWnd::Create;  // the adapter's own window
};
