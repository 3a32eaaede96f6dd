/*
 * Records the calls made on the lobby's chat and person list controls and then passes them to the
 * real controls, so that a test can read the calls while the widgets still work. A LobbyDoubles
 * object registers factories for both class ids, and a control created through COM under one of
 * them is then a recording double. Its constructor stores its address in a global, which Chat()
 * and PersonList() return. The LobbyDoubles object must therefore exist before the controls are
 * created. Setting a double's result to a failure code makes its calls fail after they are
 * recorded, without reaching the real control.
 */
#include "tests/support/LobbyDoubles.h"

#include <cstdio>

#include "platform/base/FixedString.h"

namespace {
// Both point to the double created last and own nothing; they are null while there is none.
RecordingChat* g_chat = nullptr;
RecordingPersonList* g_list = nullptr;

std::string Hex(COLORREF c) {
  char buffer[16];
  // A COLORREF holds red in its lowest byte, so RGB(200, 0, 0) becomes "000000C8".
  std::snprintf(buffer, sizeof(buffer), "%08X", static_cast<unsigned>(c));
  return buffer;
}
}  // namespace

// Only fields that matter to the method are added, and text comes last and only if not empty: an
// own line "hi" in RGB(200, 0, 0) gives "AddLine own=1 color=000000C8 text=hi".
std::string ChatCall::Describe() const {
  std::string s = method;
  if (method == "AddLine") s += " own=" + std::to_string(number) + " color=" + Hex(info.m_crColor);
  if (method == "AddLinkLine") s += " color=" + Hex(info.m_crColor) + " link=" + link;
  if (method == "SetStyle" || method == "SetBackColor") s += " " + Hex(static_cast<COLORREF>(number));
  if (!text.empty()) s += " text=" + text;
  return s;
}

RecordingChat::RecordingChat() { g_chat = this; }
RecordingChat::~RecordingChat() {
  // If a newer double has already taken the global, destroying the older one must not clear it.
  if (g_chat == this) g_chat = nullptr;
}

// Lines whose call was made to fail are included, as they are recorded first; link lines and
// action lines are not.
std::vector<std::string> RecordingChat::Lines() const {
  std::vector<std::string> lines;
  for (const ChatCall& c : calls)
    if (c.method == "AddLine") lines.push_back(c.text);
  return lines;
}

void RecordingChat::FireSend(const char* cp936, ChatInfo info) {
  // The event carries the address of this function's own copy of info, so a receiver must not keep
  // the pointer after the event returns.
  Fire(1, {MakeVariantIntPtr(reinterpret_cast<INT_PTR>(&info)), MakeVariantI4(0), MakeVariantBstr(cp936)});
}

void RecordingChat::FireActionClick(void* action, HWND notify) {
  Fire(7, {MakeVariantIntPtr(reinterpret_cast<INT_PTR>(action)),
           MakeVariantIntPtr(reinterpret_cast<INT_PTR>(notify))});
}

HRESULT RecordingChat::AddLine(ChatInfo* info, long ownLine, LPCSTR text) {
  // The info is copied because the caller's object may be gone when the test looks. A null info is
  // recorded as a default ChatInfo and a null text as an empty string, while the real control
  // below still gets the original pointers.
  ChatCall c{"AddLine", info ? *info : ChatInfo(), ownLine, text ? text : "", "", {}};
  calls.push_back(c);
  return FAILED(result) ? result : CLobbyChat::AddLine(info, ownLine, text);
}

HRESULT RecordingChat::SetStyle(long style) {
  calls.push_back(ChatCall{"SetStyle", {}, style, "", "", {}});
  return FAILED(result) ? result : CLobbyChat::SetStyle(style);
}

HRESULT RecordingChat::SetBackColor(long color) {
  calls.push_back(ChatCall{"SetBackColor", {}, color, "", "", {}});
  return FAILED(result) ? result : CLobbyChat::SetBackColor(color);
}

