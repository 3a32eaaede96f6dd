// Three windows of the dialog family that the program keeps but does not open:
// - CDialogScore: a translucent list of the seated players' scores, with a small close button and
//   a "关闭" button; a press elsewhere drags it.
// - CDialogSynchronous: "please wait for the other side", with an animated picture; a press drags
//   it and the release ends it.
// - CTimerDialog: a one-line notice that closes when its timer fires, optionally with OK and Cancel.
#pragma once

#include <memory>

#include "dialogs/CountdownDialog.h"
#include "looks/BitmapViewer.h"
#include "platform/mfc/Controls.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/mfc/ListCtrl.h"

class CPlayerManager;

constexpr int IDC_SCORELIST = 1012;

class CDialogScore : public CCountdownDialog {
 public:
  explicit CDialogScore(CWnd* parent = nullptr);
  BOOL SendReply(int) override { return TRUE; }
  // Refills the list from the player table (one row per seated player, in seat order).
  void FillList(const CPlayerManager* players);
  CListCtrl& List() { return m_List; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;
  SIZE WindowSize() const override { return SIZE{290, 150}; }
  CString WindowText() const override { return "积分"; }
  void CreateButtons() override;
  bool IsButtonId(UINT id) const override { return id == IDC_DLGBTN_CANCEL || id == IDC_DLGBTN_CLOSE; }

  CListCtrl m_List;
};

class CDialogSynchronous : public CDialog {
 public:
  explicit CDialogSynchronous(CWnd* parent = nullptr);
  const CBitmapViewer& Picture() const { return m_Picture; }

 protected:
  BOOL OnInitDialog() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

 private:
  CBitmapViewer m_Picture;
  CPoint m_ptAnchor;
  BYTE m_bDragging = 0;
  HBITMAP m_hbmFrame = nullptr;
};

class CTimerDialog : public CDialog {
 public:
  explicit CTimerDialog(CWnd* parent = nullptr);
  // The text and the timer's interval (milliseconds) of the next dialog made.
  static void SetText(const CString& text);
  static void SetInterval(UINT ms);
  void SetAutoClose(BYTE autoClose) { m_bAutoClose = autoClose; }
  // Where it opens: centred over this window, or on the screen when none.
  void SetCenterOver(CWnd* wnd) { m_pCenterOver = wnd; }

  BYTE m_bResult = 0;  // 1 OK, 0 Cancel (or the timer)

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

 private:
  CFont m_Font;
  CBrush m_Background;
  BYTE m_bAutoClose = 1;
  CWnd* m_pCenterOver = nullptr;
};
