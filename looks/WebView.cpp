/*
 * Draws a stored address centred on a filled, framed box. Navigate and OnSize only invalidate;
 * OnPaint does all the drawing from m_strUrl.
 */
#include "looks/WebView.h"

#include "platform/mfc/Dc.h"

void CWebView::Navigate(LPCTSTR url) {
  m_strUrl = url ? url : "";
  // Before the window exists the address is just stored, and a later paint shows it.
  if (m_hWnd) Invalidate();
}

void CWebView::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  Invalidate();
}

// OnPaint fills the whole client area, so erasing first would only add flicker.
BOOL CWebView::OnEraseBkgnd(CDC*) { return TRUE; }

void CWebView::OnPaint() {
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  HBRUSH back = CreateSolidBrush(RGB(246, 240, 226));
  ::FillRect(dc.GetSafeHdc(), &client, back);
  DeleteObject(back);
  HBRUSH edge = CreateSolidBrush(RGB(168, 136, 100));
  ::FrameRect(dc.GetSafeHdc(), &client, edge);
  DeleteObject(edge);
  HFONT font = CreateFont(12, 6, 0, 0, FW_MEDIUM, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(RGB(120, 96, 70));
  CRect text = client;
  text.DeflateRect(6, 0);
  ::DrawText(dc.GetSafeHdc(), m_strUrl, m_strUrl.GetLength(), &text,
             DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_PATH_ELLIPSIS | DT_NOPREFIX);
  ::SelectObject(dc.GetSafeHdc(), old);
  // Deleted only after the old font is selected back.
  DeleteObject(font);
}
