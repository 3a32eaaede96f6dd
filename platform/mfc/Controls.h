// The framework's wrappers of the standard controls (platform/controls): CStatic, CButton, CEdit,
// CComboBox and CToolTipCtrl. Bind one to a dialog item with DDX_Control, or create it.
#pragma once

#include <string>

#include "platform/controls/Controls.h"
#include "platform/controls/ToolTip.h"
#include "platform/mfc/Wnd.h"

// Like the other wrappers here, it has no state of its own: the control keeps it, and the methods
// send messages, so the window must exist before they are useful.
class CStatic : public CWnd {
 public:
  // 0xFFFF is the customary id for a static that needs no lookup by id.
  BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
    return CWnd::Create(controls::kStaticClass, text, style, rect, parent, id);
  }
};

class CButton : public CWnd {
 public:
  BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(controls::kButtonClass, caption, style, rect, parent, id);
  }
  // 0 is unchecked, 1 checked and 2 the indeterminate state of a three-state button.
  int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
  void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
  // Combines the check state with flags such as pushed and focused, so test it with a mask rather
  // than for equality.
  UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
};

class CEdit : public CWnd {
 public:
  // The control starts empty; its text is set afterwards.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(controls::kEditClass, "", style, rect, parent, id);
  }
  BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
  // By the rules of EM_SETSEL, 0 and -1 select the whole text, and a start of -1 removes the
  // selection.
  void SetSel(int start, int end) { SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end); }
  // Passes two addresses instead of using the message's result, which packs both positions into 16
  // bits each and cannot report larger ones.
  void GetSel(int& start, int& end) const {
    DWORD a = 0, b = 0;
    SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    start = static_cast<int>(a);
    end = static_cast<int>(b);
  }
  // TRUE asks for a replacement that the user can undo.
  void ReplaceSel(LPCTSTR text) { SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text)); }
  // 0 does not forbid input; it asks for the control's default maximum.
  void LimitText(int chars = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(chars)); }
};

// Results come straight from the messages, so a negative number (CB_ERR is -1) reports failure and
// should be checked before use as an index.
class CComboBox : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CWnd::Create(controls::kComboBoxClass, "", style, rect, parent, id);
  }
  int AddString(LPCTSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
  // Index -1 appends. Unlike AddString, this does not sort the item into place, even in a sorted
  // box.
  int InsertString(int index, LPCTSTR text) {
    return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
  }
  int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
  // -1 clears the selection, and the message then also returns -1, so that result is no failure
  // there.
  int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
  void GetLBText(int index, CString& text) const {
    // The length leaves out the closing null, so a 4-byte item needs a 5-byte buffer. A negative
    // length means a bad index and gives an empty text.
    LRESULT n = SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index));
    if (n < 0) {
      text = "";
      return;
    }
    std::string buf(static_cast<std::size_t>(n) + 1, '\0');
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf.data()));
    text = CString(buf.c_str());
  }
  // A failure comes back as CB_ERR with all bits set, which looks the same as stored data of -1.
  DWORD_PTR GetItemData(int index) const {
    return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
  }
  int SetItemData(int index, DWORD_PTR data) {
    return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
  }
  void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
  BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
};

class CToolTipCtrl : public CWnd {
 public:
  // Without a parent the tip is created with a null owner; position and size are left to the
  // control.
  BOOL Create(CWnd* parent, DWORD style = 0) {
    return CreateEx(0, controls::kToolTipClass, nullptr, style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, parent ? parent->m_hWnd : nullptr, nullptr);
  }
  // A tool that is a whole window (TTF_IDISHWND).
  BOOL AddTool(CWnd* tool, LPCTSTR text) {
    // The tool is identified by its own window handle in uId, while hwnd names that window's
    // parent. The cast is needed because the structure's text pointer is not const.
    TOOLINFO info;
    info.uFlags = TTF_IDISHWND;
    info.hwnd = tool ? ::GetParent(tool->m_hWnd) : nullptr;
    info.uId = reinterpret_cast<UINT_PTR>(tool ? tool->m_hWnd : nullptr);
    info.lpszText = const_cast<LPSTR>(text);
    return static_cast<BOOL>(SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info)));
  }
  // AddTool does not set TTF_SUBCLASS, so the tip learns of the mouse from messages passed here;
  // call it from the message loop before they are dispatched.
  void RelayEvent(LPMSG msg) { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
  void Activate(BOOL activate) { SendMessage(TTM_ACTIVATE, activate); }
  // The time travels in the low word, so ms must fit in 16 bits.
  void SetDelayTime(DWORD which, int ms) { SendMessage(TTM_SETDELAYTIME, which, MAKELPARAM(ms, 0)); }
  void Pop() { SendMessage(TTM_POP); }
  int GetToolCount() const { return static_cast<int>(SendMessage(TTM_GETTOOLCOUNT)); }
};
