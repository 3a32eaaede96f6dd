/*
 * Drives CGameSock through a poll loop, over an in-memory pipe for exact byte behaviour and over
 * loopback TCP for refused ports and proxies. Connect, Receive and Send only start work; their
 * results appear when a test turns the loop, and Recorder keeps the events for checking. In the
 * pipe tests the transport hands the other end to the fixture, which plays the server through
 * m_farEnd. All of it runs on one thread, so a test must never block while it waits for the
 * socket.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/sock/GameSock.h"
#include "tests/support/LoopStream.h"
#include "tests/support/TestProxy.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using testsupport::LoopListener;
using testsupport::LoopStream;
using testsupport::TestProxy;

struct Recorder : IGameSockEvents {
  std::vector<short> connects;
  std::vector<Bytes> chunks;
  std::function<void(const Bytes&)> onChunk;
  void OnSocketConnect(short result) override { connects.push_back(result); }
  void OnSocketReceive(const std::uint8_t* data, long count) override {
    // Copies the bytes, so the checks do not depend on how long the socket keeps its buffer.
    chunks.emplace_back(data, data + count);
    if (onChunk) onChunk(chunks.back());
  }
};

class GameSockTest : public ::testing::Test {
 protected:
  // The loop's clock, which moves only when a test changes it. It is declared before m_loop, whose
  // clock function reads it.
  std::uint64_t m_now = 0;
  sock::PollLoop m_loop{[this] { return m_now; }};
  Recorder m_events;
  int m_farEnd = -1;
  bool m_refuse = false;
  // The callback decides about each connection: false refuses the address, true accepts it and
  // leaves the far descriptor to the fixture, whose destructor closes it.
  std::shared_ptr<sock::MemoryPipeTransport> m_pipe =
      std::make_shared<sock::MemoryPipeTransport>([this](const std::string&, int, int far) {
        if (m_refuse) return false;
        m_farEnd = far;
        return true;
      });
  ~GameSockTest() override {
    if (m_farEnd >= 0) ::close(m_farEnd);
  }
  // A failed ASSERT leaves only this helper, not the test that called it.
  void FarWrite(const Bytes& b) { ASSERT_EQ(::send(m_farEnd, b.data(), b.size(), 0), ssize_t(b.size())); }
  bool Run(const std::function<bool()>& done) { return m_loop.RunUntil(done); }
};

TEST_F(GameSockTest, ConnectReportsLaterAndReceiveDeliversExactlyWhatWasAsked) {
  CGameSock sockCtl(m_loop, m_pipe, &m_events);
  ASSERT_TRUE(sockCtl.Connect("server", 1));
  EXPECT_TRUE(m_events.connects.empty());  // never from inside the call
  ASSERT_TRUE(Run([&] { return !m_events.connects.empty(); }));
  EXPECT_EQ(m_events.connects, std::vector<short>{1});

  // Two writes of 3 and 6 bytes, read as 4 and 5: the chunks follow the requests and not the way
  // the bytes were sent.
  FarWrite({1, 2, 3});
  FarWrite({4, 5, 6, 7, 8, 9});
  EXPECT_TRUE(sockCtl.Receive(4));
  ASSERT_TRUE(Run([&] { return m_events.chunks.size() == 1; }));
  EXPECT_EQ(m_events.chunks[0], (Bytes{1, 2, 3, 4}));
  // Five more bytes wait, but nothing comes before the next request.
  m_loop.RunOnce(0);
  m_loop.RunOnce(0);
  EXPECT_EQ(m_events.chunks.size(), 1u);
  // A request already covered by buffered bytes is answered from the loop, not from inside Receive.
  EXPECT_TRUE(sockCtl.Receive(5));
  EXPECT_EQ(m_events.chunks.size(), 1u);
  ASSERT_TRUE(Run([&] { return m_events.chunks.size() == 2; }));
  EXPECT_EQ(m_events.chunks[1], (Bytes{5, 6, 7, 8, 9}));
  // A request larger than one read waits for all of it, delivered as one event.
  sockCtl.Receive(200000);
  Bytes big(200000);
  // 7 is odd, so the pattern repeats only every 256 bytes, and a lost or shifted piece shows up in
  // the comparison.
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<std::uint8_t>(i * 7);
  size_t at = 0;
  ASSERT_TRUE(m_loop.RunUntil(
      [&] {
        if (at < big.size()) {
          // Sending happens inside the condition because the reader runs on this same thread. A
          // blocking send of everything could fill the buffer and wait for ever; here a full
          // buffer just means another try on the next turn.
          const ssize_t n =
              ::send(m_farEnd, big.data() + at, std::min<size_t>(big.size() - at, 30000), MSG_DONTWAIT);
          if (n > 0) at += size_t(n);
        }
        return m_events.chunks.size() == 3;
      },
      2000, 10));
  EXPECT_EQ(m_events.chunks[2], big);
}

TEST_F(GameSockTest, SendQueuesTheWholeBlockAndTheLoopFlushesIt) {
  CGameSock sockCtl(m_loop, m_pipe, &m_events);
  EXPECT_EQ(sockCtl.Send("x", 1, 0), 0);  // no stream yet: dropped
  sockCtl.Connect("server", 1);
  ASSERT_TRUE(Run([&] { return !m_events.connects.empty(); }));
  // The count is passed as a short, so the block stays below 32767.
  Bytes block(32000);
  // A period of 251 does not divide the 8192-byte reads, so pieces in the wrong order would not
  // match.
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i % 251);
  // The full count comes back before the far end has read anything; the rest is the loop's work.
  EXPECT_EQ(sockCtl.Send(block.data(), static_cast<short>(block.size()), 0), 32000);
  // A negative count is turned down and queues nothing.
  EXPECT_EQ(sockCtl.Send(block.data(), -5, 0), 0);
  Bytes got;
  ASSERT_TRUE(m_loop.RunUntil(
      [&] {
        std::uint8_t piece[8192];
        const ssize_t n = ::recv(m_farEnd, piece, sizeof piece, MSG_DONTWAIT);
        if (n > 0) got.insert(got.end(), piece, piece + n);
        return got.size() >= block.size();
      },
      2000, 10));
  EXPECT_EQ(got, block);
  EXPECT_EQ(sockCtl.PendingSendBytes(), 0u);
}

TEST_F(GameSockTest, CloseDropsBufferedBytesAndPendingEvents) {
  CGameSock sockCtl(m_loop, m_pipe, &m_events);
  sockCtl.Connect("server", 1);
  ASSERT_TRUE(Run([&] { return !m_events.connects.empty(); }));
  FarWrite({1, 2, 3, 4});
  // The condition is true at once: it serves only to place the request for 8 bytes while 4 are on
  // their way.
  ASSERT_TRUE(Run([&] {
    sockCtl.Receive(8);  // not enough yet: reads ahead
    return true;
  }));
  m_loop.RunOnce(50);
  sockCtl.Receive(2);  // answer deferred to the loop...
  sockCtl.Close();     // ...but the stream is gone first
  // Several turns give a deferred answer every chance to arrive, so an empty list means that Close
  // cancelled it.
  for (int i = 0; i < 5; ++i) m_loop.RunOnce(0);
  EXPECT_TRUE(m_events.chunks.empty());
  EXPECT_FALSE(sockCtl.Receive(2));
  EXPECT_EQ(sockCtl.Send("ab", 2, 0), 0);
}

TEST_F(GameSockTest, RefusedAddressFailsThroughAnEvent) {
  m_refuse = true;
  CGameSock sockCtl(m_loop, m_pipe, &m_events);
  // The failure shows twice: at once as the return value, and later as an event with result 0,
  // again not from inside the call.
  EXPECT_FALSE(sockCtl.Connect("server", 1));
  EXPECT_TRUE(m_events.connects.empty());
  ASSERT_TRUE(Run([&] { return !m_events.connects.empty(); }));
  EXPECT_EQ(m_events.connects, std::vector<short>{0});
}

TEST_F(GameSockTest, NothingListeningOnLoopbackFails) {
  int port;
  {
    // Borrows a port number from a listener that is gone at the end of the block, so that nothing
    // listens there when the socket connects.
    LoopListener closed(m_loop, [](int fd) { ::close(fd); });
    port = closed.Port();
  }
  CGameSock sockCtl(m_loop, std::make_shared<sock::TcpTransport>(), &m_events);
  sockCtl.Connect("127.0.0.1", port);
  ASSERT_TRUE(Run([&] { return !m_events.connects.empty(); }));
  EXPECT_EQ(m_events.connects, std::vector<short>{0});
}

// A loopback target that echoes every byte, for the tunnels.
class EchoServer {
 public:
  explicit EchoServer(sock::Loop& loop)
      : m_loop(loop), m_listener(loop, [this](int fd) {
          // Each accepted descriptor gets its own stream, kept alive in m_streams. The input is
          // cleared after writing, or the next call would echo the old bytes again.
          m_streams.push_back(std::make_unique<LoopStream>(m_loop, fd, [](LoopStream& s) {
            s.Write(s.In());
            s.In().clear();
          }));
        }) {}
  int Port() const { return m_listener.Port(); }

 private:
  sock::Loop& m_loop;
  LoopListener m_listener;
  std::vector<std::unique_ptr<LoopStream>> m_streams;
};

TEST_F(GameSockTest, EachProxyKindTunnelsToTheServer) {
  // proxyUser is the login the proxy demands, user the one the socket offers. Kind 4 appears twice
  // because it must work both with and without a login.
  struct Row {
    const char* name;
    TestProxy::Kind proxyKind;
    const char* proxyUser;
    short kind;
    const char* user;
  } const rows[] = {
      {"1 HTTP CONNECT", TestProxy::Kind::Http, "", 1, ""},
      {"2 SOCKS4", TestProxy::Kind::Socks4, "", 2, ""},
      {"3 SOCKS5 login", TestProxy::Kind::Socks5, "alice", 3, "alice"},
      {"4 SOCKS5", TestProxy::Kind::Socks5, "", 4, ""},
      {"4 SOCKS5 with login", TestProxy::Kind::Socks5, "alice", 4, "alice"},
  };
  EchoServer echo(m_loop);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    Recorder events;
    // A new proxy for each row, so that its counters start from zero and one tunnel means this
    // connection.
    TestProxy proxy(m_loop, r.proxyKind, r.proxyUser, "s3cret");
    CGameSock sockCtl(m_loop, std::make_shared<sock::TcpTransport>(), &events);
    sockCtl.SetProxyLogin(r.kind, "127.0.0.1", proxy.Port(), r.user, "s3cret");
    sockCtl.Connect("127.0.0.1", echo.Port());
    ASSERT_TRUE(Run([&] { return !events.connects.empty(); }));
    ASSERT_EQ(events.connects, std::vector<short>{1});
    EXPECT_EQ(proxy.m_nTunnels, 1);
    // The proxy saw the echo server's port, which proves that the connection went through it and
    // not directly.
    EXPECT_EQ(proxy.m_nLastPort, echo.Port());
    EXPECT_EQ(proxy.m_lastHost, "127.0.0.1");
    if (r.proxyKind == TestProxy::Kind::Socks5 && *r.proxyUser) {
      EXPECT_EQ(proxy.m_lastUser, "alice");
      EXPECT_EQ(proxy.m_lastPassword, "s3cret");
    }
    sockCtl.Send("ping", 4, 0);
    // The loop has not turned since Send, so the echo cannot arrive before this request.
    sockCtl.Receive(4);
    ASSERT_TRUE(Run([&] { return !events.chunks.empty(); }));
    EXPECT_EQ(events.chunks[0], (Bytes{'p', 'i', 'n', 'g'}));
  }
}

TEST_F(GameSockTest, WrongProxyPasswordAndSilentProxyFail) {
  EchoServer echo(m_loop);
  {
    TestProxy proxy(m_loop, TestProxy::Kind::Socks5, "alice", "right");
    CGameSock sockCtl(m_loop, std::make_shared<sock::TcpTransport>(), &m_events);
    sockCtl.SetProxyLogin(3, "127.0.0.1", proxy.Port(), "alice", "wrong");
    sockCtl.Connect("127.0.0.1", echo.Port());
    ASSERT_TRUE(Run([&] { return !m_events.connects.empty(); }));
    EXPECT_EQ(m_events.connects, std::vector<short>{0});
    EXPECT_EQ(proxy.m_nRefused, 1);
  }
  // Forgets the first failure, so that the event awaited below can only come from the silent
  // proxy.
  m_events.connects.clear();
  // A proxy that accepts and never answers: the connect gives up after its bounded time.
  TestProxy silent(m_loop, TestProxy::Kind::Http);
  silent.SetSilent(true);
  CGameSock sockCtl(m_loop, std::make_shared<sock::TcpTransport>(), &m_events);
  sockCtl.SetConnectTimeout(10000);
  sockCtl.SetProxy(1, "127.0.0.1", silent.Port());
  sockCtl.Connect("127.0.0.1", echo.Port());
  // Enough turns to reach the proxy and send the request, yet no event may come: the clock has not
  // moved, however much real time has passed.
  for (int i = 0; i < 20; ++i) m_loop.RunOnce(5);
  EXPECT_TRUE(m_events.connects.empty());
  // At 9999 of 10000 milliseconds the connect is still waiting; one more brings it exactly to the
  // limit, and it fails on the next turn.
  m_now += 9999;
  m_loop.RunOnce(0);
  EXPECT_TRUE(m_events.connects.empty());
  m_now += 1;
  m_loop.RunOnce(0);
  EXPECT_EQ(m_events.connects, std::vector<short>{0});
}

}  // namespace
