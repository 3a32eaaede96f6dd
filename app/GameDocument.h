// The document, the frame and the view of the single-document template. The document holds
// nothing and the view draws nothing: the frame places the real main view itself.
#pragma once

#include "platform/mfc/Document.h"
#include "platform/mfc/FrameWnd.h"

class CMirevoDoc : public CDocument {
 public:
  BOOL OnNewDocument() override { return CDocument::OnNewDocument(); }
};

class CBaseRepeatView : public CView {
 protected:
  void OnDraw(CDC*) override {}
};

// The game window's frame until the server link's CMainFrame takes this place in the document
// template (app/MirevoApp.cpp, CGameFrame). Like the main frame it is topmost when the setting
// showontop is on; ConnectServer is the frame's link to the game server and does nothing here.
class CAppFrame : public CFrameWnd {
 public:
  void ConnectServer() {}

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};