HRESULT RecordingChat::AddLinkLine(ChatInfo* info, LPCSTR link, LPCSTR text) {
  calls.push_back(
      ChatCall{"AddLinkLine", info ? *info : ChatInfo(), 0, text ? text : "", link ? link : "", {}});
  return FAILED(result) ? result : CLobbyChat::AddLinkLine(info, link, text);
}

HRESULT RecordingChat::InsertInputText(LPCSTR text) {
  calls.push_back(ChatCall{"InsertInputText", {}, 0, text ? text : "", "", {}});
  return FAILED(result) ? result : CLobbyChat::InsertInputText(text);
}

HRESULT RecordingChat::AddActionLine(ChatActionLine* line, long reserved) {
  ChatCall c{"AddActionLine", {}, reserved, line ? FixedToString(line->m_szText).GetString() : "", "", {}};
  // The whole action line is kept as well as its text, so a test can look at its other fields; for
  // a null line the action stays at its default.
  if (line) c.action = *line;
  calls.push_back(c);
  return FAILED(result) ? result : CLobbyChat::AddActionLine(line, reserved);
}

std::string ListCall::Describe() const {
  std::string s = method;
  // A zero number is left out, except for AddColumn, where 0 is a real column index: SetListMode
  // with 0 reads "SetListMode", but the first column reads "AddColumn 0" and its title.
  if (number || method == "AddColumn") s += " " + std::to_string(number);
  if (!text.empty()) s += " " + text;
  return s;
}

RecordingPersonList::RecordingPersonList() { g_list = this; }
RecordingPersonList::~RecordingPersonList() {
  // As with the chat, only the current double clears the global.
  if (g_list == this) g_list = nullptr;
}

std::vector<std::string> RecordingPersonList::Methods() const {
  std::vector<std::string> out;
  for (const ListCall& c : calls) out.push_back(c.method);
  return out;
}

// The rows come from the real list window and not from the recorded calls, so they show what the
// list made of them. Before there is a window the result is empty.
std::vector<void*> RecordingPersonList::Rows() const { return Wnd() ? Wnd()->Rows() : std::vector<void*>(); }

void RecordingPersonList::FireChosen(void* record) {
  Fire(4, {MakeVariantIntPtr(reinterpret_cast<INT_PTR>(record))});
}

HRESULT RecordingPersonList::Record(const char* method, void* record, long number, std::string text) {
  calls.push_back(ListCall{method, record, number, std::move(text)});
  // The answer is the code set by the test, and Pass uses it to decide whether the real list is
  // called.
  return result;
}

namespace {
// A recorded call's answer: the double's failure, or what the real list answers.
template <class F>
HRESULT Pass(HRESULT recorded, F&& real) {
  // The recording is done by then, because Record runs as an argument of Pass. Only a failure
  // replaces the real answer: with result set to S_FALSE the real method still runs and its own
  // code is returned.
  return FAILED(recorded) ? recorded : real();
}
}  // namespace

