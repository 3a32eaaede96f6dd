/*
 * Parses short XML strings and checks the node tree, the converted texts and what failed loads
 * leave behind.
 */
#include <gtest/gtest.h>

#include "platform/media/XmlDocument.h"

namespace {

// Texts come out in CP936 whatever the file's encoding; every child node keeps its place.
TEST(XmlDocumentTest, NodesTextsAndEncodings) {
  XmlDocument utf8;
  ASSERT_TRUE(utf8.LoadXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?><A k=\"\xe5\xa4\xa7\">x<!--c--><B>\xe5\xae\xb6</B></A>"));
  ASSERT_EQ(utf8.ChildNodes().size(), 1u);
  const XmlNode& a = utf8.ChildNodes()[0];
  EXPECT_EQ(a.Name(), "A");
  ASSERT_EQ(a.Attributes().size(), 1u);
  EXPECT_EQ(a.Attributes()[0].second, "大");
  ASSERT_EQ(a.ChildNodes().size(), 3u);
  EXPECT_EQ(a.ChildNodes()[1].Name(), "#comment");
  // Text joins the node's own "x" with the text inside B and leaves out the comment's "c".
  EXPECT_EQ(a.Text(), "x家");
  XmlDocument gbk;
  ASSERT_TRUE(gbk.LoadXml("<?xml version=\"1.0\" encoding=\"GB2312\"?><A>大家</A>"));
  EXPECT_EQ(gbk.ChildNodes()[0].Text(), "大家");
  XmlDocument broken;
  EXPECT_FALSE(broken.LoadXml("<A><B></A>"));
  // A mismatched tag fails the load without leaving half a tree.
  EXPECT_TRUE(broken.ChildNodes().empty());
  EXPECT_FALSE(broken.Load("/nonexistent/file.xml"));
}

}  // namespace
