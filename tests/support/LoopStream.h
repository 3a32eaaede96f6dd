// Test-side plumbing for servers that run on the same loop as the code under test: a listening
// loopback socket and buffered non-blocking streams.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sock/SockLoop.h"

namespace testsupport {

// One accepted (or pipe) stream: reads into In(), writes what Write() queued.
class LoopStream {
 public:
  LoopStream(sock::Loop& loop, int fd, std::function<void(LoopStream&)> onData);
  ~LoopStream();
  LoopStream(const LoopStream&) = delete;
  LoopStream& operator=(const LoopStream&) = delete;

  std::vector<std::uint8_t>& In() { return m_in; }
  void Write(const void* data, size_t n);
  void Write(const std::vector<std::uint8_t>& bytes) { Write(bytes.data(), bytes.size()); }
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  bool PeerClosed() const { return m_bPeerClosed; }
  // Stops reading (the peer's bytes stay in the kernel) or starts again.
  void SetReading(bool on);
  int Fd() const { return m_fd; }

 private:
  void OnReady(short revents);
  void Update();

  sock::Loop& m_loop;
  int m_fd;
  int m_nWatch = 0;
  bool m_bReading = true;
  bool m_bPeerClosed = false;
  std::function<void(LoopStream&)> m_onData;
  std::vector<std::uint8_t> m_in;
  std::vector<std::uint8_t> m_out;
};

// A listening socket on 127.0.0.1 with a port chosen by the system.
class LoopListener {
 public:
  LoopListener(sock::Loop& loop, std::function<void(int fd)> onAccept);
  ~LoopListener();
  LoopListener(const LoopListener&) = delete;
  LoopListener& operator=(const LoopListener&) = delete;
  int Port() const { return m_nPort; }

 private:
  sock::Loop& m_loop;
  int m_fd = -1;
  int m_nWatch = 0;
  int m_nPort = 0;
  std::function<void(int)> m_onAccept;
};

// A blocking connect to 127.0.0.1:port (immediate on loopback), made non-blocking; -1 on failure.
int ConnectLoopback(int port);

}  // namespace testsupport
