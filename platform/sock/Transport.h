// How the socket control reaches an address: a non-blocking TCP connection, or (tests) one end of an
// in-memory pipe whose other end a test serves.
#pragma once

#include <functional>
#include <string>

namespace sock {

class Transport {
 public:
  virtual ~Transport() = default;
  // A non-blocking stream descriptor whose connection may still be in progress (it becomes writable
  // when done; SO_ERROR tells the outcome), or -1 when the address cannot be tried at all.
  virtual int Open(const std::string& host, int port) = 0;
};

class TcpTransport : public Transport {
 public:
  int Open(const std::string& host, int port) override;
};

// Each Open makes a connected in-memory pipe (a Unix socket pair) and hands the far end to the
// server callback, which owns it from then on; a callback that returns false refuses the
// connection (both ends are closed and Open fails).
class MemoryPipeTransport : public Transport {
 public:
  using Server = std::function<bool(const std::string& host, int port, int farEnd)>;
  explicit MemoryPipeTransport(Server server) : m_server(std::move(server)) {}
  int Open(const std::string& host, int port) override;

 private:
  Server m_server;
};

}  // namespace sock
