// CDialog: a window made from a dialog template (platform/controls/DialogTemplate.h, registered by
// id), modal or modeless, with dialog data exchange.
//
// Modal: DoModal creates the dialog with the parent's top-level window (else the main window) as
// owner, disables the owner, runs a modal loop on the one queue (posted messages, timers and socket
// events keep arriving) until EndDialog, and returns its result; the window is destroyed before
// DoModal returns. The object may be deleted while the loop runs (its opener went): DoModal then
// touches nothing of it and returns -1.
// Modeless: Create makes the window; it shows when the template has WS_VISIBLE or ShowWindow is
// called; EndDialog only hides it. A modeless dialog that owns itself deletes itself in PostNcDestroy.
//
// OnInitDialog runs inside the creation (the base transfers the members into the controls);
// Enter gives OnOK (UpdateData(TRUE), then EndDialog(IDOK)), Esc and the close request OnCancel
// (EndDialog(IDCANCEL)).
//
// Data exchange: DoDataExchange binds members to controls with the DDX_ functions and checks them
// with the DDV_ functions. UpdateData(TRUE) reads the controls into the members, in the order of
// the DDX calls; the first failed conversion or range check shows the platform's message, puts the
// focus on that control and stops the exchange there: the members before it and the one that failed
// hold what was read, the ones after it keep their values; UpdateData returns FALSE.
#pragma once

#include "platform/base/CString.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/mfc/Wnd.h"

class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}
  // The control with this id, remembered as the one a failure points at.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Puts the focus back on the last prepared control and ends the exchange.
  [[noreturn]] void Fail();

  CWnd* m_pDlgWnd;
  BOOL m_bSaveAndValidate;
  HWND m_hWndLastControl = nullptr;
  BOOL m_bEditLastControl = FALSE;
};

void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, short& value);
void DDX_Text(CDataExchange* dx, int id, float& value);
void DDX_Text(CDataExchange* dx, int id, double& value);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDX_Check(CDataExchange* dx, int id, int& value);
// The index of the checked button of the radio group that starts at id, -1 for none.
void DDX_Radio(CDataExchange* dx, int id, int& value);
void DDX_CBIndex(CDataExchange* dx, int id, int& index);
void DDX_CBString(CDataExchange* dx, int id, CString& value);
// Binds the control object to the dialog item (once).
void DDX_Control(CDataExchange* dx, int id, CWnd& control);

// Range checks, active when reading the controls; they follow the DDX_ call of the same field.
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT min, UINT max);
void DDV_MinMaxShort(CDataExchange* dx, short value, short min, short max);
void DDV_MinMaxFloat(CDataExchange* dx, float const& value, float min, float max);
void DDV_MinMaxDouble(CDataExchange* dx, double const& value, double min, double max);
void DDV_MaxChars(CDataExchange* dx, CString const& value, int count);

class CDialog : public CWnd {
 public:
  CDialog() = default;
  explicit CDialog(UINT templateId, CWnd* parent = nullptr) : m_nIDHelp(templateId), m_pParentWnd(parent) {}
  ~CDialog() override = default;

  // Modeless creation from a template; FALSE when the template is unknown or the window fails.
  virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
  virtual INT_PTR DoModal();
  void EndDialog(int result);

  virtual BOOL OnInitDialog();
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  void NextDlgCtrl() const;
  void PrevDlgCtrl() const;
  void GotoDlgCtrl(CWnd* control);
  void SetDefID(UINT id) { SendMessage(DM_SETDEFID, id, 0); }
  void MapDialogRect(LPRECT rc) const;
  BOOL IsModal() const { return m_bModal; }
  UINT GetTemplateId() const { return m_nIDHelp; }

 protected:
  virtual void DoDataExchange(CDataExchange*) {}
  virtual void OnOK();
  virtual void OnCancel();
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  UINT m_nIDHelp = 0;  // the template id
  CWnd* m_pParentWnd = nullptr;

 private:
  BOOL CreateFromTemplate(UINT templateId, HWND owner, bool modal);
  bool m_bModal = false;
  bool m_bEnded = false;
  int m_nEndResult = IDCANCEL;
};
