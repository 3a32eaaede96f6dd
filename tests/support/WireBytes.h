// Hand-made wire bytes for the net tests: big-endian fields appended one by one.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/WinTypes.h"

class WireBytes {
 public:
  WireBytes& u16(int v) {
    m_bytes.push_back(static_cast<BYTE>(v >> 8));
    m_bytes.push_back(static_cast<BYTE>(v));
    return *this;
  }
  WireBytes& u32(std::int64_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) m_bytes.push_back(static_cast<BYTE>(v >> shift));
    return *this;
  }
  WireBytes& pad(size_t n, BYTE value = 0) {
    m_bytes.insert(m_bytes.end(), n, value);
    return *this;
  }
  // A text in a field of n bytes, zero-filled after it.
  WireBytes& text(const char* s, size_t n) {
    const size_t len = std::min(std::strlen(s), n);
    m_bytes.insert(m_bytes.end(), s, s + len);
    return pad(n - len);
  }
  WireBytes& raw(const std::vector<BYTE>& more) {
    m_bytes.insert(m_bytes.end(), more.begin(), more.end());
    return *this;
  }
  const std::vector<BYTE>& bytes() const { return m_bytes; }
  operator const std::vector<BYTE>&() const { return m_bytes; }

 private:
  std::vector<BYTE> m_bytes;
};
