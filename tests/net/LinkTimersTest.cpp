/*
 * Runs the link's heartbeat, link watch and login watch on a virtual clock and checks what their
 * expiries do. A test moves time with Advance, which fires due timers into the link, and plays the
 * socket's part itself by reporting connection results and server bytes. The first expiry of a
 * watch reconnects and counts a retry, a successful connection sets the count back to 0, and a
 * second expiry without one gives up and closes the game. Several deadlines are tested from both
 * sides, one millisecond early and on the dot. Local mode and the choice of proxy kind are checked
 * too.
 */
#include <string>
#include <utility>

#include "platform/base/ByteOrder.h"
#include "tests/net/LinkFixture.h"

namespace {

using testsupport::BuildServerFrame;

class LinkTimersTest : public LinkTest {
 protected:
  void SetUp() override {
    LinkTest::SetUp();
    SeatPlayers();
  }
  int HeartbeatsSent() const {
    int n = 0;
    // The message type is the first two bytes of a frame, high byte first.
    for (const Bytes& f : sock.sent) n += LoadU16BE(f.data()) == TYPE_HEARTBEAT;
    return n;
  }
};

TEST_F(LinkTimersTest, HeartbeatFallsDue30SecondsAfterTheLastFrameSent) {
  Connect();
  Sequence(50);
  // With no server bytes coming, its 45 seconds would run out within the 80 that this test plays.
  window.KillLinkTimer(IDT_LINKWATCH);  // this test looks at the heartbeat alone
  ASSERT_EQ(HeartbeatsSent(), 1);
  window.Advance(29999);
  EXPECT_EQ(HeartbeatsSent(), 1);
  window.Advance(1);
  EXPECT_EQ(HeartbeatsSent(), 2);
  // Any frame sent restarts the period.
  window.Advance(20000);
  MoveRecord m;
  MessageHeader h(TYPE_MOVE, MoveRecord::Size());
  GetCommunicationLayer()->SendMsg(&h, &m);
  // The move went out at 50000, so the next heartbeat is due at 80000; this step passes 60000,
  // where the old period would have ended, with nothing sent.
  window.Advance(29999);
  EXPECT_EQ(HeartbeatsSent(), 2);
  window.Advance(1);
  EXPECT_EQ(HeartbeatsSent(), 3);
}

TEST_F(LinkTimersTest, LinkWatchdogReconnectsAndALoginResetsTheRetries) {
  Connect();
  ServerSends(BuildServerFrame(TYPE_USERLIST, {}));  // answered: the login watch ends
  EXPECT_EQ(window.DueIn(IDT_LINKWATCH), 45000u);
  window.Advance(44999);
  EXPECT_EQ(sock.connects.size(), 1u);
  window.Advance(1);
  ASSERT_EQ(sock.connects.size(), 2u);
  EXPECT_EQ(link.GetRetries(), 1);
  EXPECT_EQ(g_bReconnecting, 1);
  EXPECT_EQ(notices, std::vector<std::string>{"正在断线重连，请稍后……"});
  link.OnSocketConnect(1);
  EXPECT_EQ(link.GetRetries(), 0);
  EXPECT_EQ(g_bReconnecting, 0);
  EXPECT_EQ(window.closeGames, 0);
}

TEST_F(LinkTimersTest, ConnectFailingTwiceAsksToSaveAndCloses) {
  std::vector<int> saves;
  GetLinkDialogs().saveGame = [&](int mode) { saves.push_back(mode); };
  window.answer = true;  // "保存"
  link.ConnectServer();
  link.OnSocketConnect(0);
  EXPECT_EQ(notices, std::vector<std::string>{"没能成功连上游戏服务器！！"});
  // A refused connection leaves a short wait of 5000 before the next try, against the 45000 of a
  // link that went silent.
  EXPECT_EQ(window.DueIn(IDT_LINKWATCH), 5000u);
  EXPECT_EQ(g_bReconnecting, 1);
  window.Advance(5000);
  EXPECT_EQ(link.GetRetries(), 1);
  EXPECT_EQ(notices.back(), "正在断线重连，请稍后……");
  link.OnSocketConnect(0);
  window.Advance(4999);
  EXPECT_EQ(window.closeGames, 0);
  window.Advance(1);
  // The "? " is put there by AskYesNo, so this also proves that a question was asked and not a
  // plain message shown.
  EXPECT_EQ(window.boxes, std::vector<std::string>{"? 不能连接服务器，游戏结束，您要保存棋局么？"});
  EXPECT_EQ(saves, std::vector<int>{2});
  EXPECT_EQ(g_nGameState, 3);
  EXPECT_EQ(window.closeGames, 1);
  EXPECT_EQ(link.GetRetries(), 0);
  EXPECT_FALSE(window.Armed(IDT_LINKWATCH));
}

TEST_F(LinkTimersTest, LoginWatchdogGivesUpAtTheSecondExpiryWithoutASaveQuestion) {
  Connect();
  window.timers.erase(IDT_LINKWATCH);
  window.Advance(150000);
  EXPECT_EQ(link.GetRetries(), 1);
  EXPECT_EQ(sock.connects.size(), 2u);
  // The expiry leaves this watch off; the next login arms it again.
  EXPECT_FALSE(window.Armed(IDT_LOGINWATCH));
  EXPECT_EQ(window.closeGames, 0);
  link.OnSocketConnect(1);  // logs in again, arms the watch, but retries start at 0 again...
  EXPECT_EQ(link.GetRetries(), 0);
  // ...so a link that never answers gives up only after two more expiries.
  window.timers.erase(IDT_LINKWATCH);
  window.Advance(150000);
  EXPECT_EQ(window.closeGames, 0);
  // Put back by hand: the last expiry switched the watch off, and arming it through
  // OnSocketConnect(1) would set the retries to 0, so this expiry would count as a first one
  // again.
  window.timers[IDT_LOGINWATCH] = {150000, window.now + 150000};
  window.Advance(150000);
  EXPECT_EQ(window.boxes, std::vector<std::string>{"不能连接服务器，游戏结束 | 中国象棋-翠岫游戏"});
  EXPECT_EQ(window.closeGames, 1);
  EXPECT_EQ(g_nGameState, 3);
}

// Under the give-up question the loop keeps running: with the server refusing, the watchdog's own
// retries fail again and a reconnect may even succeed. After the first give-up nothing reconnects,
// logs in, asks again or closes a second time.
TEST_F(LinkTimersTest, AfterTheGiveUpNothingReconnectsAsksOrClosesAgain) {
  std::vector<int> saves;
  GetLinkDialogs().saveGame = [&](int mode) { saves.push_back(mode); };
  link.ConnectServer();
  link.OnSocketConnect(0);
  window.Advance(5000);
  link.OnSocketConnect(0);
  size_t connects = 0, sent = 0;
  bool asked = false;
  window.onBox = [&](const std::string&) {
    // Only the first box plays the events below; a second one would show up in boxes instead of
    // nesting further.
    if (std::exchange(asked, true)) return;
    connects = sock.connects.size();
    sent = sock.sent.size();
    for (int i = 0; i < 3; ++i) {
      link.OnSocketConnect(0);
      window.Advance(5000);
    }
    window.Advance(150000);
    link.OnSocketConnect(1);  // a connection that still came through
    EXPECT_EQ(sock.connects.size(), connects);
    EXPECT_EQ(sock.sent.size(), sent);  // no login
  };
  window.answer = true;
  window.Advance(5000);
  EXPECT_EQ(window.boxes, std::vector<std::string>{"? 不能连接服务器，游戏结束，您要保存棋局么？"});
  EXPECT_EQ(saves, std::vector<int>{2});
  EXPECT_EQ(window.closeGames, 1);
  EXPECT_TRUE(link.IsGivenUp());
  window.Advance(600000);
  EXPECT_EQ(window.boxes.size(), 1u);
  EXPECT_EQ(window.closeGames, 1);
}

// A new connection's first frame carries the start values, whichever watchdog rebuilt the link.
TEST_F(LinkTimersTest, AReconnectAfterTheLoginWatchdogLogsInWithTheStartValues) {
  Connect();
  // Copied before the sequence arrives; a login numbered from 50 would not match it byte for byte.
  const Bytes firstLogin = sock.sent.back();
  Sequence(50);  // the server's counters for this connection
  window.timers.erase(IDT_LINKWATCH);
  window.Advance(150000);  // the login watchdog reconnects
  ASSERT_EQ(sock.connects.size(), 2u);
  link.OnSocketConnect(1);
  EXPECT_EQ(sock.sent.back(), firstLogin);
}

TEST_F(LinkTimersTest, LocalModeNeitherConnectsNorRunsLinkTimers) {
  g_nLocalMode = 1;
  link.ConnectServer();
  EXPECT_TRUE(sock.connects.empty());
  EXPECT_EQ(sock.closes, 0);
  EXPECT_TRUE(window.timers.empty());
  link.OnTimer(IDT_HEARTBEAT);
  EXPECT_TRUE(sock.sent.empty());
}

TEST_F(LinkTimersTest, ProxySettingsChooseTheKind) {
  g_nUseProxy = 1;
  g_strProxyIp = "10.0.0.5";
  g_nProxyPort = 1080;
  g_strProxyUser = "u";
  g_strProxyPassword = "p";
  // The rows cover three settings: 0 gives kind 1 without a login, password or not; 1 makes the
  // login call either way, with an empty user for kind 2 and the real one for kind 3; 2 keeps kind
  // 4 and adds the login only when a password is needed.
  struct Row {
    SHORT socks4;
    int password;
    short kind;
    bool login;
    const char* user;
  } const rows[] = {{0, 0, 1, false, ""}, {0, 1, 1, false, ""}, {1, 0, 2, true, ""},
                    {1, 1, 3, true, "u"}, {2, 0, 4, false, ""}, {2, 1, 4, true, "u"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.socks4) + "/" + std::to_string(r.password));
    g_nProxySocks4 = r.socks4;
    g_nProxyNeedsPassword = r.password;
    sock.proxies.clear();
    link.ConnectServer();
    ASSERT_EQ(sock.proxies.size(), 1u);
    EXPECT_EQ(sock.proxies[0].kind, r.kind);
    EXPECT_EQ(sock.proxies[0].login, r.login);
    EXPECT_EQ(sock.proxies[0].user, r.user);
    EXPECT_EQ(sock.proxies[0].host, "10.0.0.5");
    EXPECT_EQ(sock.proxies[0].port, 1080);
  }
  g_nUseProxy = 0;
  g_strProxyPassword.Empty();
}

}  // namespace
