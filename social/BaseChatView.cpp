#include "social/BaseChatView.h"

int CBaseChatView::OnCreate(LPCREATESTRUCT cs) {
  if (CEmptyPane::OnCreate(cs) == -1) return -1;
  m_ChatImp.Create(this, this);
  m_ChatImp.Initialize();
  return 0;
}

void CBaseChatView::OnSize(UINT type, int cx, int cy) {
  CEmptyPane::OnSize(type, cx, cy);
  m_ChatImp.MoveTo(0, 0, cx, cy);
}
