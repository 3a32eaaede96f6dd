/*
 * Plays the proxy's side of three handshakes and then relays bytes between client and target.
 * Client bytes enter through OnClientData(), which feeds Handshake() until the session's step
 * reaches 100; Grant() opens the upstream stream and from then on each stream's callback writes
 * into the other. Handshake() removes a message from the input only when it is complete, so a
 * message split over several reads is simply tried again.
 */
#include "tests/support/TestProxy.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace testsupport {

struct TestProxy::Session {
  std::unique_ptr<LoopStream> client;
  std::unique_ptr<LoopStream> upstream;
  // 0 waits for the first message, 100 is an open tunnel and -1 a refused session whose further
  // input is dropped. SOCKS5 also uses 1 (waiting for user name and password) and 2 (waiting for
  // the connect request).
  int step = 0;
};

TestProxy::TestProxy(sock::Loop& loop, Kind kind, std::string user, std::string password)
    : m_loop(loop),
      m_kind(kind),
      m_user(std::move(user)),
      m_password(std::move(password)),
      m_listener(loop, [this](int fd) {
        // The callbacks keep a raw pointer to the session, so it lives on the heap, where growth
        // of m_sessions does not move it, and stays until the proxy is destroyed.
        auto s = std::make_unique<Session>();
        Session* raw = s.get();
        s->client =
            std::make_unique<LoopStream>(m_loop, fd, [this, raw](LoopStream&) { OnClientData(*raw); });
        m_sessions.push_back(std::move(s));
      }) {}

TestProxy::~TestProxy() = default;

void TestProxy::Refuse(Session& s, const std::vector<std::uint8_t>& reply) {
  ++m_nRefused;
  // Write only queues the reply, so the stream is left open here for it to go out.
  s.client->Write(reply);
  s.step = -1;
}

void TestProxy::Grant(Session& s, const std::string& host, int port, const std::vector<std::uint8_t>& reply) {
  m_lastHost = host;
  m_nLastPort = port;
  // The requested host is only recorded; the connection goes to loopback, so a test may ask for a
  // host name that does not exist.
  const int fd = ConnectLoopback(port);
  if (fd < 0) {
    // The given reply announces success and must not be sent now, so the client gets no bytes.
    Refuse(s, reply.empty() ? reply : std::vector<std::uint8_t>{});
    return;
  }
  ++m_nTunnels;
  s.client->Write(reply);
  Session* raw = &s;
  s.upstream = std::make_unique<LoopStream>(m_loop, fd, [raw](LoopStream& up) {
    raw->client->Write(up.In());
    up.In().clear();
    if (up.PeerClosed()) raw->client->Close();
  });
  s.step = 100;
}

