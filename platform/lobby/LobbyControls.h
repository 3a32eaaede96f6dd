// The lobby's two controls, our own widgets behind the dual interfaces that callers reach by their
// position in the method table (counted from 0: three IUnknown and four IDispatch methods come
// first). Positions not named here are the controls' other methods; they answer E_NOTIMPL.
//
// Events go to the container's sink as IDispatch::Invoke with the event number as dispatch id;
// pointers and window handles travel as pointer-sized numbers (VT_I8), texts as BSTR.
//   chat:        1 (ChatInfo*, long 0, text) a typed line to send; 2, 3 (none) input focus gained,
//                lost; 4 (ChatInfo*, long 0, template key) a template chosen; 7 (action pointer,
//                window) an action line clicked
//   person list: 1 (record) a row selected; 2 (record) a row double-clicked; 4 (record) a person
//                chosen to talk to (double click, or the menu's first item)
#pragma once

#include "platform/base/CString.h"
#include "platform/com/Unknown.h"
#include "platform/lobby/ChatRecords.h"

struct IMAGELIST__;
using HIMAGELIST = IMAGELIST__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;

extern const CLSID CLSID_LobbyChat;  // "Chatteo.KChat"
extern const IID IID_ChatControl;
extern const IID DIID_ChatControlEvents;
extern const CLSID CLSID_LobbyPersonList;  // "CPersonList.VQPersonList"
extern const IID IID_PersonListControl;
extern const IID DIID_PersonListEvents;

constexpr const char* kLobbyChatProgId = "Chatteo.KChat";
constexpr const char* kLobbyPersonListProgId = "CPersonList.VQPersonList";

// Registers both controls' class objects in this process (repeated calls do nothing).
void RegisterLobbyControls();

class ChatControl : public IDispatch {
 public:
  virtual HRESULT Method7() = 0;
  virtual HRESULT Method8() = 0;
  virtual HRESULT Method9() = 0;
  virtual HRESULT Method10() = 0;
  // 11: a line; own lines are marked.
  virtual HRESULT AddLine(ChatInfo* info, long ownLine, LPCSTR text) = 0;
  virtual HRESULT Method12() = 0;
  virtual HRESULT Method13() = 0;
  virtual HRESULT Method14() = 0;
  virtual HRESULT Method15() = 0;
  // 16: 1 shows the input line under the lines.
  virtual HRESULT SetStyle(long style) = 0;
  virtual HRESULT Method17() = 0;
  // 18
  virtual HRESULT SetBackColor(long color) = 0;
  // 19: a line with a link: the link text, underlined, then the text.
  virtual HRESULT AddLinkLine(ChatInfo* info, LPCSTR link, LPCSTR text) = 0;
  virtual HRESULT Method20() = 0;
  virtual HRESULT Method21() = 0;
  // 22: inserts the text at the input line's caret.
  virtual HRESULT InsertInputText(LPCSTR text) = 0;
  virtual HRESULT Method23() = 0;
  virtual HRESULT Method24() = 0;
  virtual HRESULT Method25() = 0;
  virtual HRESULT Method26() = 0;
  virtual HRESULT Method27() = 0;
  virtual HRESULT Method28() = 0;
  virtual HRESULT Method29() = 0;
  virtual HRESULT Method30() = 0;
  virtual HRESULT Method31() = 0;
  virtual HRESULT Method32() = 0;
  virtual HRESULT Method33() = 0;
  virtual HRESULT Method34() = 0;
  virtual HRESULT Method35() = 0;
  virtual HRESULT Method36() = 0;
  virtual HRESULT Method37() = 0;
  virtual HRESULT Method38() = 0;
  // 39: a line that fires event 7 when clicked.
  virtual HRESULT AddActionLine(ChatActionLine* line, long reserved) = 0;

 protected:
  ~ChatControl() = default;
};

// One column of the person list.
struct ColumnInfo {
  CString m_strTitle;
  std::int16_t m_nIndex = -1;  // the field shown: 0 user name, 1 nickname, 2 sex, 3 member, 4 score,
                               // 5 wins, 6 losses, 7 draws
};

class PersonListControl : public IDispatch {
 public:
  // 7
  virtual HRESULT SetImageLists(HIMAGELIST heads, HIMAGELIST states) = 0;
  // 8: adds the record's row, or refreshes it when the record is shown already.
  virtual HRESULT AddPerson(void* record) = 0;
  // 9 to 15
  virtual HRESULT SetBackColor(COLORREF color) = 0;
  virtual HRESULT SetSelfBackColor(COLORREF color) = 0;
  virtual HRESULT SetAccentColor(COLORREF color) = 0;
  virtual HRESULT SetAltAccentColor(COLORREF color) = 0;
  virtual HRESULT SetSelectBackColor(COLORREF color) = 0;
  virtual HRESULT SetSelectTextColor(COLORREF color) = 0;
  virtual HRESULT SetTextColor(COLORREF color) = 0;
  // 16
  virtual HRESULT Redraw() = 0;
  virtual HRESULT Method17() = 0;
  virtual HRESULT Method18() = 0;
  virtual HRESULT Method19() = 0;
  virtual HRESULT Method20() = 0;
  // 21: the local user's row (drawn on the self colour).
  virtual HRESULT SetMySelf(void* record) = 0;
  virtual HRESULT Method22() = 0;
  // 23: forgets the record's row; the list never reads the record again.
  virtual HRESULT RemovePerson(void* record) = 0;
  // 24 to 26
  virtual HRESULT AddColumn(ColumnInfo* column) = 0;
  virtual HRESULT ResetColumns() = 0;
  virtual HRESULT RemoveAll() = 0;
  virtual HRESULT Method27() = 0;
  // 28
  virtual HRESULT SetBackBitmap(HBITMAP bitmap) = 0;
  virtual HRESULT Method29() = 0;
  // 30: 5 is the table's list (head picture and the columns).
  virtual HRESULT SetListMode(long mode) = 0;
  virtual HRESULT Method31() = 0;
  virtual HRESULT Method32() = 0;
  virtual HRESULT Method33() = 0;
  virtual HRESULT Method34() = 0;
  // 35: a person's avatar record (kept by its user id, the record's first four bytes).
  virtual HRESULT SetAvatarInfo(void* avatar, long size) = 0;

 protected:
  ~PersonListControl() = default;
};
