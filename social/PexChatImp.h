// The chat pane's room element: it hosts the lobby's chat control, sends what the user types as a
// table chat line, shows the received lines and the notices others hand it, and keeps a temporary
// log of the received chat that is deleted when the element goes.
#pragma once

#include <fstream>
#include <vector>

#include "platform/base/CString.h"
#include "platform/com/ComPtr.h"
#include "platform/lobby/LobbyControls.h"
#include "social/LobbyControlImp.h"

struct PersonRecord;

class CPexChatImp : public CLobbyControlImp {
 public:
  // The most bytes of a typed text, and of the line that goes out.
  static constexpr int kMaxChatBytes = 400;

  CPexChatImp();
  ~CPexChatImp() override;

  void Initialize() override {}
  void Refresh() override {}
  BOOL Create(CWnd* parent, CWnd* owner) override { return CreateHosted(parent, owner, "创建聊天错误"); }

  bool CreateControl(CWnd* parent) override;
  virtual void OnChatEvent3() {}
  virtual void OnChatEvent2() {}
  virtual PersonRecord* GetMe();
  // A received game message: TYPE_CHAT is shown and logged (1); any other type gives 0.
  virtual int OnMessage(WORD type, DWORD length, int reserved, const BYTE* body, DWORD bodyLength);
  // The user's line: "nickname(user name)说：text" to the server, when chat may be sent; otherwise
  // the failure text as a red line. Nothing is shown at sending: the line comes back from the server.
  virtual void SendChat(ChatInfo* info, long ignored, const char* text);
  // Nothing fills the template lists, so no key is found and nothing is sent.
  virtual void SendTemplate(ChatInfo* info, long ignored, const char* key);
  virtual void AddLinkLine(ChatInfo* info, const char* link, const char* text);
  virtual void AddLine(ChatInfo* info, const char* text);
  virtual void AddReceivedLine(ChatInfo* info, const char* text);
  virtual void InsertInputText(const char* text);

  // The control, or null when it could not be made.
  ChatControl* GetControl() const { return m_pControl; }
  const CString& GetLogPath() const { return m_strLogPath; }

 private:
  struct TemplateEntry {
    CString key, label, text;
  };
  // Runs one control call; a failure (a COM error) costs only that call.
  template <class F>
  void CallControl(F&& call);
  void Log(const CString& line);

  CString m_strLogPath;
  std::ofstream m_Log;
  std::vector<TemplateEntry> m_TemplatesA;  // key, label, template text
  std::vector<TemplateEntry> m_TemplatesB;  // key, greeting, farewell
  char m_szTemplateFileA[20] = {};
  char m_szTemplateFileB[20] = {};
  CComPtr<ChatControl> m_pControl;
};

// The first bytes of a CP936 text, at most `limit`, never ending inside a double-byte character.
CString CutCp936(const CString& text, int limit);