bool TestProxy::Handshake(Session& s) {
  auto& in = s.client->In();
  auto take = [&in](size_t n) {
    std::vector<std::uint8_t> head(in.begin(), in.begin() + n);
    in.erase(in.begin(), in.begin() + n);
    return head;
  };
  switch (m_kind) {
    case Kind::Http: {
      static const char kEnd[] = "\r\n\r\n";
      auto it = std::search(in.begin(), in.end(), kEnd, kEnd + 4);
      if (it == in.end()) return false;
      const std::string head(in.begin(), it);
      take(static_cast<size_t>(it - in.begin()) + 4);
      char host[256] = {};
      int port = 0;
      if (std::sscanf(head.c_str(), "CONNECT %255[^:]:%d HTTP/1.1", host, &port) != 2) {
        const std::string no = "HTTP/1.1 400 Bad Request\r\n\r\n";
        Refuse(s, std::vector<std::uint8_t>(no.begin(), no.end()));
        return false;
      }
      const std::string ok = "HTTP/1.1 200 Connection established\r\nProxy-Agent: test\r\n\r\n";
      Grant(s, host, port, std::vector<std::uint8_t>(ok.begin(), ok.end()));
      return true;
    }
    case Kind::Socks4: {
      // The user id ends at the first zero byte after the 8 fixed bytes, which may hold zeros
      // themselves. The min keeps the search start inside a short buffer.
      auto nul = std::find(in.begin() + std::min<size_t>(8, in.size()), in.end(), 0);
      if (in.size() < 9 || nul == in.end()) return false;
      const auto head = take(static_cast<size_t>(nul - in.begin()) + 1);
      m_lastUser.assign(head.begin() + 8, head.end() - 1);
      char ip[INET_ADDRSTRLEN];
      inet_ntop(AF_INET, head.data() + 4, ip, sizeof ip);
      if (head[0] != 4 || head[1] != 1) {
        Refuse(s, {0, 91, 0, 0, 0, 0, 0, 0});
        return false;
      }
      Grant(s, ip, head[2] << 8 | head[3], {0, 90, 0, 0, 0, 0, 0, 0});
      return true;
    }
    case Kind::Socks5:
      if (s.step == 0) {
        if (in.size() < 2 || in.size() < 2u + in[1]) return false;
        const auto head = take(2u + in[1]);
        const bool wantAuth = !m_user.empty();
        const bool offered = std::find(head.begin() + 2, head.end(), wantAuth ? 2 : 0) != head.end();
        if (head[0] != 5 || !offered) {
          Refuse(s, {5, 0xFF});
          return false;
        }
        s.client->Write(std::vector<std::uint8_t>{5, static_cast<std::uint8_t>(wantAuth ? 2 : 0)});
        s.step = wantAuth ? 1 : 2;
        // The client may have sent its next message already; those bytes are in the buffer and
        // would raise no new read event.
        return Handshake(s);
      }
      if (s.step == 1) {
        // Each test makes the index in the next one valid. User "ab" with password "xyz" needs 3 +
        // 2 + 3 = 8 bytes.
        if (in.size() < 2 || in.size() < 3u + in[1] || in.size() < 3u + in[1] + in[2u + in[1]]) return false;
        const size_t ulen = in[1], plen = in[2 + ulen];
        const auto head = take(3 + ulen + plen);
        m_lastUser.assign(head.begin() + 2, head.begin() + 2 + static_cast<std::ptrdiff_t>(ulen));
        m_lastPassword.assign(head.begin() + 3 + static_cast<std::ptrdiff_t>(ulen), head.end());
        if (m_lastUser != m_user || m_lastPassword != m_password) {
          Refuse(s, {1, 1});
          return false;
        }
        s.client->Write(std::vector<std::uint8_t>{1, 0});
        s.step = 2;
        return Handshake(s);
      }
      if (s.step == 2) {
        if (in.size() < 5) return false;
        // A domain name carries its own length byte: a 4-letter name gives addrLen 5, a request of
        // 11 bytes and the port at bytes 9 and 10.
        size_t addrLen = in[3] == 1 ? 4 : in[3] == 3 ? 1u + in[4] : 16;
        if (in.size() < 4 + addrLen + 2) return false;
        const auto head = take(4 + addrLen + 2);
        std::string host;
        if (head[3] == 1) {
          char ip[INET_ADDRSTRLEN];
          inet_ntop(AF_INET, head.data() + 4, ip, sizeof ip);
          host = ip;
        } else if (head[3] == 3) {
          host.assign(head.begin() + 5, head.begin() + 5 + head[4]);
        }
        const int port = head[4 + addrLen] << 8 | head[5 + addrLen];
        // Answers with a domain-name address so that the client must skip a variable-length field.
        Grant(s, host, port, {5, 0, 0, 3, 4, 't', 'e', 's', 't', 0, 0});
        return true;
      }
      return false;
  }
  return false;
}

void TestProxy::OnClientData(Session& s) {
  if (s.client->PeerClosed()) {
    if (s.upstream) s.upstream->Close();
    s.client->Close();
    return;
  }
  if (m_bSilent || s.step < 0) {
    s.client->In().clear();
    return;
  }
  if (s.step < 100 && !Handshake(s)) return;
  // Bytes that came right behind the handshake are forwarded here too. There is no upstream if
  // Grant() could not connect.
  if (s.upstream && !s.client->In().empty()) {
    s.upstream->Write(s.client->In());
    s.client->In().clear();
  }
}

}  // namespace testsupport
