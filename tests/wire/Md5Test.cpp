/*
 * Checks the MD5 code against known digests through its three ways in: Md5OfBuffer for raw bytes,
 * GetMD5 for hex text in one call, and Update followed by FinalHex for data in pieces. The lengths
 * are chosen around the 64-byte block, where padding and carried-over bytes matter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "wire/MD5Checksum.h"

namespace {

const BYTE* Bytes(const char* s) { return reinterpret_cast<const BYTE*>(s); }

// Each snprintf writes two digits and a terminator that the next one overwrites. The last
// terminator lands in text[32], hence 33 bytes.
std::string HexOf(const BYTE d[16]) {
  char text[33];
  for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", d[i]);
  return text;
}

// The test suite of RFC 1321, appendix A.5.
struct Vector {
  const char* input;
  const char* digest;
} const kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5Test, Rfc1321SuiteRawHexAndInPieces) {
  for (const Vector& v : kRfc1321) {
    SCOPED_TRACE(v.input);
    const size_t n = std::strlen(v.input);
    BYTE raw[16];
    EXPECT_EQ(Md5OfBuffer(Bytes(v.input), n, raw), 1);
    EXPECT_EQ(HexOf(raw), v.digest);
    EXPECT_EQ(CMD5Checksum::GetMD5(Bytes(v.input), n), v.digest);
    // Fed in uneven pieces that cross the 64-byte block edge.
    CMD5Checksum md5;
    // The offsets go 0, 1, 3, 7, so the sizes repeat as 1, 2, 4, and min trims the last piece.
    // With zero length the loop is skipped and FinalHex runs without any Update.
    for (size_t at = 0; at < n;) {
      const size_t piece = std::min<size_t>(n - at, 1 + at % 7);
      md5.Update(Bytes(v.input) + at, piece);
      at += piece;
    }
    EXPECT_EQ(md5.FinalHex(), v.digest);
  }
}

TEST(Md5Test, PaddingEdgesAt55And56And64Bytes) {
  // Lengths where the padding just fits, just does not fit, and fills a whole block.
  const std::string a55(55, 'a'), a56(56, 'a'), a64(64, 'a');
  // 55 bytes, the 0x80 marker and the 8-byte length make exactly 64; one byte more needs a second
  // block.
  EXPECT_EQ(CMD5Checksum::GetMD5(Bytes(a55.c_str()), 55), "ef1772b6dff9a122358552954ad0df65");
  EXPECT_EQ(CMD5Checksum::GetMD5(Bytes(a56.c_str()), 56), "3b0c8ac703f828b04c6c197006d17218");
  EXPECT_EQ(CMD5Checksum::GetMD5(Bytes(a64.c_str()), 64), "014842d480b571495a4a0363793f7367");
}

TEST(Md5Test, AMillionBytesOneShotAndInPiecesAgree) {
  const std::string a(1000000, 'a');
  BYTE raw[16];
  Md5OfBuffer(Bytes(a.c_str()), a.size(), raw);
  EXPECT_EQ(HexOf(raw), "7707d6ae4e027c70eea2a935c2296f21");
  CMD5Checksum md5;
  // Each piece is 15 blocks and 40 bytes, so a remainder has to be carried between calls.
  for (size_t at = 0; at < a.size(); at += 1000) md5.Update(Bytes(a.c_str()) + at, 1000);
  EXPECT_EQ(md5.FinalHex(), "7707d6ae4e027c70eea2a935c2296f21");
}

}  // namespace
