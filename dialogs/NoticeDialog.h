// CDialogTest: a one-line notice on a blue background that closes itself after seven seconds or at
// a click. The opener creates it on the heap, sets the text, creates the window without a parent and
// shows it; it frees itself.
#pragma once

#include "platform/mfc/Dialog.h"
#include "platform/mfc/GdiObjects.h"

class CDialogTest : public CDialog {
 public:
  static constexpr UINT IDD = 5;

  CDialogTest();
  void SetPrompt(const CString& prompt) { m_strText = prompt; }
  using CDialog::Create;

  CString m_strText;
  int m_nTicks = 0;

 protected:
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  void PostNcDestroy() override { delete this; }

 private:
  void Close();
  CBrush m_SolidBrush;
};
