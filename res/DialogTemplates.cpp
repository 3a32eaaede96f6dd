// The dialog templates as data: sizes and places in dialog units of each template's font.
#include "res/DialogTemplates.h"

#include "platform/controls/Controls.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/controls/ListView.h"
#include "platform/controls/TreeView.h"
#include "res/ResourceIds.h"

namespace {

using controls::DialogItem;
using controls::DialogTemplate;
using controls::kButtonClass;
using controls::kComboBoxClass;
using controls::kEditClass;
using controls::kStaticClass;

// The skinned dialogs: a pop-up with a thin border and no caption, shown as a tool window.
constexpr DWORD kPopup = WS_POPUP | WS_BORDER | DS_SETFONT;

// The line starts at the dialog's origin, so cx and cy are the whole area it covers, with the text
// centred across it. With no text given, the control starts out blank.
DialogItem Prompt(short cx, short cy, const char* text = "") {
  return DialogItem(kStaticClass, text, IDC_PROMPT, 0, 0, cx, cy, SS_CENTER);
}
// Created hidden, so it can be looked up by IDC_COUNTDOWN without showing in the corner it shares
// with the prompt.
DialogItem HiddenCount() { return DialogItem(kStaticClass, "", IDC_COUNTDOWN, 0, 0, 10, 10, SS_CENTER, 0, true); }
// IDOK becomes the default push button, which answers Enter in a standard dialog; another id gets
// the plain style. A hidden button keeps its id and place, so it can still be found or shown
// later.
DialogItem PlatformButton(int id, const char* text, bool hidden, short x, short y) {
  return DialogItem(kButtonClass, text, id, x, y, 50, 14, (id == IDOK ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP,
                    0, hidden);
}
// Labels share the id -1 and so cannot be told apart by id. A label is 10 units high and a field
// 12, so in the time template a field sits one unit higher to line up: a label at 33 and a field
// at 32 both have their middle at 38.
DialogItem Label(const char* text, short x, short y, short cx, bool hidden = false) {
  return DialogItem(kStaticClass, text, -1, x, y, cx, 10, SS_LEFT, 0, hidden);
}
// ES_AUTOHSCROLL lets typed text run past the width of the box, which matters for narrow ones such
// as the undo count, 20 units wide.
DialogItem Field(int id, short x, short y, short cx, bool hidden = false) {
  return DialogItem(kEditClass, "", id, x, y, cx, 12, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_STATICEDGE, hidden);
}

// Takes the items by value and moves them in, so callers can pass a braced list or give up their
// own vector. Passing 0 as exStyle drops the tool window look.
DialogTemplate Skinned(int id, short cx, short cy, const char* face, std::vector<DialogItem> items,
                       DWORD exStyle = WS_EX_TOOLWINDOW) {
  DialogTemplate t;
  t.id = id;
  t.style = kPopup;
  t.exStyle = exStyle;
  t.cx = cx;
  t.cy = cy;
  t.face = face;
  t.pointSize = 10;
  t.items = std::move(items);
  return t;
}

// The two group boxes take y 22 to 58 and 60 to 104. The row for moves per period, at y 56 to 68,
// would cross the edge between them, but its label, field and unit are created hidden. Showing
// that row means rearranging the boxes first.
DialogTemplate TimeTemplate() {
  // The order of the items is also the order in which Tab visits them in a Windows dialog. In the
  // handicap list the entries from position 2 on match their position: 让2子 is at 2 and 让9子 at 9.
  // The combo box's height of 90 includes its dropped list.
  std::vector<DialogItem> items = {
      DialogItem(kButtonClass, "时间设定", -1, 8, 22, 146, 36, BS_GROUPBOX),
      Label("总用时：", 14, 33, 32),
      Field(IDC_TOTALMINUTES, 48, 32, 30),
      Label("分", 80, 33, 10),
      Field(IDC_TOTALSECONDS, 92, 32, 30),
      Label("秒", 124, 33, 10),
      Label("倒计时：", 14, 45, 32),
      Field(IDC_PERIODMINUTES, 48, 44, 30),
      Label("分", 80, 45, 10),
      Field(IDC_PERIODSECONDS, 92, 44, 30),
      Label("秒", 124, 45, 10),
      Label("限时内至少走：", 14, 57, 56, true),
      Field(IDC_PERIODCOUNT, 72, 56, 30, true),
      Label("步", 104, 57, 10, true),
      DialogItem(kButtonClass, "", -1, 8, 60, 146, 44, BS_GROUPBOX),
      Label("白方让子：", 14, 71, 40),
      DialogItem(kComboBoxClass, "", IDC_HANDICAP, 56, 69, 40, 90, CBS_DROPDOWNLIST | WS_TABSTOP, 0, false,
                 {"分先", "让先", "让2子", "让3子", "让4子", "让5子", "让6子", "让7子", "让8子", "让9子"}),
      DialogItem(kButtonClass, "不允许悔棋", IDC_NOUNDO, 100, 71, 53, 10, BS_AUTOCHECKBOX | WS_TABSTOP),
      Label("黑方贴目：", 14, 87, 40),
      Field(IDC_KOMI, 56, 86, 30),
      Label("悔棋次数：", 92, 87, 40),
      Field(IDC_UNDOCOUNT, 130, 86, 20),
      DialogItem(kStaticClass, "", IDC_COUNTLINE, 140, 120, 14, 10, SS_CENTER),
      PlatformButton(IDOK, "确定(&Y)", true, 30, 118),
      PlatformButton(IDCANCEL, "放弃(&N)", true, 90, 118),
  };
  return Skinned(IDD_DIALOG_CONSULETIME, 162, 139, "宋体", std::move(items));
}

// Does not go through Skinned because its style differs: a dialog frame in place of the thin
// border, and DS_CENTER for its position. The one line covers the whole 157 x 17 area, and
// SS_CENTERIMAGE centres it vertically as well.
DialogTemplate TestTemplate() {
  DialogTemplate t;
  t.id = IDD_DIALOG_TEST;
  t.style = WS_POPUP | WS_DLGFRAME | DS_SETFONT | DS_CENTER;
  t.exStyle = WS_EX_TOOLWINDOW;
  t.cx = 157;
  t.cy = 17;
  t.face = "宋体";
  t.pointSize = 10;
  t.items = {DialogItem(kStaticClass, "请按“开始”按钮开始新一局游戏", IDC_PROMPT, 0, 0, 157, 17,
                        SS_CENTER | SS_CENTERIMAGE)};
  return t;
}

DialogTemplate AboutTemplate() {
  DialogTemplate t;
  t.id = IDD_ABOUTBOX;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  t.cx = 180;
  t.cy = 62;
  t.caption = "关于 翠岫围棋";
  t.face = "宋体";
  t.pointSize = 9;
  // SS_NOPREFIX shows an ampersand as it is instead of underlining the next letter. The button is
  // centred by hand: (180 - 50) / 2 gives x 65.
  t.items = {
      DialogItem(kStaticClass, "翠岫围棋 1.5 版", -1, 12, 10, 156, 10, SS_LEFT | SS_NOPREFIX),
      DialogItem(kStaticClass, "翠岫游戏世界的围棋对弈窗口", -1, 12, 24, 156, 10, SS_LEFT | SS_NOPREFIX),
      DialogItem(kButtonClass, "确定", IDOK, 65, 42, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
  };
  return t;
}

// The options dialog: plain controls in groups, with the time limits shown read-only.
DialogTemplate SetTemplate() {
  DialogTemplate t;
  t.id = IDD_DIALOG_SET;
  t.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 214;
  t.cy = 196;
  t.caption = "选项";
  t.face = "宋体";
  t.pointSize = 10;
  // A disabled edit cannot take the focus, and these boxes also lack WS_TABSTOP, so Tab passes
  // over them; the program can still set their text.
  const DWORD readOnly = ES_AUTOHSCROLL | WS_DISABLED;
  // WS_GROUP on 自动保存 starts the radio group, and the next WS_GROUP, on the folder button, ends it.
  // Within that span choosing one radio button clears the others, so a control inserted there with
  // WS_GROUP would split the choice. 确定 and 取消 leave equal margins: 49 on the left, and 214 - (115
  // + 50) = 49 on the right.
  t.items = {
      DialogItem(kButtonClass, "声效设置", -1, 7, 4, 98, 28, BS_GROUPBOX),
      DialogItem(kButtonClass, "声音效果", IDC_SETSOUND, 15, 16, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP),
      DialogItem(kButtonClass, "界面设置", -1, 109, 4, 98, 28, BS_GROUPBOX),
      DialogItem(kButtonClass, "棋盘总在最上面", IDC_SETONTOP, 115, 16, 88, 10,
                 BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP),
      Label("棋盘背景：", 9, 40, 44),
      DialogItem(kComboBoxClass, "", IDC_TABLEBACK, 55, 38, 80, 60, CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP, 0,
                 false, {"淡木纹"}),
      DialogItem(kButtonClass, "棋谱保存:", -1, 7, 56, 200, 58, BS_GROUPBOX),
      DialogItem(kButtonClass, "自动保存", IDC_SAVEAUTO, 15, 68, 56, 10,
                 BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP),
      DialogItem(kButtonClass, "提示保存", IDC_SAVEASK, 77, 68, 56, 10, BS_AUTORADIOBUTTON),
      DialogItem(kButtonClass, "不保存", IDC_SAVENONE, 139, 68, 56, 10, BS_AUTORADIOBUTTON),
      DialogItem(kStaticClass, "单击\"保存到文件夹\"更改或查看棋谱保存的位置", -1, 15, 82, 186, 10,
                 SS_LEFT | SS_NOPREFIX),
      DialogItem(kButtonClass, "保存到文件夹", IDC_SAVEFOLDER, 15, 95, 70, 14,
                 BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP),
      DialogItem(kButtonClass, "时间约定", -1, 7, 118, 200, 52, BS_GROUPBOX),
      Label("本局各方总用时：", 15, 131, 66),
      DialogItem(kEditClass, "", IDC_TOTALMINUTES, 83, 129, 26, 12, readOnly, WS_EX_STATICEDGE),
      Label("分", 111, 131, 10),
      DialogItem(kEditClass, "", IDC_TOTALSECONDS, 123, 129, 26, 12, readOnly, WS_EX_STATICEDGE),
      Label("秒", 151, 131, 10),
      Label("用时超出后限时：", 15, 149, 66),
      DialogItem(kEditClass, "", IDC_PERIODMINUTES, 83, 147, 26, 12, readOnly, WS_EX_STATICEDGE),
      Label("分", 111, 149, 10),
      DialogItem(kEditClass, "", IDC_PERIODSECONDS, 123, 147, 26, 12, readOnly, WS_EX_STATICEDGE),
      Label("秒", 151, 149, 10),
      DialogItem(kStaticClass, "限时内至少走：", IDC_PERIODCOUNTLABEL, 15, 162, 60, 10, SS_LEFT, 0, true),
      DialogItem(kEditClass, "", IDC_PERIODCOUNT, 83, 160, 26, 12, readOnly, WS_EX_STATICEDGE, true),
      DialogItem(kStaticClass, "步", -1, 111, 162, 10, 10, SS_LEFT, 0, true),
      DialogItem(kButtonClass, "确定", IDOK, 49, 176, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP),
      DialogItem(kButtonClass, "取消", IDCANCEL, 115, 176, 50, 14, BS_PUSHBUTTON | WS_TABSTOP),
  };
  return t;
}

// The study window: the study board fills the left part (placed in pixels when it opens).
DialogTemplate ManualTemplate() {
  DialogTemplate t;
  t.id = IDD_DIALOG_MANUAL;
  t.style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.cx = 536;
  t.cy = 295;
  t.caption = "棋谱研究";
  t.face = "宋体";
  t.pointSize = 9;
  // The buttons are 42 wide in two columns at 446 and 490, which leaves a gap of 2; the rows from
  // 134 to 242 step by 18. The extra style is added to the common ones, as for 载入 and 保存, which
  // start disabled.
  auto button = [](int id, const char* text, short x, short y, DWORD extra = 0) {
    return DialogItem(kButtonClass, text, id, x, y, 42, 14, BS_PUSHBUTTON | WS_TABSTOP | extra);
  };
  t.items = {
      Label("棋谱列表：", 348, 4, 90),
      DialogItem(controls::kTreeViewClass, "", IDC_MANUAL_TREE, 348, 15, 92, 250,
                 TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP),
      Label("断点列表：", 446, 4, 86),
      DialogItem(controls::kListViewClass, "", IDC_MANUAL_BREAKLIST, 446, 15, 86, 112,
                 LVS_LIST | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP),
      button(IDC_MANUAL_REFRESH, "刷新", 446, 134),
      button(IDC_MANUAL_PASS, "过棋", 490, 134),
      button(IDC_MANUAL_PREV, "上一步", 446, 152),
      button(IDC_MANUAL_NEXT, "下一步", 490, 152),
      button(IDC_MANUAL_UNDO, "悔棋", 446, 170),
      button(IDC_MANUAL_AUTO, "自动", 490, 170),
      button(IDC_MANUAL_LOAD, "载入", 446, 188, WS_DISABLED),
      button(IDC_MANUAL_SAVE, "保存", 490, 188, WS_DISABLED),
      button(IDC_MANUAL_SETBREAK, "设置断点", 446, 206),
      button(IDC_MANUAL_DELBREAK, "删除断点", 490, 206),
      button(IDC_MANUAL_DELRECORD, "删除棋谱", 446, 224),
      button(IDC_MANUAL_COUNT, "点目", 490, 224),
      button(IDC_MANUAL_ENDCOUNT, "结束点目", 446, 242),
      button(IDOK, "关闭", 490, 251),
  };
  return t;
}

// The timed notice: its line, and OK and Cancel shown only when it does not close by itself.
DialogTemplate TimerTemplate() {
  // The buttons sit at y 28, below the window's height of 27, so showing them takes a taller
  // window as well as making them visible.
  DialogTemplate t = Skinned(IDD_TIMER_DIALOG, 133, 27, "宋体",
                             {DialogItem(kStaticClass, "Static", IDC_PROMPT, 0, 0, 133, 27, SS_CENTER | SS_CENTERIMAGE),
                              PlatformButton(IDOK, "确定", true, 10, 28), PlatformButton(IDCANCEL, "取消", true, 70, 28)});
  // Replaces the style set by Skinned to drop the border.
  t.style = WS_POPUP | DS_SETFONT;
  return t;
}

}  // namespace

void RegisterDialogTemplates() {
  // Templates that need nothing beyond Skinned are built in place. In the waiting notice the
  // leading line break pushes the text down one line, since SS_CENTER centres text across the
  // width but not vertically.
  const DialogTemplate templates[] = {
      TestTemplate(),
      AboutTemplate(),
      SetTemplate(),
      ManualTemplate(),
      TimeTemplate(),
      Skinned(IDD_GAMECLOSE_DIALOG, 133, 31, "System",
              {Prompt(133, 20), DialogItem(kStaticClass, "", IDC_COUNTDOWN, 0, 0, 10, 10, SS_CENTER)}),
      Skinned(IDD_DIALOG_BACKPACE, 159, 46, "新宋体",
              {Prompt(80, 10, "悔棋的步数："), HiddenCount(),
               DialogItem(kEditClass, "", IDC_UNDOSTEPS, 100, 20, 24, 10, ES_AUTOHSCROLL | WS_TABSTOP,
                          WS_EX_STATICEDGE)}),
      Skinned(IDD_DIALOG_VERIFY, 170, 57, "宋体",
              {PlatformButton(IDOK, "确定", true, 30, 38), PlatformButton(IDCANCEL, "取消", true, 90, 38),
               Prompt(170, 30), HiddenCount()}),
      Skinned(IDD_DIALOG_INFORMATION, 187, 94, "System",
              {Prompt(187, 40), HiddenCount(), PlatformButton(IDOK, "确定", false, 30, 74),
               PlatformButton(IDCANCEL, "取消", false, 110, 74)}),
      Skinned(IDD_DIALOG_PEACE, 119, 39, "System", {Prompt(119, 20), HiddenCount()}),
      Skinned(IDD_DIALOG_EXCHANGE, 108, 37, "System", {Prompt(108, 20), HiddenCount()}),
      Skinned(IDD_DIALOG_RESUMEANSWER, 190, 75, "宋体",
              {PlatformButton(IDOK, "确定", true, 40, 56), PlatformButton(IDCANCEL, "取消", true, 100, 56),
               Prompt(190, 40), HiddenCount()}),
      Skinned(IDD_DIALOG_RESUMEEXIT, 183, 70, "宋体", {Prompt(183, 40), HiddenCount()}, 0),
      Skinned(IDD_DIALOG_SCORE, 200, 54, "宋体",
              {DialogItem(controls::kListViewClass, "", 1012, 8, 22, 177, 52,
                          LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP),
               PlatformButton(IDOK, "确定", true, 140, 4)}),
      Skinned(IDD_DIALOG_SYNCHRONOUS, 160, 35, "宋体", {Prompt(120, 35, "\n正在等待对方响应,请稍候... ...")}),
      TimerTemplate(),
  };
  for (const DialogTemplate& t : templates) controls::RegisterDialogTemplate(t);
}
