// Minimal proxies for the socket control's tests: HTTP CONNECT, SOCKS4 and SOCKS5 (with or without
// user name and password). Each listens on loopback, checks the client's handshake, records what it
// was asked, connects to the target on loopback and relays both ways.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/LoopStream.h"

namespace testsupport {

class TestProxy {
 public:
  enum class Kind { Http, Socks4, Socks5 };
  // For SOCKS5 a non-empty user makes the proxy demand user name and password authentication.
  TestProxy(sock::Loop& loop, Kind kind, std::string user = "", std::string password = "");
  ~TestProxy();

  int Port() const { return m_listener.Port(); }
  // Accept connections but never answer them (for the connect time bound).
  void SetSilent(bool silent) { m_bSilent = silent; }

  // What the last handshake said.
  std::string m_lastHost;
  int m_nLastPort = 0;
  std::string m_lastUser;
  std::string m_lastPassword;
  int m_nTunnels = 0;  // granted tunnels
  int m_nRefused = 0;  // refused handshakes

 private:
  struct Session;
  void OnClientData(Session& s);
  bool Handshake(Session& s);  // true once the tunnel is up
  void Grant(Session& s, const std::string& host, int port, const std::vector<std::uint8_t>& reply);
  void Refuse(Session& s, const std::vector<std::uint8_t>& reply);

  sock::Loop& m_loop;
  Kind m_kind;
  std::string m_user;
  std::string m_password;
  bool m_bSilent = false;
  LoopListener m_listener;
  std::vector<std::unique_ptr<Session>> m_sessions;
};

}  // namespace testsupport
