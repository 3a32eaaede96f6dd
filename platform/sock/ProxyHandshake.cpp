/*
 * Speaks the client side of the HTTP CONNECT, SOCKS4 and SOCKS5 handshakes without touching the
 * proxy connection itself. The constructor queues the first request in m_out, and Feed appends
 * each answer to m_in and lets Advance work through the steps. The caller sends what TakeOutput
 * returns after construction and after each Feed. Answers are consumed exactly, so whatever is
 * left in m_in at Done belongs to the tunnelled stream and is fetched with TakeRest.
 */
#include "platform/sock/ProxyHandshake.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace sock {

namespace {

// The IPv4 address of a host for SOCKS4, which carries no names.
bool ResolveIPv4(const std::string& host, std::uint8_t out[4]) {
  // A numeric address is converted directly; only a name goes to getaddrinfo, which can block the
  // caller while it resolves. Of several results the first is used.
  in_addr addr{};
  if (inet_pton(AF_INET, host.c_str(), &addr) == 1) {
    std::memcpy(out, &addr, 4);
    return true;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0 || !list) return false;
  std::memcpy(out, &reinterpret_cast<sockaddr_in*>(list->ai_addr)->sin_addr, 4);
  freeaddrinfo(list);
  return true;
}

}  // namespace

// Construction can already fail, for example on port 0 or an unknown kind, so check GetStatus
// before sending anything.
ProxyHandshake::ProxyHandshake(short kind, std::string host, int port, std::string user, std::string password)
    : m_nKind(kind),
      m_host(std::move(host)),
      m_nPort(port),
      m_user(std::move(user)),
      m_password(std::move(password)) {
  if (m_nPort <= 0 || m_nPort > 65535) {
    Fail("bad target port");
    return;
  }
  switch (m_nKind) {
    case PROXY_HTTP: {
      const std::string target = m_host + ":" + std::to_string(m_nPort);
      PutText("CONNECT " + target + " HTTP/1.1\r\nHost: " + target + "\r\n\r\n");
      m_step = Step::HttpReply;
      break;
    }
    case PROXY_SOCKS4: {
      std::uint8_t ip[4];
      if (!ResolveIPv4(m_host, ip)) {
        Fail("SOCKS4 needs an IPv4 address for the server");
        return;
      }
      // The port goes out high byte first: 8080 becomes 31 and 144, since 31 * 256 + 144 = 8080.
      // The user name that follows has no length field and is ended by the zero byte.
      Put({4, 1, static_cast<std::uint8_t>(m_nPort >> 8), static_cast<std::uint8_t>(m_nPort), ip[0], ip[1],
           ip[2], ip[3]});
      PutText(m_user);
      Put({0});
      m_step = Step::Socks4Reply;
      break;
    }
    case PROXY_SOCKS5_LOGIN:
    case PROXY_SOCKS5: {
      const bool login = Socks5Login();
      if (login && (m_user.size() > 255 || m_password.size() > 255)) {
        Fail("SOCKS5 user name or password longer than 255 bytes");
        return;
      }
      if (m_host.empty() || m_host.size() > 255) {
        Fail("bad server name");
        return;
      }
      // The second byte counts the methods offered, where 0 is no authentication and 2 is user
      // name and password. The login kind offers only 2, so the proxy cannot choose to skip the
      // login.
      if (m_nKind == PROXY_SOCKS5_LOGIN) {
        Put({5, 1, 2});
      } else if (login) {
        Put({5, 2, 0, 2});
      } else {
        Put({5, 1, 0});
      }
      m_step = Step::Socks5Method;
      break;
    }
    default:
      Fail("unknown proxy kind");
  }
}

void ProxyHandshake::Fail(const char* why) {
  m_status = Status::Failed;
  m_error = why;
  // Drops any request bytes not yet taken, so a failed handshake has nothing left to send.
  m_out.clear();
}

void ProxyHandshake::Put(std::initializer_list<std::uint8_t> bytes) { m_out.insert(m_out.end(), bytes); }
void ProxyHandshake::PutText(const std::string& text) { m_out.insert(m_out.end(), text.begin(), text.end()); }

std::vector<std::uint8_t> ProxyHandshake::TakeOutput() { return std::exchange(m_out, {}); }

std::vector<std::uint8_t> ProxyHandshake::TakeRest() { return std::exchange(m_in, {}); }

