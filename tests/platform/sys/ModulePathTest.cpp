/*
 * Checks that the module path names the running test program, and that an override replaces it
 * until nullptr brings the real one back.
 */
#include <gtest/gtest.h>

#include "platform/sys/ModulePath.h"

namespace {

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
