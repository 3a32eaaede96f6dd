/*
 * Sets up the 20-second notice and centres its single close button, 58 by 30, 15 pixels above the
 * client area's bottom.
 */
#include "dialogs/DialogInformation.h"

#include "res/ResourceIds.h"

CDialogInformation::CDialogInformation(CWnd* parent)
    : CCountdownDialog(IDD_DIALOG_INFORMATION, parent, 20, CountShown::InPrompt, "提 示") {}

void CDialogInformation::CreateButtons() {
  const CRect rc = ClientRect();
  const int x = (rc.Width() - 58) / 2, y = rc.Height() - 45;
  AddButton(IDC_DLGBTN_CLOSE, CRect(x, y, x + 58, y + 30), "关闭", "关闭窗口", RGB(200, 200, 200));
}
