// A main frame's link without windows: a fake socket control that records every call and hands the
// server's bytes over exactly as asked, and a fake window with a virtual clock for the link's timers.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/GlobalState.h"
#include "net/CommunicationLayer.h"
#include "net/LinkDialogs.h"
#include "net/ServerLink.h"
#include "net/TableNotice.h"
#include "platform/sock/GameSock.h"
#include "table/PlayerManager.h"
#include "tests/support/FakeGameServer.h"
#include "wire/ProtocolValues.h"

using testsupport::Bytes;

class FakeSock : public IGameSock {
 public:
  struct ProxyCall {
    short kind;
    std::string host;
    long port;
    std::string user, password;
    // Tells a SetProxyLogin call from a SetProxy call, as both go into the same list; an empty
    // user alone could mean either.
    bool login;
  };
  std::vector<std::pair<std::string, long>> connects;
  std::vector<ProxyCall> proxies;
  std::vector<Bytes> sent;
  std::vector<long> receives;  // every Receive request, in order
  // The size of the one outstanding request, 0 for none. A new Receive replaces it and Close drops
  // it, so Pump delivers nothing to a closed socket.
  long wanted = 0;
  int closes = 0;

  void Close() override {
    ++closes;
    wanted = 0;
  }
  // True means only that the attempt was recorded. No result follows by itself: a test reports it
  // through link.OnSocketConnect, 1 for connected and 0 for refused.
  bool Connect(const char* host, long port) override {
    connects.emplace_back(host, port);
    return true;
  }
  short Send(const void* data, short count, short) override {
    const auto* p = static_cast<const std::uint8_t*>(data);
    sent.emplace_back(p, p + count);
    return count;
  }
  void SetProxy(short kind, const char* host, long port) override {
    proxies.push_back({kind, host, port, "", "", false});
  }
  void SetProxyLogin(short kind, const char* host, long port, const char* user,
                     const char* password) override {
    proxies.push_back({kind, host, port, user, password, true});
  }
  bool Receive(long count) override {
    receives.push_back(count);
    wanted = count;
    return true;
  }
};

class FakeWindow : public ILinkWindow {
 public:
  struct Timer {
    UINT period;
    std::uint64_t due;
  };
  std::uint64_t now = 0;
  std::map<UINT, Timer> timers;
  std::vector<std::pair<HWND, CMessageRev*>> posted;
  std::vector<HWND> deadWindows;
  std::vector<std::string> boxes;  // text, with " | caption" when given
  // Runs while the box counts as open, before the call returns, so a test can play events that
  // arrive under a modal box. For a question, answer is read afterwards and can still be changed
  // here.
  std::function<void(const std::string&)> onBox;
  bool answer = false;
  int closeGames = 0;
  std::function<void(UINT)> onTimer;  // the frame's WM_TIMER

  void SetLinkTimer(UINT id, UINT ms) override { timers[id] = Timer{ms, now + ms}; }
  void KillLinkTimer(UINT id) override { timers.erase(id); }
  bool PostGameMessage(HWND listener, CMessageRev* envelope) override {
    // A refused post leaves no entry, so ReleaseAll will not release that envelope.
    if (std::find(deadWindows.begin(), deadWindows.end(), listener) != deadWindows.end()) return false;
    posted.emplace_back(listener, envelope);
    return true;
  }
  void ShowMessageBox(const char* text, const char* caption) override {
    boxes.push_back(std::string(text) + (caption ? std::string(" | ") + caption : ""));
    if (onBox) onBox(boxes.back());
  }
  bool AskYesNo(const char* text) override {
    boxes.push_back(std::string("? ") + text);
    if (onBox) onBox(boxes.back());
    return answer;
  }
  void CloseGame() override { ++closeGames; }

  // Moves the virtual clock, firing the (periodic) timers in deadline order.
  void Advance(std::uint64_t ms) {
    const std::uint64_t end = now + ms;
    for (;;) {
      // Searched anew on each pass, because a callback may set or kill timers. Equal deadlines
      // fire in order of id, and one that falls exactly on end still fires: a period of 30000 set
      // at 0 fires twice in Advance(60000).
      auto next = std::min_element(timers.begin(), timers.end(),
                                   [](const auto& a, const auto& b) { return a.second.due < b.second.due; });
      if (next == timers.end() || next->second.due > end) break;
      now = next->second.due;
      // The next deadline is set before the callback runs, so a SetLinkTimer or KillLinkTimer made
      // in it has the last word.
      next->second.due = now + next->second.period;
      const UINT id = next->first;
      if (onTimer) onTimer(id);
    }
    now = end;
  }
  bool Armed(UINT id) const { return timers.count(id) != 0; }
  // Throws for a timer that is not set, so a test that asks for the time left also proves the
  // timer armed.
  std::uint64_t DueIn(UINT id) const { return timers.at(id).due - now; }
  // Releases every posted envelope once, as the listeners do.
  void ReleaseAll() {
    for (auto& [hwnd, envelope] : posted) envelope->Release();
    posted.clear();
  }
};

