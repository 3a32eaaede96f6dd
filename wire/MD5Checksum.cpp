#include "wire/MD5Checksum.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr DWORD F(DWORD x, DWORD y, DWORD z) { return (x & y) | (~x & z); }
constexpr DWORD G(DWORD x, DWORD y, DWORD z) { return (x & z) | (y & ~z); }
constexpr DWORD H(DWORD x, DWORD y, DWORD z) { return x ^ y ^ z; }
constexpr DWORD I(DWORD x, DWORD y, DWORD z) { return y ^ (x | ~z); }
constexpr DWORD Rotl(DWORD x, int n) { return (x << n) | (x >> (32 - n)); }

// Per-step shift amounts and sine-derived constants of RFC 1321, in step order.
constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr DWORD kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// The message word each step takes.
constexpr int kIndex[64] = {0,  1,  2,  3,  4, 5, 6,  7, 8,  9,  10, 11, 12, 13, 14, 15, 1, 6,  11, 0, 5, 10,
                            15, 4,  9,  14, 3, 8, 13, 2, 7,  12, 5,  8,  11, 14, 1,  4,  7, 10, 13, 0, 3, 6,
                            9,  12, 15, 2,  0, 7, 14, 5, 12, 3,  10, 1,  8,  15, 6,  13, 4, 11, 2,  9};

std::string ToHex(const BYTE digest[16]) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex(32, '0');
  for (int i = 0; i < 16; ++i) {
    hex[2 * i] = kDigits[digest[i] >> 4];
    hex[2 * i + 1] = kDigits[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace

CMD5Checksum::CMD5Checksum() {
  std::memset(m_lpszBuffer, 0, sizeof m_lpszBuffer);
  m_nCount[0] = m_nCount[1] = 0;
  m_lMD5[0] = 0x67452301;
  m_lMD5[1] = 0xefcdab89;
  m_lMD5[2] = 0x98badcfe;
  m_lMD5[3] = 0x10325476;
}

void CMD5Checksum::Transform(const BYTE block[64]) {
  DWORD x[16];
  for (int i = 0; i < 16; ++i) {
    x[i] = DWORD(block[4 * i]) | DWORD(block[4 * i + 1]) << 8 | DWORD(block[4 * i + 2]) << 16 |
           DWORD(block[4 * i + 3]) << 24;
  }
  DWORD a = m_lMD5[0], b = m_lMD5[1], c = m_lMD5[2], d = m_lMD5[3];
  // One step: a = b + ((a + f(b, c, d) + x[k] + t) <<< s), then the registers rotate.
  auto step = [&](DWORD f, int i) {
    const DWORD next = b + Rotl(a + f + kSine[i] + x[kIndex[i]], kShift[i]);
    a = d;
    d = c;
    c = b;
    b = next;
  };
  for (int i = 0; i < 16; ++i) step(F(b, c, d), i);
  for (int i = 16; i < 32; ++i) step(G(b, c, d), i);
  for (int i = 32; i < 48; ++i) step(H(b, c, d), i);
  for (int i = 48; i < 64; ++i) step(I(b, c, d), i);
  m_lMD5[0] += a;
  m_lMD5[1] += b;
  m_lMD5[2] += c;
  m_lMD5[3] += d;
}

void CMD5Checksum::Update(const BYTE* data, size_t n) {
  size_t used = (m_nCount[0] >> 3) & 0x3F;
  const std::uint64_t bits = (std::uint64_t(m_nCount[1]) << 32 | m_nCount[0]) + std::uint64_t(n) * 8;
  m_nCount[0] = static_cast<DWORD>(bits);
  m_nCount[1] = static_cast<DWORD>(bits >> 32);
  if (used) {
    const size_t take = std::min(n, 64 - used);
    std::memcpy(m_lpszBuffer + used, data, take);
    used += take;
    data += take;
    n -= take;
    if (used < 64) return;
    Transform(m_lpszBuffer);
  }
  for (; n >= 64; data += 64, n -= 64) Transform(data);
  if (n) std::memcpy(m_lpszBuffer, data, n);
}

void CMD5Checksum::Final(BYTE out[16]) {
  BYTE bits[8];
  for (int i = 0; i < 4; ++i) {
    bits[i] = static_cast<BYTE>(m_nCount[0] >> (8 * i));
    bits[4 + i] = static_cast<BYTE>(m_nCount[1] >> (8 * i));
  }
  static const BYTE kPadding[64] = {0x80};
  const size_t used = (m_nCount[0] >> 3) & 0x3F;
  Update(kPadding, used < 56 ? 56 - used : 120 - used);
  Update(bits, 8);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<BYTE>(m_lMD5[i] >> (8 * j));
  }
}

std::string CMD5Checksum::FinalHex() {
  BYTE digest[16];
  Final(digest);
  return ToHex(digest);
}

std::string CMD5Checksum::GetMD5(const BYTE* data, size_t n) {
  CMD5Checksum md5;
  md5.Update(data, n);
  return md5.FinalHex();
}

std::string CMD5Checksum::GetMD5OfFile(const char* path) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return std::string();
  CMD5Checksum md5;
  BYTE piece[1024];
  size_t got;
  while ((got = std::fread(piece, 1, sizeof piece, file)) > 0) md5.Update(piece, got);
  std::fclose(file);
  return md5.FinalHex();
}

int Md5OfBuffer(const BYTE* data, size_t n, BYTE out[16]) {
  CMD5Checksum md5;
  md5.Update(data, n);
  md5.Final(out);
  return 1;
}
