// The game window's web pane. The platform has no browser: the view keeps the address it was sent
// to and draws it on a plain placeholder.
#pragma once

#include "platform/base/CString.h"
#include "platform/mfc/Wnd.h"

constexpr UINT IDC_WEBVIEW = 12234;

class CWebView : public CWnd {
 public:
  CWebView() = default;
  ~CWebView() override = default;

  // Goes to an address; the placeholder shows it.
  void Navigate(LPCTSTR url);
  CString GetLocationURL() const { return m_strUrl; }

 protected:
  // The window going leaves the object alone: the main view owns it as a member.
  void PostNcDestroy() override {}
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  void OnPaint() override;

 private:
  CString m_strUrl;
};