// Just a distinct non-null value to record and compare; no window stands behind it.
inline HWND FakeHwnd(int n) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1000 + n)); }

class LinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProtocolValues(DefaultProtocolValues());
    ResetGlobalValues();
    ResetLinkCounters();  // as the link (made before SetUp) set them
    g_nLocalMode = 0;
    g_nSeatCount = 2;
    g_strGameServerIp = "127.0.0.1";
    g_nGameServerPort = 7000;
    g_nDeskNo = 12;
    g_nGameType = 103;
    g_nGameSubType = 1;
    g_nServiceType = 2;
    window.onTimer = [this](UINT id) { link.OnTimer(id); };
    SetTableNoticeSink([this](const char* text) { notices.push_back(text); });
    link.AddListener(FakeHwnd(1));
  }
  void TearDown() override {
    // The recorded envelopes must be released before the count at the end, where one still alive
    // fails the test.
    window.ReleaseAll();
    // The sink captures this fixture and must not outlive it.
    SetTableNoticeSink(nullptr);
    GetLinkDialogs() = LinkDialogs{};
    DestroyCommunicationLayer();
    DestroyPlayerManager();
    ResetGlobalValues();
    EXPECT_EQ(CMessageRev::LiveCount(), 0);
  }

  // A seated local user (id 1001, seat 0, watcher slot 3) and the opponent (1002, seat 1).
  void SeatPlayers() {
    for (auto [id, seat, name] : {std::tuple{1001u, SHORT(0), "me"}, std::tuple{1002u, SHORT(1), "you"}}) {
      UserInfoBody u;
      u.id = id;
      u.status = 4;
      u.seatno = seat;
      u.watchno = 3;
      std::strncpy(u.username, name, 10);
      std::strncpy(u.nickname, name, 10);
      GetPlayerManager()->AddPerson(&u);
    }
    GetPlayerManager()->SetMyId(1001);
  }
  // Connects and logs in; the login frame is sock.sent.back().
  void Connect() {
    link.ConnectServer();
    link.OnSocketConnect(1);
  }
  // The server's bytes, handed over in exactly the amounts the link asks for.
  void ServerSends(const Bytes& bytes) {
    m_stream.insert(m_stream.end(), bytes.begin(), bytes.end());
    Pump();
  }
  void Pump() {
    // Nothing goes over until the whole request is there: with 32 wanted and 40 buffered, 32 are
    // delivered and 8 wait for the next request.
    while (sock.wanted > 0 && m_stream.size() >= size_t(sock.wanted)) {
      const long n = sock.wanted;
      // Cleared before the bytes are handed over, since the link may ask for its next amount from
      // inside OnSocketReceive; clearing it afterwards would wipe that request and end the loop.
      sock.wanted = 0;
      const Bytes chunk(m_stream.begin(), m_stream.begin() + n);
      m_stream.erase(m_stream.begin(), m_stream.begin() + n);
      link.OnSocketReceive(chunk.data(), n);
    }
  }
  template <class Body>
  void ServerSendsBody(WORD type, const Body& body) {
    ServerSends(testsupport::BuildServerFrame(type, testsupport::BodyBytes(body)));
  }
  void Sequence(DWORD client, DWORD comm = 0x55AA) {
    SequenceBody s;
    s.m_nSequence_Client = client;
    s.m_nSequence_Comm = comm;
    s.m_nSequence_Server = 9;
    ServerSendsBody(TYPE_SEQUENCE, s);
  }
  std::vector<WORD> PostedTypes() const {
    std::vector<WORD> types;
    for (const auto& [hwnd, envelope] : window.posted) types.push_back(envelope->GetType());
    return types;
  }

  FakeSock sock;
  FakeWindow window;
  // Declared after sock and window, which it is built on, so that they exist before it and are
  // destroyed after it.
  CServerLink link{window, &sock};
  std::vector<std::string> notices;
  std::deque<std::uint8_t> m_stream;
};
