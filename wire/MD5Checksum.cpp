/*
 * Computes MD5 digests of byte blocks, files and input that arrives in pieces. Both routes end in
 * the same two helpers: Compress folds one 64-byte block into four chaining words, and Finish pads
 * the remainder and writes the digest. CMD5Checksum carries the chaining words, the bit count and
 * a partly filled block from one Update to the next, while Md5OfBuffer keeps its state on the
 * stack and reads whole blocks straight from the caller's memory. Update may be called repeatedly,
 * but Final and FinalHex change the chaining words and so end the object's use.
 */
#include "wire/MD5Checksum.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The four rounds' functions, written with the fewest dependent operations: in F the choice as
// z ^ (x & (y ^ z)); in G the two parts share no bit, so they add, and the sum reassociates.
inline DWORD F(DWORD x, DWORD y, DWORD z) { return z ^ (x & (y ^ z)); }
inline DWORD G(DWORD x, DWORD y, DWORD z) { return (x & z) + (y & ~z); }
inline DWORD H(DWORD x, DWORD y, DWORD z) { return x ^ y ^ z; }
inline DWORD I(DWORD x, DWORD y, DWORD z) { return y ^ (x | ~z); }

// One step: a = b + ((a + f(b, c, d) + x[k] + t) <<< s).
template <DWORD (*f)(DWORD, DWORD, DWORD), int s>
inline void Step(DWORD& a, DWORD b, DWORD c, DWORD d, DWORD xk, DWORD t) {
  const DWORD v = a + xk + t + f(b, c, d);
  // The shifts used here run from 4 to 23, so neither shift count reaches the word width. The
  // unsigned sums wrap modulo 2^32, which MD5 relies on.
  a = b + ((v << s) | (v >> (32 - s)));
}

