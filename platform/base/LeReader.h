// A checked little-endian reader over outside bytes (file headers): a read past the end reports
// false and leaves the cursor where it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The bytes are borrowed and must outlive the reader. The cursor never passes m_size, which keeps
// the unsigned subtraction in Left from wrapping.
class LeReader {
 public:
  LeReader(const std::uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  bool Seek(size_t pos) {
    // The position just past the last byte is allowed; Left is then 0.
    if (pos > m_size) return false;
    m_pos = pos;
    return true;
  }
  size_t Pos() const { return m_pos; }
  size_t Left() const { return m_size - m_pos; }
  size_t Size() const { return m_size; }
  const std::uint8_t* Data() const { return m_data; }

  bool U8(std::uint8_t& v) {
    if (Left() < 1) return false;
    v = m_data[m_pos++];
    return true;
  }
  bool U16(std::uint16_t& v) {
    if (Left() < 2) return false;
    v = static_cast<std::uint16_t>(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    m_pos += 2;
    return true;
  }
  bool U32(std::uint32_t& v) {
    if (Left() < 4) return false;
    // Each byte is widened to unsigned before its shift, since a high byte of 0x80 or more would
    // not fit a signed int. Bytes 78 56 34 12 give 0x12345678.
    v = static_cast<std::uint32_t>(m_data[m_pos]) | (static_cast<std::uint32_t>(m_data[m_pos + 1]) << 8) |
        (static_cast<std::uint32_t>(m_data[m_pos + 2]) << 16) |
        (static_cast<std::uint32_t>(m_data[m_pos + 3]) << 24);
    m_pos += 4;
    return true;
  }
  bool I32(std::int32_t& v) {
    std::uint32_t u = 0;
    if (!U32(u)) return false;
    v = static_cast<std::int32_t>(u);
    return true;
  }
  bool Bytes(std::uint8_t* out, size_t n) {
    // Comparing n with what is left, rather than adding it to the cursor, keeps a huge n from
    // wrapping past the check.
    if (Left() < n) return false;
    std::memcpy(out, m_data + m_pos, n);
    m_pos += n;
    return true;
  }

 private:
  const std::uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};
