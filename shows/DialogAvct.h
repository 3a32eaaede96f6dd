// A picture popup over a rectangle of the screen: it shows a picture (an animated GIF plays) while
// the mouse stays over it, and closes as soon as the mouse leaves or its capture is lost.
#pragma once

#include <memory>

#include "platform/base/CString.h"
#include "platform/mfc/Dialog.h"
#include "shows/PictureEx.h"

constexpr UINT IDD_AVCT = 241;

class CDialogAvct : public CDialog {
 public:
  // With no picture given, the dialog makes its own and loads the file into it.
  CDialogAvct(CPictureEx* picture, const RECT& screen, const char* fileName, CWnd* parent = nullptr);
  ~CDialogAvct() override;
  // Shows the dialog modeless over its rectangle, repaints it and takes the mouse.
  BOOL ShowAt(CWnd* parent);
  CPictureEx* Picture() const { return m_pPicture; }

 protected:
  BOOL OnInitDialog() override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnCaptureChanged(CWnd* wnd) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  void Close(int result);

  CPictureEx* m_pPicture;
  std::unique_ptr<CPictureEx> m_pOwnPicture;
  RECT m_rcScreen;
  CString m_strFile;
  bool m_bClosing = false;
};
