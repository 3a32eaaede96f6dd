// Resource files: written and read back, damaged files refused whole, and a data module's strings
// and resources found through the ordinary resource calls.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/sys/ResourceFile.h"
#include "tests/support/TempDir.h"

namespace {

// The entry of type "#6" named "#1" is what LoadString finds below as string 1, and IDI_1 covers
// an entry without data.
std::vector<ResourceFileEntry> Sample() {
  return {{"#6", "#1", {'3'}}, {"#14", "IDI_0", {1, 2, 3}}, {"#14", "IDI_1", {}}};
}

TEST(ResourceFileTest, RoundTripsAndRefusesEveryTruncationAndTrailingByte) {
  const std::vector<std::uint8_t> bytes = WriteResourceFile(Sample());
  std::vector<ResourceFileEntry> back;
  ASSERT_TRUE(ReadResourceFile(bytes.data(), bytes.size(), &back));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[1].name, "IDI_0");
  EXPECT_EQ(back[1].data, (std::vector<std::uint8_t>{1, 2, 3}));
  // Cuts the file at each length from 0 to one byte short of whole, so a cut inside any field has
  // to be noticed.
  for (size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_FALSE(ReadResourceFile(bytes.data(), n, &back));
  }
  std::vector<std::uint8_t> longer = bytes;
  longer.push_back(0);
  EXPECT_FALSE(ReadResourceFile(longer.data(), longer.size(), &back));
  std::vector<std::uint8_t> huge = bytes;
  // Read low byte first, these four bytes make 0x7FFFFFFF, or 2147483647 entries, in a file that
  // holds three.
  huge[8] = 0xFF, huge[9] = 0xFF, huge[10] = 0xFF, huge[11] = 0x7F;  // an absurd count
  EXPECT_FALSE(ReadResourceFile(huge.data(), huge.size(), &back));
}

TEST(ResourceFileTest, ADataModuleAnswersTheResourceCalls) {
  TempDir dir;
  const std::vector<std::uint8_t> bytes = WriteResourceFile(Sample());
  TempDir::Write(dir / "pool.dll", std::string(bytes.begin(), bytes.end()));
  TempDir::Write(dir / "bad.dll", "MZ not a resource file");
  // The file itself is sound and loads below; it is the missing LOAD_LIBRARY_AS_DATAFILE flag that
  // makes this call fail.
  EXPECT_EQ(LoadLibraryEx((dir / "pool.dll").c_str(), nullptr, 0), nullptr);  // only as data
  EXPECT_EQ(LoadLibraryEx((dir / "bad.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
  EXPECT_EQ(LoadLibraryEx((dir / "missing.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
  HMODULE module = LoadLibraryEx((dir / "pool.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  char text[5];
  EXPECT_EQ(LoadString(module, 1, text, sizeof(text)), 1);
  EXPECT_STREQ(text, "3");
  EXPECT_EQ(LoadString(module, 2, text, sizeof(text)), 0);
  // The numeric type 14 has to match the entry's type, which was written as the text "#14".
  HRSRC res = FindResource(module, "idi_0", MAKEINTRESOURCE(14));  // names compare without case
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(SizeofResource(module, res), 3u);
  EXPECT_EQ(FindResource(module, "IDI_2", MAKEINTRESOURCE(14)), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
  // Once freed, the handle no longer counts as a data module.
  EXPECT_FALSE(IsDataModule(module));
}

}  // namespace
