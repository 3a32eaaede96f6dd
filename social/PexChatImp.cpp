/*
 * Connects the lobby's chat control with the game server. Typed text is prefixed with the
 * speaker's name, packed as a table chat body and sent; a received body is parsed, shown in the
 * control and then written to the log. Calls to the control go through CallControl, so a failing
 * one does not stop the work around it. The log path is fixed in the constructor, and the
 * destructor uses the same path to delete the file.
 */
#include "social/PexChatImp.h"

#include <unistd.h>

#include <ctime>

#include "net/CommunicationLayer.h"
#include "platform/base/Debug.h"
#include "platform/base/FixedString.h"
#include "platform/base/HostPath.h"
#include "platform/com/ComError.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/RuntimeFolder.h"
#include "res/ResourceIds.h"
#include "social/ControlCall.h"
#include "social/InDeskChat.h"
#include "table/PlayerManager.h"

namespace {
// Numbers the logs of the chat panes made in this process: log0 to log10, then log0 again.
int g_nChatLogCounter = 0;
}  // namespace

// Walks the text character by character, since a byte alone does not tell whether it is the first
// or second half of a pair. With limit 4, one single-byte and two double-byte characters (5 bytes)
// are cut to 3: the step from 3 to 5 would pass the limit.
CString CutCp936(const CString& text, int limit) {
  if (text.GetLength() <= limit) return text;
  int i = 0;
  while (i < limit) {
    const int n =
        (i + 1 < text.GetLength() && IsDBCSLeadByte936(static_cast<unsigned char>(text.GetAt(i)))) ? 2 : 1;
    if (i + n > limit) break;
    i += n;
  }
  return text.Left(i);
}

CPexChatImp::CPexChatImp() {
  // The log lies in the user's runtime folder, not in the folder the program was started from: a
  // game window that is killed leaves no stray file there. The process id keeps two game windows
  // apart.
  const CString folder = CutCp936(FromHostPath(RuntimeFolder()), 200);
  m_strLogPath.Format("%s\\log%d.%d", folder.GetString(), g_nChatLogCounter, static_cast<int>(::getpid()));
  g_nChatLogCounter = g_nChatLogCounter >= 10 ? 0 : g_nChatLogCounter + 1;
  // Without a folder no file is opened; Log then does nothing and the destructor has no file to
  // delete.
  if (!folder.IsEmpty()) m_Log.open(ToHostPath(m_strLogPath.GetString()), std::ios::out | std::ios::trunc);
}

CPexChatImp::~CPexChatImp() {
  if (m_Log.is_open()) {
    m_Log.close();
    ::DeleteFile(m_strLogPath);
  }
  // The interface is released here, before the base destructor destroys the window that hosts the
  // control.
  m_pControl.Release();
}

bool CPexChatImp::CreateControl(CWnd* parent) {
  // MakeControl writes straight into the pointer, so a reference still held from an earlier call
  // has to be dropped first.
  m_pControl.Release();
  if (!MakeControl(CLSID_LobbyChat, IDC_CHATCTRL, parent, IID_ChatControl,
                   reinterpret_cast<void**>(&m_pControl)))
    return false;
  // A failure in these settings does not change the result: the control exists and is still
  // usable.
  CallControl([](ChatControl& c) {
    ThrowIfFailed(c.SetBackColor(0xFFFFFF), IID_ChatControl);
    ThrowIfFailed(c.SetStyle(1), IID_ChatControl);
  });
  return true;
}

template <class F>
void CPexChatImp::CallControl(F&& call) {
  CallLobbyControl(m_pControl.p(), IID_ChatControl, "chat control", call);
}

PersonRecord* CPexChatImp::GetMe() { return GetPlayerManager()->GetMe(); }

