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

// Names that code page 936 cannot hold keep their exact bytes from the host into the program and
// back; representable text converts as before, and escapes never hold a separator byte.
TEST(HostPath, NamesCp936CannotHoldComeBackExactly) {
  const char* names[] = {"/home/pe\xC3\xB1" "a/tavelo",
                         "/opt/Stra\xC3\x9F"
                         "e/\xE9\xBB\x91\xE6\x96\xB9/x.gor",
                         "/tmp/\xF0\x9F\x98\x80/\xF4\x8F\xBF\xBF", "/srv/\xEE\x80\x80 private use"};
  for (const char* host : names) {
    SCOPED_TRACE(host);
    EXPECT_TRUE(NeedsHostEscapes(host));
    const CString inside = FromHostPath(host);
    EXPECT_EQ(inside.Find('?'), -1);
    EXPECT_EQ(ToHostPath(inside.str()), host);
    EXPECT_EQ(ToHostText(FromHostText(host).str()), host);
    // Folders still split where the host's do.
    EXPECT_EQ(ToHostPath(inside.Left(ReverseFindPathSeparator(inside)).str()),
              std::string(host).substr(0, std::string(host).rfind('/')));
  }
  EXPECT_FALSE(NeedsHostEscapes("/tmp/\xE9\xBB\x91\xE6\x96\xB9.gor"));
  EXPECT_EQ(FromHostPath("/tmp/\xE9\xBB\x91\xE6\x96\xB9.gor"), "/tmp/黑方.gor");
  // A path built from an escaped folder in the program reaches the host whole.
  const CString folder = FromHostPath("/home/pe\xC3\xB1" "a/");
  EXPECT_EQ(ToHostPath((folder + "Tavelo.ini").str()), "/home/pe\xC3\xB1" "a/Tavelo.ini");
}

}  // namespace
