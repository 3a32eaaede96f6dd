/*
 * Checks that text survives conversion between CP936, UTF-8 and UTF-32, that input with no valid
 * form turns into a replacement mark, and that copies to and from fixed arrays stay inside them.
 * The expected values rest on narrow literals being CP936 bytes, which the first test establishes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/base/Cp936.h"
#include "platform/base/FixedString.h"

// The build compiles narrow literals to CP936, exactly as the system keeps its text in memory.
TEST(ExecutionCharset, NarrowLiteralsAreCp936Bytes) {
  const char* s = "黑子";
  ASSERT_EQ(std::strlen(s), 4u);
  EXPECT_EQ(static_cast<unsigned char>(s[0]), 0xBA);
  EXPECT_EQ(static_cast<unsigned char>(s[1]), 0xDA);
  EXPECT_EQ(static_cast<unsigned char>(s[2]), 0xD7);
  EXPECT_EQ(static_cast<unsigned char>(s[3]), 0xD3);
}

TEST(Cp936, RoundTripsThroughUtf8AndUtf32) {
  const std::string text = "黑子:D4 白棋";
  const std::string utf8 = Cp936ToUtf8(text);
  EXPECT_EQ(utf8, "\xE9\xBB\x91\xE5\xAD\x90:D4 \xE7\x99\xBD\xE6\xA3\x8B");
  EXPECT_EQ(Utf8ToCp936(utf8), text);
  const std::u32string u32 = Cp936ToUtf32(text);
  EXPECT_EQ(u32, U"\u9ed1\u5b50:D4 \u767d\u68cb");
  EXPECT_EQ(Utf32ToCp936(u32), text);
}

TEST(Cp936, BadBytesAreReplacedNeverFatal) {
  struct Case {
    std::string in;
    std::u32string want;
  } cases[] = {
      {std::string("A\xFF" "B", 3), U"A\uFFFDB"},
      {std::string("x\xBA", 2), U"x\uFFFD"},  // lead byte cut off at the end
      {std::string("\xFF", 1), U"\uFFFD"},
      {std::string("\0z", 2), std::u32string(U"\0z", 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    // FF is no lead byte, so the B after it survives; a lone BA at the end gives one U+FFFD.
    EXPECT_EQ(Cp936ToUtf32(c.in), c.want);
  }
  EXPECT_EQ(Utf8ToCp936("a\xC3"), "a?");
  EXPECT_EQ(Utf8ToCp936("\xF0\x9F\x98\x80"), "?");  // no CP936 form
  // One past 10FFFF, the last code point; the \x escape allows a value that \U would reject.
  EXPECT_EQ(Utf32ToCp936(U"\x110000"), "?");
}

TEST(FixedString, ReadsAndWritesWithinTheArray) {
  char field[4];
  // Four bytes hold three characters and the terminator, so "def" is dropped.
  CopyToFixed(field, "abcdef");
  EXPECT_STREQ(field, "abc");
  CopyToFixed(field, nullptr);
  EXPECT_STREQ(field, "");
  const char full[3] = {'x', 'y', 'z'};  // no terminator: read stops at the end
  EXPECT_EQ(FixedToString(full), CString("xyz"));
  const char shortField[5] = {'h', 'i', '\0', 'q', 'q'};
  EXPECT_EQ(FixedToString(shortField), CString("hi"));
}
