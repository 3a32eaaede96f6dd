// The standard controls and CDialog, driven as a player drives them: typing, clicking, keys.
#include <gtest/gtest.h>

#include <memory>

#include "platform/controls/DialogTemplate.h"
#include "platform/controls/ToolTip.h"
#include "platform/mfc/Controls.h"
#include "platform/mfc/Dc.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/GdiObjects.h"
#include "platform/ui/Message.h"
#include "tests/support/UiDriver.h"

namespace {

using controls::DialogItem;
using controls::DialogTemplate;

// Each id must be unique within the form, since GetDlgItem looks controls up by it and the
// recorded commands are told apart by it. The edits that two tests add by hand use 77 and 78 to
// stay clear of these.
constexpr int IDD_FORM = 900;
constexpr int IDC_NAME = 1001;
constexpr int IDC_STEPS = 1002;
constexpr int IDC_KOMI = 1003;
constexpr int IDC_LIST = 1004;
constexpr int IDC_RADIO1 = 1005;
constexpr int IDC_RADIO2 = 1006;
constexpr int IDC_RADIO3 = 1007;
constexpr int IDC_CHECK = 1008;
constexpr int IDC_HIDDEN = 1009;
constexpr int IDC_LABEL = 1010;
constexpr int IDC_OTHER1 = 1011;
constexpr int IDC_OTHER2 = 1012;

// SetUp calls this before each test, so the same id is registered again and again within one run.
void RegisterForm() {
  DialogTemplate t;
  t.id = IDD_FORM;
  t.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
  // Sizes and positions are in dialog units, not pixels: at a base of 6 by 12 the client area
  // becomes 200 * 6 / 4 = 300 by 140 * 12 / 8 = 210 pixels.
  t.cx = 200;
  t.cy = 140;
  t.caption = "表单";
  t.face = "宋体";
  t.pointSize = 9;
  // The order here is behaviour: Tab follows it, and a radio group runs from one WS_GROUP item up
  // to the next, so moving a button can change its group. The edit texts are placeholders where a
  // member is bound to the control, because the first transfer overwrites them.
  t.items = {
      {controls::kStaticClass, "名字：", IDC_LABEL, 6, 8, 30, 10, SS_LEFT},
      {controls::kEditClass, "", IDC_NAME, 40, 6, 80, 12, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER},
      {controls::kEditClass, "1", IDC_STEPS, 40, 22, 30, 12, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER},
      {controls::kEditClass, "7.5", IDC_KOMI, 80, 22, 30, 12, ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER},
      {controls::kEditClass, "", IDC_HIDDEN, 120, 22, 30, 12, WS_TABSTOP, 0, true},
      {controls::kComboBoxClass, "", IDC_LIST, 40, 40, 60, 80, CBS_DROPDOWNLIST | WS_TABSTOP, 0, false,
       {"分先", "让先", "让2子", "让3子"}},
      {controls::kButtonClass, "甲", IDC_RADIO1, 6, 60, 30, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
      {controls::kButtonClass, "乙", IDC_RADIO2, 40, 60, 30, 10, BS_AUTORADIOBUTTON},
      {controls::kButtonClass, "丙", IDC_RADIO3, 74, 60, 30, 10, BS_AUTORADIOBUTTON},
      {controls::kButtonClass, "丁", IDC_OTHER1, 6, 74, 30, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
      {controls::kButtonClass, "戊", IDC_OTHER2, 40, 74, 30, 10, BS_AUTORADIOBUTTON},
      {controls::kButtonClass, "不允许悔棋", IDC_CHECK, 6, 88, 80, 10, BS_AUTOCHECKBOX | WS_TABSTOP},
      {controls::kButtonClass, "确定", IDOK, 40, 110, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
      {controls::kButtonClass, "取消", IDCANCEL, 100, 110, 50, 14, WS_TABSTOP},
  };
  controls::RegisterDialogTemplate(t);
}

// A dialog whose members are bound to the form's controls and which logs the commands and timer
// ticks it receives, so tests can check both the transferred values and the notifications behind
// them.
class CFormDialog : public CDialog {
 public:
  explicit CFormDialog(CWnd* parent = nullptr) : CDialog(IDD_FORM, parent) {}
  CString m_name = "黑方";
  int m_steps = 1;
  float m_komi = 7.5f;
  // A zero-based list index, so 1 selects the second entry, "让先".
  int m_handicap = 1;
  CComboBox m_list;
  std::vector<std::pair<int, int>> commands;  // id, code
  int ticks = 0;
  // Off by default because most tests keep the dialog on the stack, where "delete this" would be
  // undefined behaviour. Set it only for an object made with new.
  bool deleteInPostNcDestroy = false;
  // Points at a flag owned by the test, which must outlive the dialog.
  bool* deleted = nullptr;

 protected:
  // Runs in both directions, and the order matters. Each range check directly follows the transfer
  // of its own field, so a failure is charged to that field, and fields listed after a failure
  // keep their old values.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, IDC_LIST, m_list);
    DDX_Text(dx, IDC_NAME, m_name);
    DDX_Text(dx, IDC_STEPS, m_steps);
    DDV_MinMaxInt(dx, m_steps, 1, 3);
    DDX_Text(dx, IDC_KOMI, m_komi);
    DDV_MinMaxFloat(dx, m_komi, 0, 10);
    DDX_CBIndex(dx, IDC_LIST, m_handicap);
  }
  BOOL OnCommand(WPARAM wp, LPARAM lp) override {
    // Logged before the base class acts, so a command that closes or hides the dialog is still
    // recorded.
    commands.emplace_back(LOWORD(wp), HIWORD(wp));
    return CDialog::OnCommand(wp, lp);
  }
  void OnTimer(UINT_PTR) override { ++ticks; }
  void PostNcDestroy() override {
    if (!deleteInPostNcDestroy) return;
    // The flag has to be written first: once the object is deleted, its members can no longer be
    // read.
    if (deleted) *deleted = true;
    delete this;
  }
};

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterForm(); }
  HWND Item(const CDialog& d, int id) const { return ::GetDlgItem(d.m_hWnd, id); }
  std::string TextOf(const CDialog& d, int id) const { return GetWindowTextString(Item(d, id)); }
  // Gives focus through a real click near the control's top left corner, which also places an
  // edit's caret. Tests that need a known caret position press Home or End afterwards.
  void Focus(const CDialog& d, int id) { ui.Click(Item(d, id), POINT{2, 2}); }
  UiDriver ui;
};

TEST_F(ControlsTest, DialogUnitsFollowTheTemplateFont) {
  CFormDialog d;
  ASSERT_TRUE(d.Create(IDD_FORM));
  // Nine points at 96 dots per inch are 9 * 96 / 72 = 12 pixels high. A horizontal unit is a
  // quarter of the base width and a vertical one an eighth of the base height, so the name edit at
  // (40, 6) lands at pixel (60, 9).
  SIZE base = controls::DialogBaseUnits("宋体", 9);
  EXPECT_EQ(base.cy, 12);
  EXPECT_EQ(base.cx, 6);
  CRect client;
  d.GetClientRect(&client);
  EXPECT_EQ(client.Width(), 200 * base.cx / 4);
  EXPECT_EQ(client.Height(), 140 * base.cy / 8);
  CRect edit;
  ::GetWindowRect(Item(d, IDC_NAME), &edit);
  d.ScreenToClient(&edit);
  EXPECT_EQ(edit.left, 40 * base.cx / 4);
  EXPECT_EQ(edit.top, 6 * base.cy / 8);
  // Another font gives another base, so the conversion can't be a fixed factor.
  EXPECT_EQ(controls::DialogBaseUnits("System", 10).cx, 8);
  // The template's initial data fills the list, and the first transfer selects the member's entry.
  EXPECT_EQ(d.m_list.GetCount(), 4);
  EXPECT_EQ(d.m_list.GetCurSel(), 1);
  EXPECT_EQ(TextOf(d, IDC_NAME), "黑方");
  EXPECT_FALSE(::IsWindowVisible(Item(d, IDC_HIDDEN)));
}

TEST_F(ControlsTest, TypingEditsCp936TextWholeCharacters) {
  CFormDialog d;
  ASSERT_TRUE(d.Create(IDD_FORM));
  d.ShowWindow(SW_SHOW);
  Focus(d, IDC_NAME);
  ui.Key(VK_END);
  ui.Type("白棋a");
  EXPECT_EQ(TextOf(d, IDC_NAME), "黑方白棋a");
  ui.Key(VK_BACK);
  ui.Key(VK_BACK);  // a double-byte character goes whole
  EXPECT_EQ(TextOf(d, IDC_NAME), "黑方白");
  ui.Key(VK_HOME);
  // From the start of the text, Delete must take both bytes of "黑"; taking one would leave half a
  // character.
  ui.Key(VK_DELETE);
  EXPECT_EQ(TextOf(d, IDC_NAME), "方白");
  // Right steps over the whole of "方", so the "x" goes between two characters and not inside one.
  ui.Key(VK_RIGHT);
  ui.Type("x");
  EXPECT_EQ(TextOf(d, IDC_NAME), "方x白");
  // Shift+End selects to the end; typing replaces the selection.
  ui::InjectKey(VK_SHIFT, true);
  ui.Key(VK_END);
  ui::InjectKey(VK_SHIFT, false);
  ui.Type("y");
  EXPECT_EQ(TextOf(d, IDC_NAME), "方xy");
  // Read-only: keys move the caret but change nothing.
  ::SendMessage(Item(d, IDC_NAME), EM_SETREADONLY, TRUE, 0);
  ui.Type("z");
  ui.Key(VK_BACK);
  EXPECT_EQ(TextOf(d, IDC_NAME), "方xy");
  ::SendMessage(Item(d, IDC_NAME), EM_SETREADONLY, FALSE, 0);
  ui.Type("z");
  EXPECT_EQ(TextOf(d, IDC_NAME), "方xyz");
  // Each change tells the dialog.
  int changes = 0;
  for (auto [id, code] : d.commands)
    if (id == IDC_NAME && code == EN_CHANGE) ++changes;
  // Nine edits changed the text: three typed characters, two Backspaces, one Delete, then "x", "y"
  // and "z". The bound is looser than that, and the refused read-only keys are not part of the
  // nine.
  EXPECT_GE(changes, 6);
}

TEST_F(ControlsTest, EditWithoutAutoScrollRefusesTextThatDoesNotFit) {
  CFormDialog d;
  ASSERT_TRUE(d.Create(IDD_FORM));
  d.ShowWindow(SW_SHOW);
  // For a child window the menu argument carries the control id, hence the cast. Leaving out
  // ES_AUTOHSCROLL is the point here: the 40-pixel width has to take some of the ten digits but
  // not all of them.
  HWND fixed = CreateWindowEx(0, controls::kEditClass, "", WS_CHILD | WS_VISIBLE, 0, 100, 40, 16, d.m_hWnd,
                              reinterpret_cast<HMENU>(std::intptr_t{77}), nullptr, nullptr);
  ui.Click(fixed, POINT{2, 2});
  ui.Type("0123456789");
  std::string shown = GetWindowTextString(fixed);
  EXPECT_LT(shown.size(), 10u);
  EXPECT_FALSE(shown.empty());
  // With auto scrolling, everything goes in.
  Focus(d, IDC_NAME);
  ui.Key(VK_END);
  ui.Type("0123456789012345678901234567890123456789");
  EXPECT_EQ(TextOf(d, IDC_NAME), "黑方0123456789012345678901234567890123456789");
}

// A multi-line edit: Enter makes a new line, Up goes back a line, long text wraps, the limit holds, and
// scrolling to keep the caret in view tells the parent.
TEST_F(ControlsTest, MultiLineEditBreaksWrapsScrollsAndKeepsItsLimit) {
  CFormDialog d;
  ASSERT_TRUE(d.Create(IDD_FORM));
  d.ShowWindow(SW_SHOW);
  // ES_WANTRETURN keeps Enter in the edit; without it a dialog would give the key to its default
  // button. The small height makes a few wrapped lines enough to force scrolling.
  HWND edit = CreateWindowEx(0, controls::kEditClass, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, 0,
                             100, 60, 34, d.m_hWnd, reinterpret_cast<HMENU>(std::intptr_t{78}), nullptr, nullptr);
  ui.Click(edit, POINT{2, 2});
  ui.Type("ab");
  ui.Key(VK_RETURN);
  ui.Type("c");
  EXPECT_EQ(GetWindowTextString(edit), "ab\r\nc");
  // The caret stands after "c", at column 1, so Up puts it between "a" and "b".
  ui.Key(VK_UP);
  ui.Type("x");
  EXPECT_EQ(GetWindowTextString(edit), "axb\r\nc");  // the caret kept its column
  int scrolls = 0;
  auto countScrolls = [&] {
    int n = 0;
    // Each comparison adds 0 or 1. The id 78 is the one given to the edit above, and the count
    // covers everything logged since the dialog was made.
    for (auto [id, code] : d.commands) n += id == 78 && code == EN_VSCROLL;
    return n;
  };
  ui.Key(VK_DOWN);
  ui.Key(VK_END);
  ui.Type("一二三四五六七八九十");  // wraps into further lines and scrolls
  EXPECT_EQ(GetWindowTextString(edit), "axb\r\nc一二三四五六七八九十");
  scrolls = countScrolls();
  EXPECT_GE(scrolls, 1);
  ::SendMessage(edit, EM_LIMITTEXT, 26, 0);
  // The text is already at the limit: "axb", "\r\n" and "c" make 6 bytes and ten double-byte
  // characters make 20, so neither letter gets in.
  ui.Type("ab");
  EXPECT_EQ(GetWindowTextString(edit).size(), 26u);  // the limit counts bytes, the "\r\n" too
}

TEST_F(ControlsTest, RangeCheckShowsItsMessageAndStopsAtTheFirstFailure) {
  CFormDialog d;
  ASSERT_TRUE(d.Create(IDD_FORM));
  d.ShowWindow(SW_SHOW);
  ::SetWindowText(Item(d, IDC_NAME), "新名");
  ::SetWindowText(Item(d, IDC_STEPS), "4");
  ::SetWindowText(Item(d, IDC_KOMI), "5");
  // The answer must be queued before UpdateData, because the message box runs inside that call and
  // the test gets no turn until it closes.
  ui.AnswerMessageBox("1 到 3", IDOK);
  EXPECT_FALSE(d.UpdateData(TRUE));
  ASSERT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_EQ(d.m_name, "新名");   // before the failure: read
  EXPECT_EQ(d.m_steps, 4);       // the failed field holds what was entered
  EXPECT_FLOAT_EQ(d.m_komi, 7.5f);  // after it: untouched
  EXPECT_EQ(::GetFocus(), Item(d, IDC_STEPS));
  // A float out of range, and text where a number belongs.
  ::SetWindowText(Item(d, IDC_STEPS), "2");
  ::SetWindowText(Item(d, IDC_KOMI), "12");
  ui.AnswerMessageBox("0 到 10", IDOK);
  EXPECT_FALSE(d.UpdateData(TRUE));
  // The value is stored first and checked second, so an out-of-range number still reaches the
  // member.
  EXPECT_FLOAT_EQ(d.m_komi, 12.0f);
  ::SetWindowText(Item(d, IDC_KOMI), "1");
  ::SetWindowText(Item(d, IDC_STEPS), "两步");
  ui.AnswerMessageBox("整数", IDOK);
  EXPECT_FALSE(d.UpdateData(TRUE));
  // Text that isn't a number fails before anything is stored, so the 2 read by the previous
  // exchange remains.
  EXPECT_EQ(d.m_steps, 2);
  ::SetWindowText(Item(d, IDC_STEPS), "99999999999");
  ui.AnswerMessageBox("整数", IDOK);
  // This number is too large for a 32-bit int; it must be reported as invalid rather than wrapped
  // to some other value.
  EXPECT_FALSE(d.UpdateData(TRUE));
  ::SetWindowText(Item(d, IDC_STEPS), " 3 ");
  // Blanks around a number are accepted. This is also the first exchange to get past the steps
  // field since "1" was entered for m_komi, which held 12 until now.
  EXPECT_TRUE(d.UpdateData(TRUE));
  EXPECT_EQ(d.m_steps, 3);
  EXPECT_FLOAT_EQ(d.m_komi, 1.0f);
}

TEST_F(ControlsTest, ComboChoosesByMouseAndKeyboard) {
  CFormDialog d;
  ASSERT_TRUE(d.Create(IDD_FORM));
  d.ShowWindow(SW_SHOW);
  HWND combo = Item(d, IDC_LIST);
  CRect face;
  ::GetWindowRect(combo, &face);
  // The template height of 80 units, 120 pixels, is the room for the open list and must not become
  // the height of the closed control.
  EXPECT_LT(face.Height(), 30);  // the face, not the open list's height
  ui.ClickCenter(combo);
  EXPECT_TRUE(d.m_list.GetDroppedState());
  // The open list is a window of its own, so it is searched for by class and not as an item of the
  // dialog.
  HWND list = ui.FindByClass(controls::kComboListClass);
  ASSERT_NE(list, nullptr);
  CRect lr;
  ::GetWindowRect(list, &lr);
  EXPECT_EQ(lr.top, face.bottom);
  // The fourth entry: rows of the font's height and 2.
  int row = lr.Height() / 4;
  // Three whole rows down plus half a row hits the middle of the fourth entry, index 3.
  ui.Click(POINT{lr.left + 10, lr.top + 3 * row + row / 2});
  EXPECT_FALSE(d.m_list.GetDroppedState());
  EXPECT_EQ(d.m_list.GetCurSel(), 3);
  EXPECT_NE(std::find(d.commands.begin(), d.commands.end(), std::make_pair(IDC_LIST, int(CBN_SELCHANGE))),
            d.commands.end());
  // Closed: Up chooses at once. Open: Down moves, Esc keeps the old choice, Enter takes the new one.
  ui.Key(VK_UP);
  EXPECT_EQ(d.m_list.GetCurSel(), 2);
  ui.Key(VK_F4);
  ASSERT_TRUE(d.m_list.GetDroppedState());
  ui.Key(VK_DOWN);
  ui.Key(VK_ESCAPE);
  EXPECT_FALSE(d.m_list.GetDroppedState());
  // Down had moved the highlight from 2 to 3; Esc must drop that move and return to the choice
  // made before opening.
  EXPECT_EQ(d.m_list.GetCurSel(), 2);
  EXPECT_TRUE(::IsWindow(d.m_hWnd));
  EXPECT_TRUE(d.IsWindowVisible());  // Esc closed the list, not the dialog
  ui.Key(VK_F4);
  ui.Key(VK_DOWN);
  ui.Key(VK_RETURN);
  EXPECT_EQ(d.m_list.GetCurSel(), 3);
  EXPECT_TRUE(d.IsWindowVisible());
  // A click outside closes the list unchanged.
  ui.ClickCenter(combo);
  ASSERT_TRUE(d.m_list.GetDroppedState());
  ui.Click(Item(d, IDC_LABEL), POINT{1, 1});
  EXPECT_FALSE(d.m_list.GetDroppedState());
  EXPECT_EQ(d.m_list.GetCurSel(), 3);
  // The untouched fields still hold valid values, so the exchange reaches the list index, which
  // comes last.
  d.UpdateData(TRUE);
  EXPECT_EQ(d.m_handicap, 3);
}

TEST_F(ControlsTest, RadioButtonsCheckOnlyWithinTheirGroup) {
  CFormDialog d;
  ASSERT_TRUE(d.Create(IDD_FORM));
  d.ShowWindow(SW_SHOW);
  auto checked = [&](int id) { return ::SendMessage(Item(d, id), BM_GETCHECK, 0, 0) == BST_CHECKED; };
  // The other group is checked first, so that a later click in the first group would reveal any
  // clearing across the boundary.
  ui.ClickCenter(Item(d, IDC_OTHER1));
  ui.ClickCenter(Item(d, IDC_RADIO2));
  EXPECT_TRUE(checked(IDC_RADIO2));
  EXPECT_TRUE(checked(IDC_OTHER1));  // another group
  ui.ClickCenter(Item(d, IDC_RADIO3));
  EXPECT_FALSE(checked(IDC_RADIO2));
  EXPECT_TRUE(checked(IDC_RADIO3));
  EXPECT_TRUE(checked(IDC_OTHER1));
  // Arrows move within the group and check as they go; they wrap.
  ui.Key(VK_RIGHT);
  // The focus was on the third button, the last of its group, so Right wraps to the first. Up from
  // there wraps back to the third.
  EXPECT_TRUE(checked(IDC_RADIO1));
  EXPECT_FALSE(checked(IDC_RADIO3));
  EXPECT_EQ(::GetFocus(), Item(d, IDC_RADIO1));
  ui.Key(VK_UP);
  EXPECT_TRUE(checked(IDC_RADIO3));
  // A check box toggles by click and by Space.
  ui.ClickCenter(Item(d, IDC_CHECK));
  EXPECT_TRUE(checked(IDC_CHECK));
  ui.Key(VK_SPACE);
  EXPECT_FALSE(checked(IDC_CHECK));
  // A press that leaves the button before the release is no click.
  CRect r;
  ::GetWindowRect(Item(d, IDC_CHECK), &r);
  // Space has just cleared the box, so a press wrongly counted as a click would show up as a
  // check.
  ui.Drag(POINT{r.left + 3, r.top + 3}, POINT{r.right + 40, r.bottom + 40});
  EXPECT_FALSE(checked(IDC_CHECK));
}

TEST_F(ControlsTest, TabOrderFollowsCreationSkippingHiddenAndDisabled) {
  CFormDialog d;
  ASSERT_TRUE(d.Create(IDD_FORM));
  d.ShowWindow(SW_SHOW);
  ::EnableWindow(Item(d, IDC_KOMI), FALSE);
  ::SendMessage(Item(d, IDC_RADIO2), BM_SETCHECK, BST_CHECKED, 0);
  Focus(d, IDC_NAME);
  std::vector<int> order;
  // There are eight stops, so eight Tabs lead from the name edit back to it. The disabled and
  // hidden edits are skipped, and the second radio button is reached although it has no
  // WS_TABSTOP, because it is the checked one.
  for (int i = 0; i < 8; ++i) {
    ui.Key(VK_TAB);
    order.push_back(::GetDlgCtrlID(::GetFocus()));
  }
  // A radio group is one stop, at its checked button.
  EXPECT_EQ(order, (std::vector<int>{IDC_STEPS, IDC_LIST, IDC_RADIO2, IDC_OTHER1, IDC_CHECK, IDOK, IDCANCEL,
                                     IDC_NAME}));
  ui::InjectKey(VK_SHIFT, true);
  ui.Key(VK_TAB);
  ui::InjectKey(VK_SHIFT, false);
  EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), IDCANCEL);
  // Tab selects all of an edit it lands on.
  Focus(d, IDC_NAME);
  ui.Key(VK_TAB);
  // The field holds "1". Had Tab not selected it, typing would have added to it and left two
  // digits.
  ui.Type("3");
  EXPECT_EQ(TextOf(d, IDC_STEPS), "3");
}

