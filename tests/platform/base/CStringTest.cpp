/*
 * Checks CString on text where one character may take two bytes, so searching, case changes and
 * reversal must go by character while positions count bytes. Out-of-range arguments are expected
 * to give clamped or empty results, or -1, not errors.
 */
#include <gtest/gtest.h>

#include "platform/base/CString.h"

TEST(CString, SearchSkipsTrailBytesOfDoubleByteCharacters) {
  // The character 95 5C ends in 0x5C, the byte of '\\'.
  const CString path = "C:\\\x95\x5C\\a.gor";
  EXPECT_EQ(path.ReverseFind('\\'), 5);
  EXPECT_EQ(path.Find('\\'), 2);
  EXPECT_EQ(path.Find('\\', 3), 5);
  EXPECT_EQ(CString("\x95\x5C").Find('\\'), -1);
  EXPECT_EQ(CString("ab\x95\x5Cx").Find("\\x"), -1);
  EXPECT_EQ(CString("abcabc").Find("ca"), 2);
  EXPECT_EQ(CString("abc").Find(""), 0);
  EXPECT_EQ(CString("abc").Find("abcd"), -1);
  EXPECT_EQ(CString("abc").Find('c', 9), -1);
}

TEST(CString, SlicesClampToTheString) {
  const CString s = "hello";
  EXPECT_EQ(s.Left(2), "he");
  EXPECT_EQ(s.Left(-1), "");
  EXPECT_EQ(s.Left(99), "hello");
  EXPECT_EQ(s.Mid(3), "lo");
  EXPECT_EQ(s.Mid(1, 2), "el");
  EXPECT_EQ(s.Mid(9), "");
  // A negative start becomes 0 and the count stays 2, so the result is "he" and not empty.
  EXPECT_EQ(s.Mid(-2, 2), "he");
  EXPECT_EQ(s.Right(3), "llo");
  EXPECT_EQ(s.Right(9), "hello");
}

TEST(CString, EditingOperations) {
  CString s = "  \t abc \r\n";
  s.Trim();
  EXPECT_EQ(s, "abc");
  CString t = "xxabcxx";
  t.Trim('x');
  EXPECT_EQ(t, "abc");
  CString u = "Ab黑Z";
  u.MakeLower();
  EXPECT_EQ(u, "ab黑z");
  u.MakeUpper();
  EXPECT_EQ(u, "AB黑Z");
  CString r = "a-b-c";
  EXPECT_EQ(r.Replace("-", "--"), 2);
  EXPECT_EQ(r, "a--b--c");
  EXPECT_EQ(r.Remove('-'), 4);
  EXPECT_EQ(r, "abc");
  r.Insert(1, "XY");
  EXPECT_EQ(r, "aXYbc");
  r.Delete(1, 2);
  EXPECT_EQ(r, "abc");
  CString rev = "a黑b";
  rev.MakeReverse();
  EXPECT_EQ(rev, "b黑a");
  EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
  EXPECT_LT(CString("abc").Compare("abd"), 0);
}

TEST(CString, FormatAndBuffers) {
  CString s;
  s.Format("%02d分%02d秒", 75, 3);
  EXPECT_EQ(s, "75分03秒");
  s.AppendFormat("-%s", "x");
  EXPECT_EQ(s, "75分03秒-x");
  CString b;
  char* p = b.GetBuffer(10);
  std::snprintf(p, 10, "abc");
  // With no length given, the new length comes from the terminator: 3, not the 10 bytes asked for.
  b.ReleaseBuffer();
  EXPECT_EQ(b.GetLength(), 3);
  EXPECT_EQ(b, "abc");
  EXPECT_EQ(b.GetAt(7), '\0');
}