void ProxyHandshake::SendSocks5Connect() {
  in_addr v4{};
  // A numeric IPv4 address is sent as type 1 with four bytes. Any other host is sent as type 3
  // with a length byte, which leaves the name lookup to the proxy; the constructor's 255 byte
  // limit keeps that length from being cut.
  if (inet_pton(AF_INET, m_host.c_str(), &v4) == 1) {
    Put({5, 1, 0, 1});
    const auto* b = reinterpret_cast<const std::uint8_t*>(&v4);
    Put({b[0], b[1], b[2], b[3]});
  } else {
    Put({5, 1, 0, 3, static_cast<std::uint8_t>(m_host.size())});
    PutText(m_host);
  }
  Put({static_cast<std::uint8_t>(m_nPort >> 8), static_cast<std::uint8_t>(m_nPort)});
  m_step = Step::Socks5Reply;
}

ProxyHandshake::Status ProxyHandshake::Feed(const std::uint8_t* data, size_t n) {
  if (m_status != Status::InProgress) {
    if (m_status == Status::Done) m_in.insert(m_in.end(), data, data + n);
    return m_status;
  }
  m_in.insert(m_in.end(), data, data + n);
  // One read may hold several answers, so Advance runs again after each SOCKS5 step that leads to
  // another. It stops at the end, on failure or when bytes are missing.
  while (m_status == Status::InProgress && Advance()) {
  }
  return m_status;
}

bool ProxyHandshake::Advance() {
  auto consume = [this](size_t k) {
    m_in.erase(m_in.begin(), m_in.begin() + static_cast<std::ptrdiff_t>(k));
  };
  switch (m_step) {
    case Step::HttpReply: {
      static const char kEnd[] = "\r\n\r\n";
      auto it = std::search(m_in.begin(), m_in.end(), kEnd, kEnd + 4);
      if (it == m_in.end()) {
        // The limit applies only while the blank line is missing; short of it, the bytes stay in
        // m_in and the search starts over on the next Feed.
        if (m_in.size() > kMaxHttpReplyBytes) Fail("HTTP proxy answer too long");
        return false;
      }
      const std::string head(m_in.begin(), it);
      consume(static_cast<size_t>(it - m_in.begin()) + 4);
      // "HTTP/1.x 2xx ..." grants the tunnel.
      const size_t space = head.find(' ');
      // In "HTTP/1.1 200" the space is at 8, so at least 12 characters are needed and the one at 9
      // must be '2'.
      if (head.compare(0, 5, "HTTP/") != 0 || space == std::string::npos || head.size() < space + 4 ||
          head[space + 1] != '2') {
        Fail("HTTP proxy refused the tunnel");
        return false;
      }
      m_status = Status::Done;
      return false;
    }
    case Step::Socks4Reply:
      if (m_in.size() < 8) return false;
      if (m_in[0] != 0 || m_in[1] != 90) {
        Fail("SOCKS4 proxy refused the connection");
        return false;
      }
      consume(8);
      m_status = Status::Done;
      return false;
    case Step::Socks5Method: {
      if (m_in.size() < 2) return false;
      const std::uint8_t version = m_in[0], method = m_in[1];
      consume(2);
      const bool login = Socks5Login();
      // The proxy must pick a method that was offered: 2 only if a login was, and 0 only if the
      // kind does not demand one.
      if (version != 5 || (method != 0 && method != 2) || (method == 2 && !login) ||
          (method == 0 && m_nKind == PROXY_SOCKS5_LOGIN)) {
        Fail("SOCKS5 proxy offered no usable authentication");
        return false;
      }
      if (method == 2) {
        Put({1, static_cast<std::uint8_t>(m_user.size())});
        PutText(m_user);
        Put({static_cast<std::uint8_t>(m_password.size())});
        PutText(m_password);
        m_step = Step::Socks5Auth;
      } else {
        SendSocks5Connect();
      }
      return true;
    }
    case Step::Socks5Auth:
      if (m_in.size() < 2) return false;
      if (m_in[1] != 0) {
        Fail("SOCKS5 proxy refused the user name or password");
        return false;
      }
      consume(2);
      SendSocks5Connect();
      return true;
    case Step::Socks5Reply: {
      // Five bytes are needed before the size is known, because for a name the fifth holds its
      // length.
      if (m_in.size() < 5) return false;
      if (m_in[0] != 5 || m_in[1] != 0) {
        Fail("SOCKS5 proxy refused the connection");
        return false;
      }
      size_t addr = 0;
      switch (m_in[3]) {
        case 1:
          addr = 4;
          break;
        case 3:
          addr = 1 + size_t(m_in[4]);
          break;
        case 4:
          addr = 16;
          break;
        default:
          Fail("SOCKS5 proxy answered an unknown address type");
          return false;
      }
      // Four header bytes, the address and a two byte port: 10 bytes for IPv4, 22 for IPv6, and 4
      // + 12 + 2 = 18 for an 11 character name. Consuming less would leak reply bytes into the
      // stream.
      const size_t total = 4 + addr + 2;
      if (m_in.size() < total) return false;
      consume(total);
      m_status = Status::Done;
      return false;
    }
  }
  return false;
}

}  // namespace sock
