// The document and the view of the single-document template (its frame is the main frame,
// CMainFrame). The document holds nothing and the view draws nothing: the frame places the real
// main view itself.
#pragma once

#include "platform/mfc/Document.h"

class CMirevoDoc : public CDocument {
 public:
  BOOL OnNewDocument() override { return CDocument::OnNewDocument(); }
};

class CBaseRepeatView : public CView {
 protected:
  void OnDraw(CDC*) override {}
};
