/*
 * Checks the conversion between CP936 paths with backslashes and host paths, and the module path
 * with its test override.
 */
#include <gtest/gtest.h>

#include "platform/sys/HostPath.h"
#include "platform/sys/ModulePath.h"

namespace {

TEST(HostPath, BackslashesBecomeSlashesButNotTrailBytes) {
  EXPECT_EQ(ToHostPath("a\\b/c"), "a/b/c");
  // 0x81 0x5C is one character of CP936 whose trail byte is the code of '\'.
  const std::string withTrail = "x\\\x81\x5C";
  // The backslash at index 1 becomes '/', and the search from index 2 shows that the double-byte
  // character yielded no second one.
  EXPECT_EQ(ToHostPath(withTrail).find('/'), 1u);
  EXPECT_EQ(ToHostPath(withTrail).find('/', 2), std::string::npos);
  EXPECT_EQ(FromHostPath(ToHostPath("/tmp/黑方.gor")), "/tmp/黑方.gor");
}

TEST(ModulePath, ReadsTheWholeLinkAndCanBeMovedForTests) {
  const CString real = GetModulePath();
  EXPECT_FALSE(real.IsEmpty());
  EXPECT_GE(real.Find("platform_sys_tests"), 0);
  SetModulePathForTesting("/opt/game/tavelo");
  EXPECT_EQ(GetModulePath(), "/opt/game/tavelo");
  EXPECT_EQ(GetModuleFolder(), "/opt/game/");
  SetModulePathForTesting(nullptr);
  EXPECT_EQ(GetModulePath(), real);
}

}  // namespace