HRESULT RecordingPersonList::SetImageLists(HIMAGELIST heads, HIMAGELIST states) {
  // The handles are not recorded, only that the call was made.
  return Pass(Record("SetImageLists"), [&] { return CLobbyPersonList::SetImageLists(heads, states); });
}
HRESULT RecordingPersonList::AddPerson(void* record) {
  return Pass(Record("AddPerson", record), [&] { return CLobbyPersonList::AddPerson(record); });
}
HRESULT RecordingPersonList::SetBackColor(COLORREF c) {
  // The color is kept as the call's number, so black, which is 0, does not show in Describe().
  return Pass(Record("SetBackColor", nullptr, static_cast<long>(c)),
              [&] { return CLobbyPersonList::SetBackColor(c); });
}
HRESULT RecordingPersonList::SetSelfBackColor(COLORREF c) {
  return Pass(Record("SetSelfBackColor", nullptr, static_cast<long>(c)),
              [&] { return CLobbyPersonList::SetSelfBackColor(c); });
}
HRESULT RecordingPersonList::SetAccentColor(COLORREF c) {
  return Pass(Record("SetAccentColor", nullptr, static_cast<long>(c)),
              [&] { return CLobbyPersonList::SetAccentColor(c); });
}
HRESULT RecordingPersonList::SetAltAccentColor(COLORREF c) {
  return Pass(Record("SetAltAccentColor", nullptr, static_cast<long>(c)),
              [&] { return CLobbyPersonList::SetAltAccentColor(c); });
}
HRESULT RecordingPersonList::SetSelectBackColor(COLORREF c) {
  return Pass(Record("SetSelectBackColor", nullptr, static_cast<long>(c)),
              [&] { return CLobbyPersonList::SetSelectBackColor(c); });
}
HRESULT RecordingPersonList::SetSelectTextColor(COLORREF c) {
  return Pass(Record("SetSelectTextColor", nullptr, static_cast<long>(c)),
              [&] { return CLobbyPersonList::SetSelectTextColor(c); });
}
HRESULT RecordingPersonList::SetTextColor(COLORREF c) {
  return Pass(Record("SetTextColor", nullptr, static_cast<long>(c)),
              [&] { return CLobbyPersonList::SetTextColor(c); });
}
HRESULT RecordingPersonList::Redraw() {
  return Pass(Record("Redraw"), [&] { return CLobbyPersonList::Redraw(); });
}
HRESULT RecordingPersonList::SetMySelf(void* record) {
  return Pass(Record("SetMySelf", record), [&] { return CLobbyPersonList::SetMySelf(record); });
}
HRESULT RecordingPersonList::RemovePerson(void* record) {
  return Pass(Record("RemovePerson", record), [&] { return CLobbyPersonList::RemovePerson(record); });
}
HRESULT RecordingPersonList::AddColumn(ColumnInfo* column) {
  // A null column is recorded with index -1 and no title, which keeps it apart from column 0.
  return Pass(Record("AddColumn", nullptr, column ? column->m_nIndex : -1,
                     column ? column->m_strTitle.GetString() : ""),
              [&] { return CLobbyPersonList::AddColumn(column); });
}
HRESULT RecordingPersonList::ResetColumns() {
  return Pass(Record("ResetColumns"), [&] { return CLobbyPersonList::ResetColumns(); });
}
HRESULT RecordingPersonList::RemoveAll() {
  return Pass(Record("RemoveAll"), [&] { return CLobbyPersonList::RemoveAll(); });
}
HRESULT RecordingPersonList::SetBackBitmap(HBITMAP bitmap) {
  return Pass(Record("SetBackBitmap"), [&] { return CLobbyPersonList::SetBackBitmap(bitmap); });
}
HRESULT RecordingPersonList::SetListMode(long mode) {
  return Pass(Record("SetListMode", nullptr, mode), [&] { return CLobbyPersonList::SetListMode(mode); });
}
HRESULT RecordingPersonList::SetAvatarInfo(void* avatar, long size) {
  // The avatar pointer goes into the field that holds the person record in other calls.
  return Pass(Record("SetAvatarInfo", avatar, size),
              [&] { return CLobbyPersonList::SetAvatarInfo(avatar, size); });
}

LobbyDoubles::LobbyDoubles() {
  // The factories are static because COM keeps pointers to them while they are registered, and
  // each later LobbyDoubles object registers the same two again.
  static CControlFactory<RecordingChat> chat;
  static CControlFactory<RecordingPersonList> list;
  CoRegisterClassObject(CLSID_LobbyChat, &chat, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_chatCookie);
  CoRegisterClassObject(CLSID_LobbyPersonList, &list, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                        &m_listCookie);
}

LobbyDoubles::~LobbyDoubles() {
  // Revoking only stops new controls from being made as doubles; those that exist live on by their
  // own reference counts.
  CoRevokeClassObject(m_chatCookie);
  CoRevokeClassObject(m_listCookie);
}

// Null until the program has created the control and again after it is destroyed. No reference is
// added, so a test must not use the pointer beyond the control's life.
RecordingChat* LobbyDoubles::Chat() const { return g_chat; }
RecordingPersonList* LobbyDoubles::PersonList() const { return g_list; }
