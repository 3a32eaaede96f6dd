/*
 * Pins down the lookup rules of CIniFile by writing exact text to a real file and reading it back.
 * Fixture tests share one reader over a folder of their own; Load writes the text, sets folder and
 * name, then opens. Reads report through the return value whether a key was found and hand the
 * value out separately, so both are checked. The write test runs the other way: OpenWrite,
 * section, keys, Close, then a byte comparison.
 */
#include <gtest/gtest.h>

#include "table/IniFile.h"
#include "tests/support/TempDir.h"

namespace {

// Opens `text` as test.ini in a fresh folder.
class IniFileTest : public ::testing::Test {
 protected:
  // The name carries no extension: "test" opens test.ini. Calling it again replaces the text, so
  // one test can go through several files if it closes the reader in between.
  void Load(const std::string& text) {
    TempDir::Write(m_dir / "test.ini", text);
    m_ini.SetDirectory(m_dir.folder().c_str());
    m_ini.SetName("test");
    ASSERT_TRUE(m_ini.OpenRead());
  }
  TempDir m_dir;
  CIniFile m_ini;
};

struct ReadCase {
  const char* name;
  const char* text;
  const char* key;
  bool found;
  const char* value;  // ReadString's result, or ReadInt's as text, or "1"/"0" for ReadBool
};

// Each row is a whole file, read with ReadBool from section tavelo. Keys match by substring and
// the first hit in file order wins: with mysound=0 ahead of sound=1, asking for sound gives false.
// Found and value are separate results, as sound=yes is found yet reads as false.
TEST_F(IniFileTest, ReadRulesTable) {
  const ReadCase cases[] = {
      {"bool with blanks around =", "[tavelo]\r\nsound = 1\r\n", "sound", true, "1"},
      {"bool yes is false", "[tavelo]\r\nsound=yes\r\n", "sound", true, "0"},
      {"key before the section is ignored", "sound=1\r\n[tavelo]\r\n", "sound", false, ""},
      {"substring key match: mysound", "[tavelo]\r\nmysound=0\r\nsound=1\r\n", "sound", true, "0"},
      {"value containing [ is never found", "[tavelo]\r\nsound=[1]\r\n", "sound", false, ""},
      {"later section still searched", "[tavelo]\r\n[other]\r\nsound=1\r\n", "sound", true, "1"},
      {"line without = skipped", "[tavelo]\r\nsound\r\nsound=1\r\n", "sound", true, "1"},
      {"empty key part skipped", "[tavelo]\r\n=1\r\n", "", false, ""},
      {"section found by substring", "[xtavelox]\nsound=1\n", "sound", true, "1"},
      {"LF-only lines", "[tavelo]\nsound=1\n", "sound", true, "1"},
      {"last line without line end", "[tavelo]\r\nsound=1", "sound", true, "1"},
      {"no section", "sound=1\r\n", "sound", false, ""},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.text);
    bool value = false;
    EXPECT_EQ(m_ini.ReadBool("tavelo", c.key, &value), c.found);
    if (c.found) {
      EXPECT_EQ(value, std::string(c.value) == "1");
    }
    // Closed here because the next row rewrites test.ini and opens it with the same reader.
    m_ini.Close();
  }
}

// Line order matters in this text: manualpath2 stands before manualpath and xsavetype before
// savetype, so the looser match is met first.
TEST_F(IniFileTest, StringAndIntKeysMatchByPrefixAndSubstring) {
  Load("[tavelo]\r\nmanualpath2=/a/\r\nmanualpath=/b/\r\nxsavetype=3\r\nsavetype=2\r\ncount=-12abc\r\n");
  CString s;
  ASSERT_TRUE(m_ini.ReadString("tavelo", "manualpath", &s));
  EXPECT_EQ(s, "/a/");                                   // prefix match takes manualpath2
  EXPECT_FALSE(m_ini.ReadString("tavelo", "path", &s));  // "path" is no prefix of any key
  int n = 0;
  ASSERT_TRUE(m_ini.ReadInt("tavelo", "savetype", &n));
  EXPECT_EQ(n, 3);  // substring match takes xsavetype
  // The number ends at the first non-digit, so -12abc gives -12.
  ASSERT_TRUE(m_ini.ReadInt("tavelo", "count", &n));
  EXPECT_EQ(n, -12);
}

