/*
 * Drives the proxy handshake without a socket. Each test builds a ProxyHandshake for one proxy
 * kind, takes the bytes to send with TakeOutput and hands the proxy's answer to Feed, whose status
 * tells whether more is needed. After Done, TakeRest gives the bytes that came behind the answer
 * and belong to the tunnelled stream. Arguments that cannot be encoded fail in the constructor,
 * before anything is fed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sock/ProxyHandshake.h"

namespace {

using sock::ProxyHandshake;
using Bytes = std::vector<std::uint8_t>;
using Status = ProxyHandshake::Status;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }
Status Feed(ProxyHandshake& h, const Bytes& b) { return h.Feed(b.data(), b.size()); }

TEST(ProxyHandshakeTest, HttpConnectKeepsStreamBytesAfterTheAnswer) {
  ProxyHandshake h(sock::PROXY_HTTP, "10.1.2.3", 7000, "", "");
  EXPECT_EQ(h.TakeOutput(), B("CONNECT 10.1.2.3:7000 HTTP/1.1\r\nHost: 10.1.2.3:7000\r\n\r\n"));
  // The answer is cut inside the "\r\n\r\n" that ends the header, after its first "\r", so the end
  // has to be found across two Feed calls.
  EXPECT_EQ(Feed(h, B("HTTP/1.0 200 OK\r\nX: y\r")), Status::InProgress);
  EXPECT_EQ(Feed(h, B("\n\r\n\x01\x02")), Status::Done);
  EXPECT_EQ(h.TakeRest(), (Bytes{1, 2}));
}

TEST(ProxyHandshakeTest, Socks4SendsAddressAndUser) {
  ProxyHandshake h(sock::PROXY_SOCKS4, "127.0.0.9", 0x1234, "bob", "");
  // The port goes out high byte first, 0x1234 as 0x12, 0x34, ahead of the address, and a zero byte
  // ends the user name.
  EXPECT_EQ(h.TakeOutput(), (Bytes{4, 1, 0x12, 0x34, 127, 0, 0, 9, 'b', 'o', 'b', 0}));
  // A SOCKS4 answer is eight bytes long: seven are not enough, even though the granting code 90 is
  // already among them.
  EXPECT_EQ(Feed(h, Bytes{0, 90, 0, 0, 0, 0, 0}), Status::InProgress);
  EXPECT_EQ(Feed(h, Bytes{0}), Status::Done);
}

TEST(ProxyHandshakeTest, Socks5WithLoginRunsAllThreeSteps) {
  ProxyHandshake h(sock::PROXY_SOCKS5_LOGIN, "game.example", 80, "u1", "pw");
  EXPECT_EQ(h.TakeOutput(), (Bytes{5, 1, 2}));
  EXPECT_EQ(Feed(h, Bytes{5, 2}), Status::InProgress);
  EXPECT_EQ(h.TakeOutput(), (Bytes{1, 2, 'u', '1', 2, 'p', 'w'}));
  EXPECT_EQ(Feed(h, Bytes{1, 0}), Status::InProgress);
  // The host goes out by name: address type 3, then the length 12 of "game.example", its
  // characters and the two port bytes.
  Bytes connect{5, 1, 0, 3, 12};
  for (char c : std::string("game.example")) connect.push_back(static_cast<std::uint8_t>(c));
  connect.push_back(0), connect.push_back(80);
  EXPECT_EQ(h.TakeOutput(), connect);
  // The answer's address is a 16-byte IPv6 one here; two stream bytes follow it.
  Bytes reply{5, 0, 0, 4};
  // The 16 address bytes and the port bytes 0, 1 belong to the answer, so the stream starts at
  // 0xAA.
  reply.insert(reply.end(), 16, 0);
  reply.insert(reply.end(), {0, 1, 0xAA, 0xBB});
  EXPECT_EQ(Feed(h, reply), Status::Done);
  EXPECT_EQ(h.TakeRest(), (Bytes{0xAA, 0xBB}));
}

TEST(ProxyHandshakeTest, Socks5OffersLoginOnlyWhenGiven) {
  ProxyHandshake plain(sock::PROXY_SOCKS5, "1.2.3.4", 5, "", "");
  EXPECT_EQ(plain.TakeOutput(), (Bytes{5, 1, 0}));
  EXPECT_EQ(Feed(plain, Bytes{5, 0}), Status::InProgress);
  EXPECT_EQ(plain.TakeOutput(), (Bytes{5, 1, 0, 1, 1, 2, 3, 4, 0, 5}));
  ProxyHandshake login(sock::PROXY_SOCKS5, "1.2.3.4", 5, "u", "p");
  EXPECT_EQ(login.TakeOutput(), (Bytes{5, 2, 0, 2}));
}

TEST(ProxyHandshakeTest, RefusalsAndBadAnswersFail) {
  struct Row {
    const char* name;
    short kind;
    const char* user;
    Bytes reply;
  } const rows[] = {
      {"http 407", sock::PROXY_HTTP, "", B("HTTP/1.1 407 Proxy Authentication Required\r\n\r\n")},
      {"http garbage", sock::PROXY_HTTP, "", B("SSH-2.0\r\n\r\n")},
      {"http endless header", sock::PROXY_HTTP, "", Bytes(sock::kMaxHttpReplyBytes + 10, 'x')},
      {"socks4 rejected", sock::PROXY_SOCKS4, "", Bytes{0, 91, 0, 0, 0, 0, 0, 0}},
      {"socks5 no method", sock::PROXY_SOCKS5, "", Bytes{5, 0xFF}},
      {"socks5 login wanted but none given", sock::PROXY_SOCKS5, "", Bytes{5, 2}},
      {"socks5 login kind offered none", sock::PROXY_SOCKS5_LOGIN, "u", Bytes{5, 0}},
      {"socks5 wrong password", sock::PROXY_SOCKS5_LOGIN, "u", Bytes{5, 2, 1, 1}},
      {"socks5 connect refused", sock::PROXY_SOCKS5, "", Bytes{5, 0, 5, 5, 0, 1, 0}},
      {"socks5 bad address type", sock::PROXY_SOCKS5, "", Bytes{5, 0, 5, 0, 0, 9, 0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The password is set in each row while some rows have no user name, so a password alone does
    // not count as a login.
    ProxyHandshake h(r.kind, "1.2.3.4", 99, r.user, "secret-pw");
    h.TakeOutput();
    // Some rows join the answers of several steps: {5, 2, 1, 1} picks the login method and then
    // refuses the login, so one Feed call has to run through both steps.
    EXPECT_EQ(Feed(h, r.reply), Status::Failed);
    EXPECT_FALSE(h.Error().empty());
    EXPECT_EQ(h.Error().find("secret-pw"), std::string::npos);
  }
  EXPECT_EQ(ProxyHandshake(9, "1.2.3.4", 99, "", "").GetStatus(), Status::Failed);
  // SOCKS5 gives the user name's length in one byte, so 255 characters is the limit and 256 cannot
  // be sent.
  EXPECT_EQ(ProxyHandshake(sock::PROXY_SOCKS5_LOGIN, "h", 1, std::string(256, 'u'), "").GetStatus(),
            Status::Failed);
  EXPECT_EQ(ProxyHandshake(sock::PROXY_HTTP, "h", 70000, "", "").GetStatus(), Status::Failed);
}

}  // namespace