class CColourDialog : public CFormDialog {
 public:
  // A member because OnCtlColor hands out its handle for each repaint; a brush local to that
  // method would be deleted on return.
  CBrush solid{RGB(0, 250, 250)};

 protected:
  // The returned brush paints the background, while text colour and background mode are set on the
  // device context. The hollow brush paints nothing, so a static also needs TRANSPARENT or its
  // text would be drawn on filled boxes.
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) override {
    if (kind == CTLCOLOR_STATIC) {
      dc->SetBkMode(TRANSPARENT);
      dc->SetTextColor(RGB(6, 121, 212));
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    if (kind == CTLCOLOR_DLG) return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    if (kind == CTLCOLOR_EDIT) return static_cast<HBRUSH>(solid.m_hObject);
    return CFormDialog::OnCtlColor(dc, wnd, kind);
  }
};

TEST_F(ControlsTest, ControlColoursComeFromTheParentAndAHollowBrushLeavesTheBackground) {
  CColourDialog d;
  ASSERT_TRUE(d.Create(IDD_FORM));
  d.ShowWindow(SW_SHOW);
  // Painting happens through queued messages, so they must be worked off before any pixel is read.
  ui.PumpUntilIdle();
  // The dialog background from WM_CTLCOLORDLG, showing through the transparent static.
  CRect label;
  ::GetWindowRect(Item(d, IDC_LABEL), &label);
  EXPECT_EQ(ui.ScreenPixel(label.right - 2, label.bottom - 1), 0x000000u);
  // The edit's background from WM_CTLCOLOREDIT.
  CRect steps;
  ::GetWindowRect(Item(d, IDC_STEPS), &steps);
  // ScreenPixel gives red in the high byte, the reverse of a COLORREF: RGB(0, 250, 250) is read
  // back as 0x00FAFA.
  EXPECT_EQ(ui.ScreenPixel(steps.right - 4, steps.top + 3), 0x00FAFAu);
  // Some text pixels of the label are in the static's text colour.
  bool blue = false;
  for (int y = label.top; y < label.bottom && !blue; ++y)
    for (int x = label.left; x < label.right && !blue; ++x) blue = ui.ScreenPixel(x, y) == 0x0679D4u;
  EXPECT_TRUE(blue);
  ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/colours.png");
}