TEST_F(IniFileTest, MissingKeyLeavesOutputUntouched) {
  Load("[tavelo]\r\nsound=1\r\n");
  // Preset values show that a failed read writes nothing, so a caller's default survives.
  int n = 42;
  CString s = "keep";
  EXPECT_FALSE(m_ini.ReadInt("tavelo", "savetype", &n));
  EXPECT_FALSE(m_ini.ReadString("tavelo", "manualpath", &s));
  EXPECT_EQ(n, 42);
  EXPECT_EQ(s, "keep");
}

TEST_F(IniFileTest, NumberLists) {
  Load("[skin]\r\ncolor=255,0,128\r\nwide=300, 20,1\r\nrect=1,2,3,4\r\nsize=640\r\npoint=-5,7\r\n");
  COLORREF c = 0;
  ASSERT_TRUE(m_ini.ReadColor("skin", "color", &c));
  EXPECT_EQ(c, RGB(255, 0, 128));
  // 300 is 0x12C, whose low byte 0x2C makes red 44; the blank before 20 does no harm.
  ASSERT_TRUE(m_ini.ReadColor("skin", "wide", &c));
  EXPECT_EQ(c, RGB(300 & 0xFF, 20, 1));  // each part keeps its low 8 bits
  RECT r;
  ASSERT_TRUE(m_ini.ReadRect("skin", "rect", &r));
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.bottom, 4);
  SIZE sz;
  ASSERT_TRUE(m_ini.ReadSize("skin", "size", &sz));  // missing parts read as 0
  EXPECT_EQ(sz.cx, 640);
  EXPECT_EQ(sz.cy, 0);
  POINT pt;
  ASSERT_TRUE(m_ini.ReadPoint("skin", "point", &pt));
  EXPECT_EQ(pt.x, -5);
  EXPECT_EQ(pt.y, 7);
}

TEST_F(IniFileTest, TextIsCp936) {
  // 0x81 0x5B is one double-byte character whose trail byte is the code of '['; a byte search
  // would skip the line.
  Load(std::string("[tavelo]\r\nname=\x81\x5B\r\n"));
  CString s;
  ASSERT_TRUE(m_ini.ReadString("tavelo", "name", &s));
  EXPECT_EQ(s, "\x81\x5B");
}

TEST_F(IniFileTest, WritesCrLfAndReadsBack) {
  m_ini.SetDirectory(m_dir.folder().c_str());
  m_ini.SetName("out");
  EXPECT_FALSE(m_ini.WriteBool("sound", true));  // not open
  ASSERT_TRUE(m_ini.OpenWrite());
  EXPECT_TRUE(m_ini.WriteSection("tavelo"));
  EXPECT_TRUE(m_ini.WriteBool("sound", true));
  EXPECT_TRUE(m_ini.WriteInt("savetype", -2));
  EXPECT_TRUE(m_ini.WriteString("manualpath", "/rec/"));
  m_ini.Close();
  // Keys land in call order, and true is written as 1.
  EXPECT_EQ(TempDir::Read(m_dir / "out.ini"), "[tavelo]\r\nsound=1\r\nsavetype=-2\r\nmanualpath=/rec/\r\n");
  ASSERT_TRUE(m_ini.OpenRead());
  CString s;
  ASSERT_TRUE(m_ini.ReadString("tavelo", "manualpath", &s));
  EXPECT_EQ(s, "/rec/");  // no CR left on the value
}

TEST(IniFileTrim, SpacesOnly) {
  EXPECT_EQ(CIniFile::Trim("  a b  "), "a b");
  EXPECT_EQ(CIniFile::Trim("\ta\t"), "\ta\t");
}

TEST(IniFileOpen, MissingFileDoesNotOpen) {
  CIniFile ini;
  ini.SetDirectory("/nonexistent-folder/");
  ini.SetName("x");
  EXPECT_FALSE(ini.OpenRead());
  // Starts true, but only the return value is checked: without an open file nothing is found.
  bool b = true;
  EXPECT_FALSE(ini.ReadBool("tavelo", "sound", &b));
  EXPECT_FALSE(ini.FindLine("tavelo"));
}

}  // namespace