// The 64 steps of RFC 1321 over one block, with its shifts, message words and sine constants.
void Compress(DWORD state[4], const BYTE* block) {
  DWORD x[16];
  if constexpr (std::endian::native == std::endian::little) {
    // Copying instead of casting the pointer puts no alignment demand on block, which may point
    // anywhere into a caller's data.
    std::memcpy(x, block, sizeof x);
  } else {
    // Builds each word low byte first, so bytes 78 56 34 12 give 0x12345678 on a host of any byte
    // order.
    for (int i = 0; i < 16; ++i)
      x[i] = DWORD(block[4 * i]) | DWORD(block[4 * i + 1]) << 8 | DWORD(block[4 * i + 2]) << 16 |
             DWORD(block[4 * i + 3]) << 24;
  }
  DWORD a = state[0], b = state[1], c = state[2], d = state[3];
  // Each step overwrites one variable and the next step takes it as its b, so the arguments rotate
  // through a, d, c, b and line up again after four steps. Every step depends on the one before,
  // so their order is fixed.
  Step<F, 7>(a, b, c, d, x[0], 0xd76aa478);
  Step<F, 12>(d, a, b, c, x[1], 0xe8c7b756);
  Step<F, 17>(c, d, a, b, x[2], 0x242070db);
  Step<F, 22>(b, c, d, a, x[3], 0xc1bdceee);
  Step<F, 7>(a, b, c, d, x[4], 0xf57c0faf);
  Step<F, 12>(d, a, b, c, x[5], 0x4787c62a);
  Step<F, 17>(c, d, a, b, x[6], 0xa8304613);
  Step<F, 22>(b, c, d, a, x[7], 0xfd469501);
  Step<F, 7>(a, b, c, d, x[8], 0x698098d8);
  Step<F, 12>(d, a, b, c, x[9], 0x8b44f7af);
  Step<F, 17>(c, d, a, b, x[10], 0xffff5bb1);
  Step<F, 22>(b, c, d, a, x[11], 0x895cd7be);
  Step<F, 7>(a, b, c, d, x[12], 0x6b901122);
  Step<F, 12>(d, a, b, c, x[13], 0xfd987193);
  Step<F, 17>(c, d, a, b, x[14], 0xa679438e);
  Step<F, 22>(b, c, d, a, x[15], 0x49b40821);
  // This round takes word (5i + 1) mod 16 for i from 0: 1, 6, 11, 0 and so on.
  Step<G, 5>(a, b, c, d, x[1], 0xf61e2562);
  Step<G, 9>(d, a, b, c, x[6], 0xc040b340);
  Step<G, 14>(c, d, a, b, x[11], 0x265e5a51);
  Step<G, 20>(b, c, d, a, x[0], 0xe9b6c7aa);
  Step<G, 5>(a, b, c, d, x[5], 0xd62f105d);
  Step<G, 9>(d, a, b, c, x[10], 0x02441453);
  Step<G, 14>(c, d, a, b, x[15], 0xd8a1e681);
  Step<G, 20>(b, c, d, a, x[4], 0xe7d3fbc8);
  Step<G, 5>(a, b, c, d, x[9], 0x21e1cde6);
  Step<G, 9>(d, a, b, c, x[14], 0xc33707d6);
  Step<G, 14>(c, d, a, b, x[3], 0xf4d50d87);
  Step<G, 20>(b, c, d, a, x[8], 0x455a14ed);
  Step<G, 5>(a, b, c, d, x[13], 0xa9e3e905);
  Step<G, 9>(d, a, b, c, x[2], 0xfcefa3f8);
  Step<G, 14>(c, d, a, b, x[7], 0x676f02d9);
  Step<G, 20>(b, c, d, a, x[12], 0x8d2a4c8a);
  // Here the word is (3i + 5) mod 16: 5, 8, 11, 14.
  Step<H, 4>(a, b, c, d, x[5], 0xfffa3942);
  Step<H, 11>(d, a, b, c, x[8], 0x8771f681);
  Step<H, 16>(c, d, a, b, x[11], 0x6d9d6122);
  Step<H, 23>(b, c, d, a, x[14], 0xfde5380c);
  Step<H, 4>(a, b, c, d, x[1], 0xa4beea44);
  Step<H, 11>(d, a, b, c, x[4], 0x4bdecfa9);
  Step<H, 16>(c, d, a, b, x[7], 0xf6bb4b60);
  Step<H, 23>(b, c, d, a, x[10], 0xbebfbc70);
  Step<H, 4>(a, b, c, d, x[13], 0x289b7ec6);
  Step<H, 11>(d, a, b, c, x[0], 0xeaa127fa);
  Step<H, 16>(c, d, a, b, x[3], 0xd4ef3085);
  Step<H, 23>(b, c, d, a, x[6], 0x04881d05);
  Step<H, 4>(a, b, c, d, x[9], 0xd9d4d039);
  Step<H, 11>(d, a, b, c, x[12], 0xe6db99e5);
  Step<H, 16>(c, d, a, b, x[15], 0x1fa27cf8);
  Step<H, 23>(b, c, d, a, x[2], 0xc4ac5665);
  // Here the word is 7i mod 16: 0, 7, 14, 5.
  Step<I, 6>(a, b, c, d, x[0], 0xf4292244);
  Step<I, 10>(d, a, b, c, x[7], 0x432aff97);
  Step<I, 15>(c, d, a, b, x[14], 0xab9423a7);
  Step<I, 21>(b, c, d, a, x[5], 0xfc93a039);
  Step<I, 6>(a, b, c, d, x[12], 0x655b59c3);
  Step<I, 10>(d, a, b, c, x[3], 0x8f0ccc92);
  Step<I, 15>(c, d, a, b, x[10], 0xffeff47d);
  Step<I, 21>(b, c, d, a, x[1], 0x85845dd1);
  Step<I, 6>(a, b, c, d, x[8], 0x6fa87e4f);
  Step<I, 10>(d, a, b, c, x[15], 0xfe2ce6e0);
  Step<I, 15>(c, d, a, b, x[6], 0xa3014314);
  Step<I, 21>(b, c, d, a, x[13], 0x4e0811a1);
  Step<I, 6>(a, b, c, d, x[4], 0xf7537e82);
  Step<I, 10>(d, a, b, c, x[11], 0xbd3af235);
  Step<I, 15>(c, d, a, b, x[2], 0x2ad7d2bb);
  Step<I, 21>(b, c, d, a, x[9], 0xeb86d391);
  // Adding to the incoming state chains this block to the earlier ones, so blocks must be
  // compressed in input order.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

// Completes a digest: the last `n` (< 64) bytes of the input, the padding and the bit count, in one
// or two blocks, then the state as little-endian bytes.
void Finish(DWORD state[4], const BYTE* rest, size_t n, std::uint64_t bits, BYTE out[16]) {
  BYTE tail[128] = {};
  std::memcpy(tail, rest, n);
  tail[n] = 0x80;
  // The 0x80 byte and the 8 count bytes must fit behind the rest: 55 + 1 + 8 fills one block
  // exactly, while 56 needs a second.
  const size_t size = n < 56 ? 64 : 128;
  for (int i = 0; i < 8; ++i) tail[size - 8 + i] = static_cast<BYTE>(bits >> (8 * i));
  Compress(state, tail);
  if (size == 128) Compress(state, tail + 64);
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<BYTE>(state[i] >> (8 * j));
  }
}

constexpr DWORD kInit[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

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
  std::memcpy(m_lMD5, kInit, sizeof m_lMD5);
}

void CMD5Checksum::Transform(const BYTE block[64]) { Compress(m_lMD5, block); }

void CMD5Checksum::Update(const BYTE* data, size_t n) {
  // Taken before the count changes, because the count also tells how full the buffer is: after 100
  // bytes it is 800 bits, and 100 & 63 gives 36 buffered bytes.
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
    // Still no full block, so the bytes just wait. With 36 buffered and 50 new ones, 28 complete
    // the block and 22 go on below.
    if (used < 64) return;
    Transform(m_lpszBuffer);
  }
  for (; n >= 64; data += 64, n -= 64) Transform(data);
  // The buffer is empty at this point, so the remainder of at most 63 bytes starts at its
  // beginning.
  if (n) std::memcpy(m_lpszBuffer, data, n);
}

void CMD5Checksum::Final(BYTE out[16]) {
  const std::uint64_t bits = std::uint64_t(m_nCount[1]) << 32 | m_nCount[0];
  Finish(m_lMD5, m_lpszBuffer, (m_nCount[0] >> 3) & 0x3F, bits, out);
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
  DWORD state[4] = {kInit[0], kInit[1], kInit[2], kInit[3]};
  // Rounds down to a multiple of 64: for n = 150, two blocks are read in place and Finish gets the
  // last 22 bytes.
  const size_t whole = n & ~size_t{63};
  for (size_t at = 0; at < whole; at += 64) Compress(state, data + at);
  Finish(state, data + whole, n - whole, std::uint64_t(n) * 8, out);
  return 1;
}
