/*
 * Checks how the [protocol] section of Tavelo.ini overrides the built-in protocol values. Each
 * test points the module path into a temporary folder, writes a file there, calls
 * LoadProtocolValues and reads the result from process-wide state, which is reset before and
 * after. Values must stay out of the debug log and error output, so the fixture collects debug
 * lines and one test captures stderr.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/Debug.h"
#include "platform/sys/ModulePath.h"
#include "table/ProtocolSettings.h"
#include "table/Settings.h"
#include "tests/support/TempDir.h"
#include "wire/ProtocolValues.h"

namespace {

class ProtocolSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetModulePathForTesting((m_dir / "tavelo").c_str());
    ResetProtocolSettingsForTesting();
    SetDebugSink([this](const std::string& line) { m_debug.push_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be gone before the fixture is destroyed.
    SetDebugSink(nullptr);
    SetModulePathForTesting(nullptr);
    // A section read here must not be written into the next test's settings file.
    ResetProtocolSettingsForTesting();
  }
  TempDir m_dir;
  std::vector<std::string> m_debug;
};

TEST_F(ProtocolSettingsTest, NoFileOrNoSectionKeepsTheDefaults) {
  EXPECT_FALSE(LoadProtocolValues());
  TempDir::Write(m_dir / "Tavelo.ini", "[tavelo]\r\nsound=1\r\n");
  EXPECT_FALSE(LoadProtocolValues());
  const ProtocolValues d = DefaultProtocolValues();
  EXPECT_EQ(std::memcmp(&GetProtocolValues(), &d, sizeof d), 0);
}

TEST_F(ProtocolSettingsTest, SectionOfItsOwnIsReadNeverLoggedAndKeptBySaveSettings) {
  TempDir::Write(
      m_dir / "Tavelo.ini",
      "[tavelo]\r\nsound=0\r\n[protocol]\r\ndigestheadertext=K9zQ\r\ndigesttailconstant=0x0BADF00D\r\n"
      "sequenceclientstart=31337\r\n");
  ASSERT_TRUE(LoadSettings());
  ASSERT_TRUE(LoadProtocolValues());
  const ProtocolValues& v = GetProtocolValues();
  // Compared as four bytes, not as a C string, so no terminator is assumed.
  EXPECT_EQ(std::memcmp(v.m_szDigestHeaderText, "K9zQ", 4), 0);
  EXPECT_EQ(v.m_nDigestTailConstant, 0x0BADF00Du);
  EXPECT_EQ(v.m_nSequenceClientStart, 31337u);
  EXPECT_EQ(v.m_nSequenceCommStart, DefaultProtocolValues().m_nSequenceCommStart);  // not given: kept
  EXPECT_TRUE(ProtocolSettingsError().IsEmpty());
  for (const std::string& line : m_debug) {
    EXPECT_EQ(line.find("K9zQ"), std::string::npos) << line;
    EXPECT_EQ(line.find("31337"), std::string::npos) << line;
  }
  // Saving the user settings keeps the section, so the next start reads the same values.
  ASSERT_TRUE(SaveSettings());
  // Back to the defaults first, so the values checked below can only have come from the saved
  // file.
  SetProtocolValues(DefaultProtocolValues());
  ASSERT_TRUE(LoadProtocolValues());
  EXPECT_EQ(GetProtocolValues().m_nSequenceClientStart, 31337u);
  EXPECT_EQ(GetProtocolValues().m_nDigestTailConstant, 0x0BADF00Du);
}

// One malformed value spoils the section: the values stay all built in, and the error names the key.
TEST_F(ProtocolSettingsTest, AMalformedValueIsAnErrorNamingItsKeyAndNoneOfTheSectionIsUsed) {
  // One character too many, a missing value, bad hex digits, 2^32 (one past the largest 32-bit
  // value) and a negative number.
  const char* cases[][2] = {{"digestheadertext", "K9zQx"},
                            {"digestheadertext", ""},
                            {"digesttailconstant", "0xZZ"},
                            {"sequenceclientstart", "4294967296"},
                            {"sequencecommstart", "-1"}};
  for (auto [key, value] : cases) {
    SetProtocolValues(DefaultProtocolValues());
    // A well-formed value beside it, which must not be used either.
    const std::string other = std::strcmp(key, "digestheadertext") == 0 ? "sequenceclientstart=31337\r\n"
                                                                        : "digestheadertext=K9zQ\r\n";
    // The good line stands ahead of the bad one, so a loader that stored values line by line would
    // leave it behind.
    TempDir::Write(m_dir / "Tavelo.ini", std::string("[protocol]\r\n") + other + key + "=" + value + "\r\n");
    testing::internal::CaptureStderr();
    // True even for a malformed section: the result says the section was there, not that its
    // values are in use. ProtocolSettingsError tells the two apart.
    EXPECT_TRUE(LoadProtocolValues()) << key;
    const std::string err = testing::internal::GetCapturedStderr();
    const ProtocolValues d = DefaultProtocolValues();
    EXPECT_EQ(std::memcmp(&GetProtocolValues(), &d, sizeof d), 0) << key << "=" << value;
    EXPECT_NE(ProtocolSettingsError().Find(key), -1) << key;
    EXPECT_NE(err.find(key), std::string::npos) << err;
    // Searching for an empty text succeeds in any string, so that case is left out.
    if (*value) {
      EXPECT_EQ(err.find(value), std::string::npos) << err;  // never the values
    }
  }
  // A good section read after a bad one must clear the earlier error.
  TempDir::Write(m_dir / "Tavelo.ini", "[protocol]\r\nsequenceclientstart=31337\r\n");
  EXPECT_TRUE(LoadProtocolValues());
  EXPECT_TRUE(ProtocolSettingsError().IsEmpty());
}

}  // namespace
