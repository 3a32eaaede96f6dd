/*
 * Pushes one fixed stream of server frames through a real socket and checks that the way the bytes
 * are cut up does not change the messages the link posts. Four rounds each set up their own loop,
 * pipe, socket and link, write the stream in pieces at the far end and turn the loop once per
 * piece. Message types, two body lengths and the link's return to its header state are then
 * compared.
 */
#include <sys/socket.h>
#include <unistd.h>

#include <random>

#include "platform/sock/GameSock.h"
#include "tests/net/LinkFixture.h"

namespace {

using testsupport::BuildServerFrame;

// The socket takes its event sink when constructed and the link takes the socket, so this object
// stands between them; link must be set before ConnectServer starts the callbacks.
struct Forward : IGameSockEvents {
  CServerLink* link = nullptr;
  void OnSocketConnect(short result) override { link->OnSocketConnect(result); }
  void OnSocketReceive(const std::uint8_t* data, long count) override { link->OnSocketReceive(data, count); }
};

// A stream of server messages of every shape the state machine knows.
Bytes ServerStream() {
  Bytes all;
  auto add = [&all](const Bytes& f) { all.insert(all.end(), f.begin(), f.end()); };
  SequenceBody seq;
  seq.m_nSequence_Client = 10;
  add(BuildServerFrame(TYPE_SEQUENCE, testsupport::BodyBytes(seq)));
  add(BuildServerFrame(TYPE_USERLIST, Bytes(512, 7)));
  add(BuildServerFrame(TYPE_RECOVEREND, {}));
  RecoverPlayBody play;
  play.m_nMoveCount = 2;
  Bytes withMoves = testsupport::BodyBytes(play);
  // The 34-byte record plus two moves of 20 bytes: one frame that the link posts as two messages,
  // the second 40 bytes long.
  withMoves.resize(34 + 40, 9);
  add(BuildServerFrame(TYPE_RECOVERPLAY, withMoves));
  MoveRecord m;
  m.m_nKind = 2, m.m_nFrom = m.m_nTo = 909;
  add(BuildServerFrame(TYPE_MOVE, testsupport::BodyBytes(m)));
  add(BuildServerFrame(TYPE_CHATEARLY, Bytes(60, 'z')));
  return all;
}

class ReceiveSplitTest : public LinkTest {};

TEST_F(ReceiveSplitTest, OnePieceByteByByteAndRandomSplitsGiveTheSameMessages) {
  SeatPlayers();
  const Bytes stream = ServerStream();
  const std::vector<WORD> expected{TYPE_SEQUENCE,     TYPE_USERLIST, TYPE_RECOVEREND, TYPE_RECOVERPLAY,
                                   TYPE_RECOVERMOVES, TYPE_MOVE,     TYPE_CHAT};
  // A fixed seed makes a failing split repeatable; rounds 2 and 3 draw on from the same generator
  // and so get different cuts.
  std::mt19937 random(20261219);
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(mode);
    std::uint64_t now = 0;
    sock::PollLoop loop([&now] { return now; });
    int far = -1;
    auto pipe = std::make_shared<sock::MemoryPipeTransport>([&far](const std::string&, int, int end) {
      far = end;
      return true;
    });
    Forward forward;
    CGameSock realSock(loop, pipe, &forward);
    FakeWindow win;
    CServerLink realLink(win, &realSock);
    forward.link = &realLink;
    realLink.AddListener(FakeHwnd(1));
    realLink.ConnectServer();
    ASSERT_TRUE(loop.RunUntil([&] { return far >= 0 && realSock.IsConnected() && !win.timers.empty(); }));
    size_t at = 0;
    while (at < stream.size()) {
      size_t piece = stream.size() - at;  // mode 0: one piece
      if (mode == 1) piece = 1;
      if (mode >= 2) piece = std::min<size_t>(piece, 1 + random() % 70);
      ASSERT_EQ(::send(far, stream.data() + at, piece, 0), ssize_t(piece));
      at += piece;
      loop.RunOnce(0);
    }
    ASSERT_TRUE(loop.RunUntil([&] { return win.posted.size() >= expected.size(); }));
    std::vector<WORD> types;
    for (const auto& [hwnd, envelope] : win.posted) types.push_back(envelope->GetType());
    EXPECT_EQ(types, expected);
    EXPECT_EQ(win.posted[4].second->GetLength(), 40u);
    EXPECT_EQ(win.posted[6].second->GetLength(), 60u);
    EXPECT_TRUE(realLink.IsExpectingHeader());
    win.ReleaseAll();
    ::close(far);
    // The stream's sequence message sets this global, which outlives the round's link; left at 1,
    // the next round would begin as already sequenced.
    g_bSequenced = 0;
  }
}

}  // namespace
