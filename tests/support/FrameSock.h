// The socket control of an online table in tests: keeps every frame sent, connects to nothing.
#pragma once

#include <vector>

#include "platform/sock/GameSock.h"

namespace testsupport {

class FrameSock : public IGameSock {
 public:
  std::vector<std::vector<BYTE>> frames;
  long wanted = 0;  // the last receive request
  void Close() override {}
  bool Connect(const char*, long) override { return true; }
  short Send(const void* data, short count, short) override {
    const auto* p = static_cast<const BYTE*>(data);
    frames.emplace_back(p, p + static_cast<unsigned short>(count));
    return count;
  }
  void SetProxy(short, const char*, long) override {}
  void SetProxyLogin(short, const char*, long, const char*, const char*) override {}
  bool Receive(long count) override {
    wanted = count;
    return true;
  }
};

}  // namespace testsupport
