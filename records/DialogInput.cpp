/*
 * Registers the template of a one-field name dialog and moves the text between the edit and
 * m_strName. The caller sets m_strName before DoModal and reads it afterwards; Cancel leaves it as
 * it was.
 */
#include "records/DialogInput.h"

#include "platform/controls/Controls.h"
#include "platform/controls/DialogTemplate.h"

namespace {
controls::DialogTemplate Template() {
  controls::DialogTemplate t;
  t.id = IDD_DIALOG_INPUT;
  t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  // In dialog units the edit covers 0 to 88 and the OK button 89 to 111, so the two span the whole
  // width. The label starts at y 15, just where the height ends.
  t.cx = 111;
  t.cy = 15;
  t.caption = "请输入续盘名称";
  t.face = "新宋体";
  t.pointSize = 9;
  t.items = {
      {controls::kEditClass, "", IDC_INPUT_NAME, 0, 2, 88, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
      {controls::kButtonClass, "确定", IDOK, 89, 0, 22, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
      // It lies below the visible client area.
      {controls::kStaticClass, "封盘名：", -1, 1, 15, 32, 11, SS_LEFT},
  };
  return t;
}

void RegisterTemplateOnce() {
  static const bool registered = (controls::RegisterDialogTemplate(Template()), true);
  (void)registered;
}
}  // namespace

CDialogInput::CDialogInput(CWnd* parent) : CDialog(IDD_DIALOG_INPUT, parent) { RegisterTemplateOnce(); }

void CDialogInput::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_INPUT_NAME, m_strName);
}
