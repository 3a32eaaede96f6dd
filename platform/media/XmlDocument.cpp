/*
 * Parses XML with tinyxml2 and copies the result into XmlNode values that outlive the parser's
 * document. Load reads the file's bytes and passes them to LoadXml, which parses them, asks
 * DeclaresCp936 whether strings need converting and lets XmlBuilder append each top-level node
 * with its children.
 */
#include "platform/media/XmlDocument.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

#include "platform/base/HostPath.h"
#include "platform/base/WideChar.h"

namespace {

// Elements nested deeper than this are not kept (a hostile file could otherwise exhaust the stack).
constexpr int kMaxDepth = 64;

// True when the declaration names one of the Chinese code pages, whose bytes are CP936 already.
bool DeclaresCp936(const std::string& text) {
  // The declaration must start at the first byte; with anything before it the text counts as
  // UTF-8.
  if (text.compare(0, 5, "<?xml") != 0) return false;
  const size_t end = text.find("?>");
  if (end == std::string::npos) return false;
  std::string decl = text.substr(0, end);
  std::transform(decl.begin(), decl.end(), decl.begin(), [](unsigned char c) { return std::tolower(c); });
  // Code page names are looked for only after this word, in lower case, so "GBK" and "gbk" both
  // match.
  const size_t at = decl.find("encoding");
  if (at == std::string::npos) return false;
  return decl.find("gb2312", at) != std::string::npos || decl.find("gbk", at) != std::string::npos ||
         decl.find("gb18030", at) != std::string::npos;
}

}  // namespace

struct XmlBuilder {
  bool cp936 = false;

  std::string Convert(const char* s) const {
    if (!s) return {};
    return cp936 ? std::string(s) : Utf16ToCp936(Utf8ToUtf16(s));
  }

  // Recurses through child elements. Top-level nodes have depth 0; an element at depth 64 is still
  // kept with its attributes, but its children are dropped.
  void Append(const tinyxml2::XMLNode* n, std::vector<XmlNode>& into, int depth) const {
    XmlNode node;
    if (const tinyxml2::XMLElement* e = n->ToElement()) {
      node.m_kind = XmlNode::Kind::Element;
      node.m_name = Convert(e->Name());
      for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next())
        node.m_attributes.emplace_back(Convert(a->Name()), Convert(a->Value()));
      if (depth < kMaxDepth)
        for (const tinyxml2::XMLNode* c = n->FirstChild(); c; c = c->NextSibling())
          Append(c, node.m_children, depth + 1);
    } else if (n->ToText()) {
      node.m_kind = XmlNode::Kind::Text;
      node.m_name = "#text";
      node.m_value = Convert(n->Value());
    } else if (n->ToComment()) {
      node.m_kind = XmlNode::Kind::Comment;
      node.m_name = "#comment";
      node.m_value = Convert(n->Value());
    } else {
      if (n->ToDeclaration()) return;  // the declaration is no node of the model
      // The kind stays Other, its default, and no value is stored.
      node.m_name = "#other";
    }
    into.push_back(std::move(node));
  }
};

std::string XmlNode::Text() const {
  // A comment adds nothing. An element holding "x", a child element with "y", and "z" gives "xyz".
  if (m_kind != Kind::Element) return m_kind == Kind::Text ? m_value : std::string();
  std::string text;
  for (const XmlNode& child : m_children) text += child.Text();
  return text;
}

bool XmlDocument::LoadXml(const std::string& text) {
  // Cleared before parsing, so a failure does not leave the previous document's nodes behind.
  m_nodes.clear();
  // Entities are decoded, and runs of white space in texts shrink to one blank.
  tinyxml2::XMLDocument doc(true, tinyxml2::COLLAPSE_WHITESPACE);
  if (doc.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) return false;
  const XmlBuilder builder{DeclaresCp936(text)};
  for (const tinyxml2::XMLNode* n = doc.FirstChild(); n; n = n->NextSibling()) builder.Append(n, m_nodes, 0);
  return true;
}

bool XmlDocument::Load(const char* path) {
  m_nodes.clear();
  if (!path) return false;
  // Binary mode keeps the bytes as they are for the parser and the encoding check.
  std::ifstream in(ToHostPath(path), std::ios::binary);
  if (!in) return false;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return LoadXml(text);
}
