/*
 * Builds the templates of three dialogs used for counting a game and registers them under their
 * ids. RegisterCountingTemplates describes the layouts and passes each through Make, which adds
 * the font settings they share. It has to run before one of these dialogs is opened by its id.
 */
#include "res/CountingTemplates.h"

#include "platform/controls/Controls.h"
#include "platform/controls/DialogTemplate.h"

namespace {

using controls::DialogItem;
using controls::DialogTemplate;
using controls::kButtonClass;
using controls::kEditClass;
using controls::kStaticClass;

DialogTemplate Make(int id, DWORD style, DWORD exStyle, short cx, short cy, const char* caption,
                    std::vector<DialogItem> items) {
  DialogTemplate t;
  t.id = id;
  // DS_SETFONT marks a template as carrying a font; without it the face and point size set below
  // would not apply.
  t.style = style | DS_SETFONT;
  t.exStyle = exStyle;
  t.cx = cx;
  t.cy = cy;
  t.caption = caption;
  // Dialog units are derived from the font, so a change of face or size here rescales all three
  // dialogs and their controls.
  t.face = "宋体";
  t.pointSize = 10;
  t.items = std::move(items);
  return t;
}

}  // namespace

// Positions and sizes are in dialog units. In the automatic count the two figure lines run from 7
// to 172 (7 + 165) in a width of 179, which leaves 7 on each side, and the countdown ends at the
// same 172 (160 + 12). IDC_COUNT_PROMPT occurs in two templates, which works because a control id
// has to be unique only within its own dialog. The fixed labels share the id -1, so they cannot be
// told apart by id.
void RegisterCountingTemplates() {
  // The result table: its one static shows the seconds left.
  controls::RegisterDialogTemplate(Make(IDD_DIALOG_RESULT, WS_POPUP | WS_BORDER, 0, 131, 78, "",
                                        {DialogItem(kStaticClass, "30", IDC_COUNT_PROMPT, 100, 60, 20, 10, SS_LEFT)}));
  // The automatic count: a captioned tool window.
  controls::RegisterDialogTemplate(
      Make(IDD_DIALOG_AUTOEYES, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_TOOLWINDOW, 179, 94, "点目",
           {DialogItem(kStaticClass, "", IDC_AUTO_BLACKLINE, 7, 7, 165, 12, SS_LEFT | SS_CENTERIMAGE, WS_EX_STATICEDGE),
            DialogItem(kStaticClass, "", IDC_AUTO_WHITELINE, 7, 22, 165, 12, SS_LEFT | SS_CENTERIMAGE, WS_EX_STATICEDGE),
            DialogItem(kStaticClass, "", IDC_COUNT_PROMPT, 7, 38, 165, 30, SS_LEFT),
            DialogItem(kStaticClass, "", IDC_COUNT_COUNTDOWN, 160, 78, 12, 10, SS_CENTER)}));
  // The manual count: the study board on the left, the figures and commands on the right.
  controls::RegisterDialogTemplate(Make(
      IDD_DIALOG_COUNTEYES, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 402, 246, "点目窗口",
      {DialogItem(kStaticClass, "贴子：", -1, 355, 12, 28, 10, SS_LEFT),
       DialogItem(kEditClass, "", IDC_COUNT_KOMI, 385, 10, 60, 12, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_STATICEDGE),
       DialogItem(kStaticClass, "黑方：", -1, 355, 30, 28, 10, SS_LEFT),
       DialogItem(kEditClass, "", IDC_COUNT_BLACK, 385, 28, 60, 12, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_STATICEDGE),
       DialogItem(kStaticClass, "白方：", -1, 355, 48, 28, 10, SS_LEFT),
       DialogItem(kEditClass, "", IDC_COUNT_WHITE, 385, 46, 60, 12, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_STATICEDGE),
       DialogItem(kButtonClass, "恢复为系统自动点目", IDC_COUNT_RESTOREAUTO, 355, 68, 90, 14, BS_PUSHBUTTON | WS_TABSTOP),
       DialogItem(kButtonClass, "恢复为初始结果", IDC_COUNT_RESTOREINITIAL, 355, 86, 90, 14, BS_PUSHBUTTON | WS_TABSTOP),
       DialogItem(kStaticClass,
                  "修改点目结果的方式:\n1.单击鼠标左键改变该点颜色\n2.双击鼠标右键改变该点以及与该点直接相邻的同色点的颜色",
                  -1, 355, 106, 94, 80, SS_LEFT),
       DialogItem(kButtonClass, "确定", IDOK, 355, 222, 44, 14, BS_DEFPUSHBUTTON | WS_TABSTOP),
       DialogItem(kButtonClass, "取消", IDCANCEL, 403, 222, 44, 14, BS_PUSHBUTTON | WS_TABSTOP)}));
}
