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
    SetProtocolValues(DefaultProtocolValues());
    SetDebugSink([this](const std::string& line) { m_debug.push_back(line); });
  }
  void TearDown() override {
    SetDebugSink(nullptr);
    SetModulePathForTesting(nullptr);
    SetProtocolValues(DefaultProtocolValues());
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
      "sequenceclientstart=31337\r\nsequencecommstart=bogus\r\n");
  ASSERT_TRUE(LoadSettings());
  ASSERT_TRUE(LoadProtocolValues());
  const ProtocolValues& v = GetProtocolValues();
  EXPECT_EQ(std::memcmp(v.m_szDigestHeaderText, "K9zQ", 4), 0);
  EXPECT_EQ(v.m_nDigestTailConstant, 0x0BADF00Du);
  EXPECT_EQ(v.m_nSequenceClientStart, 31337u);
  EXPECT_EQ(v.m_nSequenceCommStart, DefaultProtocolValues().m_nSequenceCommStart);  // malformed: kept
  for (const std::string& line : m_debug) {
    EXPECT_EQ(line.find("K9zQ"), std::string::npos) << line;
    EXPECT_EQ(line.find("31337"), std::string::npos) << line;
    EXPECT_EQ(line.find("bogus"), std::string::npos) << line;
  }
  // Saving the user settings keeps the section, so the next start reads the same values.
  ASSERT_TRUE(SaveSettings());
  SetProtocolValues(DefaultProtocolValues());
  ASSERT_TRUE(LoadProtocolValues());
  EXPECT_EQ(GetProtocolValues().m_nSequenceClientStart, 31337u);
  EXPECT_EQ(GetProtocolValues().m_nDigestTailConstant, 0x0BADF00Du);
}

}  // namespace
