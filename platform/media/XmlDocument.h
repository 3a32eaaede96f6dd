// XML documents as the document object model shows them: a document holds its top-level nodes,
// every element its attributes and its child nodes (elements, texts, comments) in file order. Names,
// texts and attribute values are CP936: a document declared as GB2312, GBK or GB18030 is taken as
// it stands, anything else is read as UTF-8 and converted. tinyxml2 parses underneath.
//
//   XmlDocument doc;
//   if (doc.Load(path)) for (const XmlNode& n : doc.ChildNodes()) if (n.Name() == "LIST") ...
#pragma once

#include <string>
#include <utility>
#include <vector>

class XmlNode {
 public:
  enum class Kind { Element, Text, Comment, Other };

  Kind GetKind() const { return m_kind; }
  // The tag of an element; "#text", "#comment" or "#other" for the rest.
  const std::string& Name() const { return m_name; }
  // The text content: for an element, the texts of all its descendants joined in order.
  std::string Text() const;
  // The attributes in file order (elements only).
  const std::vector<std::pair<std::string, std::string>>& Attributes() const { return m_attributes; }
  const std::vector<XmlNode>& ChildNodes() const { return m_children; }

 private:
  friend struct XmlBuilder;
  Kind m_kind = Kind::Other;
  std::string m_name;
  std::string m_value;  // texts and comments
  std::vector<std::pair<std::string, std::string>> m_attributes;
  std::vector<XmlNode> m_children;
};

class XmlDocument {
 public:
  // Reads a file (a program path, CP936); false for a missing or malformed file, which leaves the
  // document empty.
  bool Load(const char* path);
  // The same from text in memory.
  bool LoadXml(const std::string& text);
  const std::vector<XmlNode>& ChildNodes() const { return m_nodes; }

 private:
  std::vector<XmlNode> m_nodes;
};
