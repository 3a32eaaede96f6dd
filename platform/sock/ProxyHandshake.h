// The client side of the proxy handshakes that the socket control speaks before the game stream
// starts: 1 HTTP CONNECT, 2 SOCKS4, 3 SOCKS5 with user name and password, 4 SOCKS5 (with user name
// and password when given, else without authentication). Pure bytes in, bytes out: the caller moves
// them over the connection to the proxy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sock {

enum ProxyKind : short {
  PROXY_NONE = 0,
  PROXY_HTTP = 1,
  PROXY_SOCKS4 = 2,
  PROXY_SOCKS5_LOGIN = 3,
  PROXY_SOCKS5 = 4
};

class ProxyHandshake {
 public:
  enum class Status { InProgress, Done, Failed };

  ProxyHandshake(short kind, std::string host, int port, std::string user, std::string password);

  // The bytes to send to the proxy now; empty when it waits for an answer.
  std::vector<std::uint8_t> TakeOutput();
  // Feeds bytes received from the proxy.
  Status Feed(const std::uint8_t* data, size_t n);
  Status GetStatus() const { return m_status; }
  // Bytes that arrived after the handshake's end: the start of the game stream.
  std::vector<std::uint8_t> TakeRest();
  // Why it failed (never holds the password).
  const std::string& Error() const { return m_error; }

 private:
  enum class Step { HttpReply, Socks4Reply, Socks5Method, Socks5Auth, Socks5Reply };
  void Fail(const char* why);
  void Put(std::initializer_list<std::uint8_t> bytes);
  void PutText(const std::string& text);
  void SendSocks5Connect();
  bool Advance();  // handles what the input holds; false while more bytes are needed
  // SOCKS5 logs in when its kind demands it or a user name is given.
  bool Socks5Login() const { return m_nKind == PROXY_SOCKS5_LOGIN || !m_user.empty(); }

  short m_nKind;
  std::string m_host;
  int m_nPort;
  std::string m_user;
  std::string m_password;
  Step m_step = Step::HttpReply;
  Status m_status = Status::InProgress;
  std::vector<std::uint8_t> m_out;
  std::vector<std::uint8_t> m_in;
  std::string m_error;
};

// Longest HTTP answer header the handshake accepts.
constexpr size_t kMaxHttpReplyBytes = 8192;

}  // namespace sock
