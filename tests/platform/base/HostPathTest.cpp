#include <gtest/gtest.h>

#include "platform/base/HostPath.h"

namespace {

TEST(HostPath, BackslashesBecomeSlashesButNotTrailBytes) {
  EXPECT_EQ(ToHostPath("a\\b/c"), "a/b/c");
  // 0x81 0x5C is one character of CP936 whose trail byte is the code of '\'.
  const std::string withTrail = "x\\\x81\x5C";
  EXPECT_EQ(ToHostPath(withTrail).find('/'), 1u);
  EXPECT_EQ(ToHostPath(withTrail).find('/', 2), std::string::npos);
  EXPECT_EQ(FromHostPath(ToHostPath("/tmp/黑方.gor")), "/tmp/黑方.gor");
  EXPECT_EQ(ToHostPath(u"skin\\\u9ED1\\b.png"), "skin/\xE9\xBB\x91/b.png");
}

}  // namespace
