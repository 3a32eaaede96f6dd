// The link to the game server as the main frame runs it: connecting (through the proxy when one is
// set), the login, the heartbeat and the two watchdogs with their reconnect and give-up, the
// two-phase receive state machine (a 32-byte header, then the body), the frame's own handling of the
// connection-level types, and the distribution of envelopes to the listener windows.
// The frame owns one and forwards its socket events and timers to it.
#pragma once

#include <cstdint>
#include <vector>

#include "net/LinkDialogs.h"
#include "platform/base/LifeToken.h"
#include "net/LinkHost.h"
#include "net/MessageRev.h"
#include "wire/MessageHeader.h"

struct HWND__;
using HWND = HWND__*;
class IGameSock;

constexpr UINT IDT_LOGINWATCH = 6;
constexpr UINT IDT_LINKWATCH = 7;
constexpr UINT LOGINWATCH_PERIOD_MS = 150000;
constexpr UINT LINKWATCH_PERIOD_MS = 45000;
constexpr UINT LINKWATCH_RETRY_MS = 5000;
// Longest body the link accepts; a longer frame is skipped unread.
constexpr DWORD MAX_FRAME_BODY = 1u << 20;

// What the link needs of its window.
class ILinkWindow {
 public:
  virtual ~ILinkWindow() = default;
  virtual void SetLinkTimer(UINT id, UINT ms) = 0;
  virtual void KillLinkTimer(UINT id) = 0;
  // Posts WM_GAMEMESSAGE with the envelope; false when the window is gone.
  virtual bool PostGameMessage(HWND listener, CMessageRev* envelope) = 0;
  // A modal message box; a caption shows it with the information icon.
  virtual void ShowMessageBox(const char* text, const char* caption) = 0;
  // A modal yes/no question; true for yes.
  virtual bool AskYesNo(const char* text) = 0;
  // The frame's CloseGame: the closing flag, then WM_CLOSE to the main window.
  virtual void CloseGame() = 0;
};

class CServerLink : public ILinkHost {
 public:
  CServerLink(ILinkWindow& window, IGameSock* sock);
  ~CServerLink() override;
  CServerLink(const CServerLink&) = delete;
  CServerLink& operator=(const CServerLink&) = delete;

  void SetGameSock(IGameSock* sock) { m_pSock = sock; }

  void ConnectServer();
  void OnSocketConnect(short result);
  void OnSocketReceive(const BYTE* data, long count);
  // Handles the link's timers; false for any other id.
  bool OnTimer(UINT id);

  void AddListener(HWND listener) { m_Listeners.push_back(listener); }
  const std::vector<HWND>& GetListeners() const { return m_Listeners; }
  void SetClosing(bool closing) { m_bClosing = closing; }
  bool IsClosing() const { return m_bClosing; }

  // ILinkHost
  IGameSock* GetGameSock() override { return m_pSock; }
  void RestartHeartbeat() override;
  void PostToListeners(const MessageHeader& header, const BYTE* body) override;

  // State, for tests and the frame.
  WORD GetRetries() const { return m_nRetries; }
  bool IsGivenUp() const { return m_bGivenUp; }
  bool IsExpectingHeader() const { return m_phase == Phase::Header; }
  int GetCurrentType() const { return m_nCurrentType; }

 private:
  enum class Phase { Header, Body, MoveList, Skip };
  void Receive(long n);
  void ResetLinkState();
  void Close();
  void HandleHeader(const BYTE* data, long count);
  void HandleBody(const BYTE* data, long count);
  void FinishBody(const BYTE* data, DWORD n);  // own handling, posting, next header
  void SkipThenHeader(DWORD remaining);
  // The frame's own handling of a type; false when it closed the game (the message goes no further).
  bool HandleOwnType(WORD type, const BYTE* body, DWORD n);
  // The link's modal notices and questions. Their loops dispatch everything, so the frame (and this
  // link with it) may be gone when they return: each reports whether the link lives on.
  bool Notice(const char* text);
  bool Box(const char* text, const char* caption);
  bool Verify(const char* text, const char* yes, const char* no, bool* answer);
  // The watchdogs have given the game up: nothing reconnects, asks or closes again.
  void GiveUp();
  void SaveGame(int mode);

  ILinkWindow& m_window;
  IGameSock* m_pSock;
  std::vector<HWND> m_Listeners;
  WORD m_nRetries = 0;
  bool m_bClosing = false;
  int m_nCurrentType = -1;
  Phase m_phase = Phase::Header;
  long m_nRequested = 0;
  DWORD m_nSkipRemaining = 0;
  // Advanced by every (re)connection and close: a handler that comes back from a modal notice to a
  // different connection leaves the stream alone.
  std::uint64_t m_nConnection = 0;
  bool m_bGivenUp = false;
  CLifeToken m_life;
};

// Bytes of body the frame's handling or the listeners read for a type received from the server;
// a shorter body is dropped. 0 for types whose body nobody reads (or of any length).
DWORD RequiredBodySize(WORD type);
