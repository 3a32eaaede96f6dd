// Recording doubles of the lobby's two controls. Registered under the controls' classes before a
// pane makes its control, they take the pane's place of the real ones: each records every call
// with its arguments, in order, then answers with `result` (a failure) or passes the call on to
// the real control (whose widget then shows it). A test fires the controls' events through them.
//
//   LobbyDoubles doubles;               // before the panes are created
//   ... create the main view ...
//   doubles.Chat()->calls               // "AddLine own=0 color=000000FF text=..." ...
//   doubles.Chat()->FireSend("hello");  // event 1, as Enter in the input line
#pragma once

#include <string>
#include <vector>

#include "platform/lobby/LobbyControlObjects.h"

struct ChatCall {
  std::string method;  // "AddLine", "AddLinkLine", "SetStyle", ...
  ChatInfo info;
  long number = 0;
  std::string text, link;  // CP936
  ChatActionLine action;
  // One line for comparisons: "AddLine own=1 color=000000FF text=...".
  std::string Describe() const;
};

class RecordingChat : public CLobbyChat {
 public:
  RecordingChat();
  ~RecordingChat() override;
  std::vector<ChatCall> calls;
  HRESULT result = S_OK;
  // The texts of every AddLine call, in order.
  std::vector<std::string> Lines() const;
  // The control's events.
  void FireSend(const char* cp936, ChatInfo info = ChatInfo());
  void FireActionClick(void* action, HWND notify);

  HRESULT AddLine(ChatInfo* info, long ownLine, LPCSTR text) override;
  HRESULT SetStyle(long style) override;
  HRESULT SetBackColor(long color) override;
  HRESULT AddLinkLine(ChatInfo* info, LPCSTR link, LPCSTR text) override;
  HRESULT InsertInputText(LPCSTR text) override;
  HRESULT AddActionLine(ChatActionLine* line, long reserved) override;
};

struct ListCall {
  std::string method;  // "AddPerson", "RemovePerson", "SetMySelf", "AddColumn", ...
  void* record = nullptr;
  long number = 0;
  std::string text;
  std::string Describe() const;
};

class RecordingPersonList : public CLobbyPersonList {
 public:
  RecordingPersonList();
  ~RecordingPersonList() override;
  std::vector<ListCall> calls;
  HRESULT result = S_OK;
  std::vector<std::string> Methods() const;
  // The records the real list shows, in row order.
  std::vector<void*> Rows() const;
  void FireChosen(void* record);

  HRESULT SetImageLists(HIMAGELIST heads, HIMAGELIST states) override;
  HRESULT AddPerson(void* record) override;
  HRESULT SetBackColor(COLORREF c) override;
  HRESULT SetSelfBackColor(COLORREF c) override;
  HRESULT SetAccentColor(COLORREF c) override;
  HRESULT SetAltAccentColor(COLORREF c) override;
  HRESULT SetSelectBackColor(COLORREF c) override;
  HRESULT SetSelectTextColor(COLORREF c) override;
  HRESULT SetTextColor(COLORREF c) override;
  HRESULT Redraw() override;
  HRESULT SetMySelf(void* record) override;
  HRESULT RemovePerson(void* record) override;
  HRESULT AddColumn(ColumnInfo* column) override;
  HRESULT ResetColumns() override;
  HRESULT RemoveAll() override;
  HRESULT SetBackBitmap(HBITMAP bitmap) override;
  HRESULT SetListMode(long mode) override;
  HRESULT SetAvatarInfo(void* avatar, long size) override;

 private:
  HRESULT Record(const char* method, void* record = nullptr, long number = 0, std::string text = {});
};

// Registers both doubles' class objects for the life of the object (revoked afterwards).
class LobbyDoubles {
 public:
  LobbyDoubles();
  ~LobbyDoubles();
  LobbyDoubles(const LobbyDoubles&) = delete;
  LobbyDoubles& operator=(const LobbyDoubles&) = delete;
  // The newest double of each control (null before a pane made one or after it went).
  RecordingChat* Chat() const;
  RecordingPersonList* PersonList() const;

 private:
  DWORD m_chatCookie = 0;
  DWORD m_listCookie = 0;
};