void CPexChatImp::SendChat(ChatInfo* info, long, const char* typed) {
  if (!info || !typed) return;
  const CString text = CutCp936(typed, kMaxChatBytes);
  PersonRecord* me = GetMe();
  if (!me) return;
  CString prefix;
  // A watch index of -1 means a player at the table; any other value adds the watcher's mark to
  // the name.
  prefix.Format(me->watchno == -1 ? "%s(%s)说" : "%s(%s[旁观])说", FixedToString(me->nickname).GetString(),
                FixedToString(me->username).GetString());
  CPexChatMessage_InDesk message;
  message.m_Header.CopyFormat(*info);
  message.m_Header.m_nSenderId = me->id;
  message.m_Header.m_nSeat = me->seatno;
  message.m_Header.m_nWatchIndex = me->watchno;
  CString line;
  line.Format("%s：%s", prefix.GetString(), text.GetString());
  // The second cut is needed because the prefix comes on top of the text: a typed text of 400
  // bytes loses its end here so that the whole line fits in 400.
  message.m_strText = CutCp936(line, kMaxChatBytes);
  // Must be taken after the cut, as both the body's size and the number of copied bytes come from
  // it.
  message.m_nTextLength = message.m_strText.GetLength();
  if (!GetCommunicationLayer()->CanSendChat()) {
    ChatInfo red;
    red.m_crColor = RGB(255, 0, 0);
    AddReceivedLine(&red, "没有联接到聊天服务器，消息发送失败！");
    return;
  }
  // SendRaw gets no size for the body, so the header must carry exactly the length that Write
  // fills.
  MessageHeader header(TYPE_CHAT, message.GetBodyLength());
  MessageBuffer body;
  message.Write(body);
  GetCommunicationLayer()->SendRaw(&header, body.GetData());
}

void CPexChatImp::SendTemplate(ChatInfo* info, long ignored, const char* key) {
  if (!info || !key) return;
  // The loop goes on after a match, so each entry with this key sends its text.
  for (const TemplateEntry& entry : m_TemplatesA)
    if (entry.key == key) SendChat(info, ignored, entry.text);
}

int CPexChatImp::OnMessage(WORD type, DWORD, int, const BYTE* body, DWORD bodyLength) {
  if (type != TYPE_CHAT) return 0;
  CPexChatMessage_InDesk message;
  // A body too short for a header and its NUL carries no line.
  if (!message.Parse(body, bodyLength)) return 1;
  ChatInfo info = message.m_Header.ToChatInfo();
  AddReceivedLine(&info, message.m_strText);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[16];
  std::strftime(date, sizeof(date), "%m/%d/%y", &local);
  CString stamp, line;
  // The time is not padded with zeros: three seconds past 9:05 is written as 9:5:3.
  stamp.Format("%s %d:%d:%d", date, local.tm_hour, local.tm_min, local.tm_sec);
  line.Format("(%s)%s", stamp.GetString(), message.m_strText.GetString());
  Log(line);
  return 1;
}

void CPexChatImp::Log(const CString& line) {
  if (!m_Log.is_open()) return;
  m_Log << line.GetString() << '\n';
  // Flushed after each line so the file is up to date while the pane is open.
  m_Log.flush();
}

void CPexChatImp::AddLine(ChatInfo* info, const char* text) {
  if (!info || !text) return;
  PersonRecord* me = GetMe();
  // The line is marked as the user's own when its owner id is that of the user's record; without a
  // record it is not.
  const long own = me && info->m_nOwnerId == me->id ? 1 : 0;
  CallControl([&](ChatControl& c) { ThrowIfFailed(c.AddLine(info, own, text), IID_ChatControl); });
}

void CPexChatImp::AddReceivedLine(ChatInfo* info, const char* text) {
  if (!info || !text) return;
  CallControl([&](ChatControl& c) { ThrowIfFailed(c.AddLine(info, 0, text), IID_ChatControl); });
}

void CPexChatImp::AddLinkLine(ChatInfo* info, const char* link, const char* text) {
  if (!info || !link || !text) return;
  // The control takes the colour with red and blue the other way round.
  const COLORREF c = info->m_crColor;
  // Pure red, 0x000000FF, becomes 0x00FF0000; green and the top byte stay. The result is stored in
  // the caller's record.
  info->m_crColor = (c & 0xFF00FF00u) | ((c & 0xFF) << 16) | ((c >> 16) & 0xFF);
  CallControl([&](ChatControl& ctl) { ThrowIfFailed(ctl.AddLinkLine(info, link, text), IID_ChatControl); });
}

void CPexChatImp::InsertInputText(const char* text) {
  if (!text) return;
  CallControl([&](ChatControl& c) { ThrowIfFailed(c.InsertInputText(text), IID_ChatControl); });
}
