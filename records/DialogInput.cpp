#include "records/DialogInput.h"

#include "platform/controls/Controls.h"
#include "platform/controls/DialogTemplate.h"

namespace {
void RegisterTemplate() {
  static const bool registered = [] {
    controls::DialogTemplate t;
    t.id = IDD_DIALOG_INPUT;
    t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = 111;
    t.cy = 15;
    t.caption = "请输入续盘名称";
    t.face = "新宋体";
    t.pointSize = 9;
    t.items = {
        {controls::kEditClass, "", IDC_INPUT_NAME, 0, 2, 88, 12, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {controls::kButtonClass, "确定", IDOK, 89, 0, 22, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
        // Below the visible client area, as in the original template.
        {controls::kStaticClass, "封盘名：", -1, 1, 15, 32, 11, SS_LEFT},
    };
    controls::RegisterDialogTemplate(t);
    return true;
  }();
  (void)registered;
}
}  // namespace

CDialogInput::CDialogInput(CWnd* parent) : CDialog(IDD_DIALOG_INPUT, parent) { RegisterTemplate(); }

void CDialogInput::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_INPUT_NAME, m_strName);
}
