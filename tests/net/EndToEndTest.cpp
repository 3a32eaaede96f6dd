// The link against the fake game server over loopback TCP: connect, login, sequence, user list and
// join result, then moves both ways, every client frame checked by the server.
#include "platform/base/ByteOrder.h"
#include "platform/sock/GameSock.h"
#include "tests/net/LinkFixture.h"

namespace {

struct Forward : IGameSockEvents {
  CServerLink* link = nullptr;
  void OnSocketConnect(short result) override { link->OnSocketConnect(result); }
  void OnSocketReceive(const std::uint8_t* data, long count) override { link->OnSocketReceive(data, count); }
};

class EndToEndTest : public LinkTest {};

TEST_F(EndToEndTest, LoginSequenceUserListAndMovesBothWaysOverLoopback) {
  SeatPlayers();
  std::uint64_t now = 0;
  sock::PollLoop loop([&now] { return now; });
  testsupport::FakeGameServer server(loop);
  server.SetSequence(90000, 0x0C0FFEE0, 3);
  server.SetRelay(true);
  for (auto [id, seat] : {std::pair{1001u, SHORT(0)}, std::pair{1002u, SHORT(1)}}) {
    UserInfoBody u;
    u.id = id, u.status = 4, u.seatno = seat;
    server.AddUser(u);
  }
  Forward forward;
  CGameSock tcp(loop, std::make_shared<sock::TcpTransport>(), &forward);
  FakeWindow win;
  CServerLink client(win, &tcp);
  forward.link = &client;
  client.AddListener(FakeHwnd(1));
  g_nGameServerPort = server.Port();

  client.ConnectServer();
  auto posted = [&win](WORD type) {
    int n = 0;
    for (const auto& [hwnd, envelope] : win.posted) n += envelope->GetType() == type;
    return n;
  };
  ASSERT_TRUE(loop.RunUntil([&] { return posted(TYPE_JOINRESULT) == 1; }));
  EXPECT_EQ(g_bSequenced, 1);
  EXPECT_EQ(posted(TYPE_USERLIST), 1);
  EXPECT_FALSE(win.Armed(IDT_LOGINWATCH));
  testsupport::FakeGameServer::Session* session = server.SessionOf(1001);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(session->login.m_nDeskNo, 12);

  // Our moves go out and come back from the server; the opponent's arrive in between.
  for (SHORT round = 1; round <= 3; ++round) {
    MoveRecord mine;
    mine.m_nKind = 2, mine.m_nColor = 0, mine.m_nFrom = mine.m_nTo = 300 + round, mine.m_nRound = round;
    MessageHeader h(TYPE_MOVE, MoveRecord::Size());
    GetCommunicationLayer()->SendMsg(&h, &mine);
    MoveRecord theirs;
    theirs.m_nKind = 2, theirs.m_nColor = 1, theirs.m_nFrom = theirs.m_nTo = 1500 + round,
    theirs.m_nRound = round;
    server.Send(*session, TYPE_MOVE, theirs);
  }
  ASSERT_TRUE(loop.RunUntil([&] { return posted(TYPE_MOVE) == 6; }));
  std::vector<std::int32_t> points;
  for (const auto& [hwnd, envelope] : win.posted) {
    if (envelope->GetType() != TYPE_MOVE) continue;
    MoveRecord m;
    ASSERT_TRUE(m.ReadFrom(envelope->GetBody(), envelope->GetLength()));
    points.push_back(m.m_nFrom);
  }
  std::sort(points.begin(), points.end());
  EXPECT_EQ(points, (std::vector<std::int32_t>{301, 302, 303, 1501, 1502, 1503}));

  // Every client frame was genuine and numbered: login and heartbeat, then the three moves.
  EXPECT_TRUE(server.Errors().empty()) << server.Errors()[0];
  const auto& frames = session->reader.Frames();
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_EQ(frames[0].type, TYPE_LOGIN);
  EXPECT_EQ(frames[1].type, TYPE_HEARTBEAT);
  EXPECT_EQ(frames[1].sequence, 90001u);
  EXPECT_EQ(frames[4].type, TYPE_MOVE);
  EXPECT_EQ(frames[4].sequence, 90004u);
  win.ReleaseAll();
}

}  // namespace