class CHostWnd : public CWnd {
 public:
  std::function<void()> onTimer;
  int posted = 0;

 protected:
  void OnTimer(UINT_PTR) override {
    // Stopped before the callback runs, because the callback may open a modal dialog whose loop
    // keeps delivering timers. A live timer would enter this handler again and open another
    // dialog.
    KillTimer(1);
    if (onTimer) onTimer();
  }
  BOOL OnMessage(UINT msg, WPARAM, LPARAM, LRESULT*) override {
    // TRUE marks the message as handled; FALSE lets other messages take their normal course.
    if (msg != WM_APP + 1) return FALSE;
    ++posted;
    return TRUE;
  }
};

TEST_F(ControlsTest, ModalDialogRunsInsideAHandlerWhilePostsAndTimersGoOn) {
  CHostWnd host;
  ASSERT_TRUE(host.CreateEx(0, nullptr, "主窗口", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  INT_PTR result = 0;
  int dialogTicks = 0;
  bool ownerDisabled = false;
  host.onTimer = [&] {
    CFormDialog d(&host);
    // Registered before DoModal, which returns only once the dialog has closed. The handler
    // therefore runs inside the modal loop, nested in the host's timer handler.
    ui.OnModal("表单", [&](HWND dlg) {
      ownerDisabled = !::IsWindowEnabled(host.m_hWnd);
      ::SetTimer(dlg, 5, 1000, nullptr);
      // Disabling the owner blocks mouse and keyboard input but not posted messages, so this one
      // must arrive while the dialog is open.
      host.PostMessage(WM_APP + 1);
      ui.Advance(3000);
      // Copied out because the dialog object ends with the callback. Three seconds at one tick per
      // second give 3.
      dialogTicks = d.ticks;
      ui.TypeInto(dlg, IDC_STEPS, "2");
      ui.Key(VK_RETURN);  // Enter takes the default button: OnOK
    });
    result = d.DoModal();
    EXPECT_EQ(d.m_steps, 2);
    EXPECT_EQ(d.m_hWnd, nullptr);
  };
  host.SetTimer(1, 100);
  // Enough time for two periods of 100, yet only the first may fire, since the handler kills its
  // timer.
  ui.Advance(200);
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(::IsWindowEnabled(host.m_hWnd));
  EXPECT_EQ(host.posted, 1);
  EXPECT_EQ(dialogTicks, 3);
  // Esc cancels; a failed check keeps the dialog up.
  CFormDialog d2(&host);
  ui.OnModal("表单", [&](HWND dlg) {
    ::SetWindowText(::GetDlgItem(dlg, IDC_STEPS), "9");
    // The 9 is outside 1 to 3, so Enter raises the message box and leaves the dialog open. Esc
    // then closes it without validating, although the bad value is still there.
    ui.AnswerMessageBox("1 到 3", IDOK);
    ui.Key(VK_RETURN);
    EXPECT_TRUE(::IsWindowVisible(dlg));
    ui.Key(VK_ESCAPE);
  });
  EXPECT_EQ(d2.DoModal(), IDCANCEL);
}

TEST_F(ControlsTest, ModalDialogWhoseObjectGoesDuringTheLoopReturnsSafely) {
  auto* d = new CFormDialog;
  ui.OnModal("表单", [&](HWND) {
    ::PostMessage(nullptr, WM_NULL, 0, 0);
    // Deletes the dialog while its own DoModal is still on the call stack. DoModal must then
    // return -1 without touching a member, and the pointer is not used again afterwards.
    delete d;
  });
  EXPECT_EQ(d->DoModal(), -1);
}

TEST_F(ControlsTest, ModelessDialogHidesOnEnterAndDeletesItselfWhenDestroyed) {
  bool deleted = false;
  // Never deleted by the test: destroying the window leads to PostNcDestroy, which frees the
  // object.
  auto* d = new CFormDialog;
  d->deleteInPostNcDestroy = true;
  d->deleted = &deleted;
  ASSERT_TRUE(d->Create(IDD_FORM));
  // Kept apart because the object can't be asked for its handle once it has deleted itself.
  HWND h = d->m_hWnd;
  EXPECT_FALSE(::IsWindowVisible(h));
  d->ShowWindow(SW_SHOWNORMAL);
  d->SetTimer(1, 1000);
  ui.Advance(2000);
  EXPECT_EQ(d->ticks, 2);
  ui.Key(VK_RETURN);
  // Enter only hides a modeless dialog; the window and its object live on until DestroyWindow.
  EXPECT_FALSE(::IsWindowVisible(h));
  EXPECT_TRUE(::IsWindow(h));
  ::DestroyWindow(h);
  EXPECT_TRUE(deleted);
  // A timer that outlived the window would call into freed memory during these two seconds.
  ui.Advance(2000);  // its timer died with it
}

TEST_F(ControlsTest, ToolTipShowsAfterTheDelayAndGoesWhenTheCursorLeaves) {
  CFormDialog d;
  ASSERT_TRUE(d.Create(IDD_FORM));
  d.ShowWindow(SW_SHOW);
  CToolTipCtrl tip;
  ASSERT_TRUE(tip.Create(nullptr, TTS_ALWAYSTIP));
  CWnd* ok = d.GetDlgItem(IDOK);
  ASSERT_TRUE(tip.AddTool(ok, "确定并关闭"));
  EXPECT_EQ(tip.GetToolCount(), 1);
  CRect r;
  ok->GetWindowRect(&r);
  // The tip watches a tool through relayed messages, so this moves the real cursor and then passes
  // on a matching WM_MOUSEMOVE. Its lParam has to hold client coordinates, hence the conversion
  // from screen coordinates.
  auto relayMove = [&](POINT screen) {
    ui.MoveTo(screen);
    MSG m{};
    m.hwnd = ok->m_hWnd;
    m.message = WM_MOUSEMOVE;
    POINT c = screen;
    ::ScreenToClient(ok->m_hWnd, &c);
    m.lParam = MAKELPARAM(static_cast<WORD>(c.x), static_cast<WORD>(c.y));
    tip.RelayEvent(&m);
  };
  relayMove(POINT{r.left + 5, r.top + 5});
  ui.Advance(400);
  EXPECT_FALSE(tip.IsWindowVisible());
  // Hidden at 400 ms and visible at 600 ms in total, so the delay must lie between the two.
  ui.Advance(200);
  EXPECT_TRUE(tip.IsWindowVisible());
  CRect tr;
  tip.GetWindowRect(&tr);
  // The cursor is 5 pixels below the button's top edge, and the tip must start at least 20 pixels
  // below the cursor.
  EXPECT_GE(tr.top, r.top + 5 + 20);
  EXPECT_EQ(::GetActiveWindow(), d.m_hWnd);  // a tip never takes the activation
  // Its text is painted on the tip colour.
  bool text = false;
  for (int y = tr.top; y < tr.bottom && !text; ++y)
    for (int x = tr.left + 2; x < tr.right - 2 && !text; ++x) text = ui.ScreenPixel(x, y) == 0x000000u && y > tr.top + 1 && y < tr.bottom - 2;
  EXPECT_TRUE(text);
  EXPECT_EQ(ui.ScreenPixel(tr.left + 1, tr.top + 1), 0xFFFFE1u);
  ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/tooltip.png");
  // This move is not relayed, so the tip has to notice by itself that the cursor has left the
  // tool.
  ui.MoveTo(POINT{r.right + 50, r.bottom + 50});
  ui.Advance(200);
  EXPECT_FALSE(tip.IsWindowVisible());
  // Shown again, it goes by itself after the auto-pop delay.
  relayMove(POINT{r.left + 6, r.top + 6});
  ui.Advance(600);
  EXPECT_TRUE(tip.IsWindowVisible());
  // The cursor stays on the button here, so only the auto-pop delay can hide the tip.
  ui.Advance(5000);
  EXPECT_FALSE(tip.IsWindowVisible());
}

}  // namespace
