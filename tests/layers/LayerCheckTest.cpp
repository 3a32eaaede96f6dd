/*
 * Runs the layer check on the real source tree, then on small trees written to a temporary folder
 * with known faults planted in them. The planted trees compare whole fault lines and their order,
 * so a change to CheckTree's wording or sequence shows up here.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/layers/LayerCheck.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

TEST(Layers, TheSourceTreeIncludesAndLinksOnlyDownwards) {
  ASSERT_GE(layers::ReadLayout(TAVELO_SOURCE_DIR).size(), 10u) << "README.md's Layout lists the folders";
  const auto faults = layers::CheckTree(TAVELO_SOURCE_DIR);
  EXPECT_TRUE(faults.empty()) << Joined(faults);
}

// A small tree with one back include and one back link planted in it: the check names both, and
// nothing else.
TEST(Layers, APlantedBackIncludeAndBackLinkAreNamed) {
  TempDir dir;
  // Ranks become platform 0, model 1, net 2. The item under "## Other" must get none, which shows
  // that the list ends at the next heading.
  TempDir::Write(dir / "README.md",
                 "# x\n\n## Layout\n\n1. `platform/` the substitute layer\n2. `model/` the position\n"
                 "3. `net/` the link\n\n## Other\n4. `ignored/` not part of the list\n");
  for (const char* f : {"platform", "model", "net", "tests"}) fs::create_directories(dir / f);
  TempDir::Write(dir / "platform/Base.h", "#pragma once\n#include <vector>\n");
  TempDir::Write(dir / "model/Pos.h",
                 "#pragma once\n#include \"platform/Base.h\"\n#include \"model/Other.h\"\n");
  TempDir::Write(dir / "model/Pos.cpp",
                 "#include \"model/Pos.h\"\n\n  #include \"net/Link.h\"\n#include \"Local.h\"\n");
  TempDir::Write(dir / "net/Link.h", "#include \"model/Pos.h\"\n#include \"tests/support/Fake.h\"\n");
  // tests/ is not in the list, so its own includes are not scanned.
  TempDir::Write(dir / "tests/T.cpp", "#include \"net/Link.h\"\n");
  // net has rank 2 against model's 1 and is a fault, while platform_base is cut to platform and
  // passes.
  TempDir::Write(dir / "model/CMakeLists.txt", "tavelo_folder_library(model DEPS net platform_base)\n");
  TempDir::Write(dir / "net/CMakeLists.txt", "tavelo_folder_library(net DEPS model platform)\n");

  const auto faults = layers::CheckTree(dir.path());
  ASSERT_EQ(faults.size(), 3u) << Joined(faults);
  // Faults follow the layout order, and within a folder includes come before links.
  EXPECT_EQ(faults[0], "model/Pos.cpp:3: includes \"net/Link.h\": net/ is above model/");
  EXPECT_EQ(faults[1], "model/CMakeLists.txt: links net, which is not below model/");
  EXPECT_EQ(faults[2], "net/Link.h:2: includes \"tests/support/Fake.h\": product code never includes tests/");
}

TEST(Layers, AFolderOfSourcesMissingFromTheLayoutIsNamed) {
  TempDir dir;
  TempDir::Write(dir / "README.md", "## Layout\n1. `platform/` x\n");
  fs::create_directories(dir / "extra");
  // The source file matters: an unlisted folder without one is not reported.
  TempDir::Write(dir / "extra/A.cpp", "int a;\n");
  const auto faults = layers::CheckTree(dir.path());
  ASSERT_EQ(faults.size(), 1u) << Joined(faults);
  EXPECT_EQ(faults[0], "extra/: a folder of sources with no place in README.md's Layout");
}

}  // namespace
