/*
 * Converts paths between the program's CP936 text and the host's UTF-8.
 */
#include "platform/sys/HostPath.h"

#include <algorithm>

#include "platform/base/Cp936.h"

std::string ToHostPath(std::string_view cp936) {
  std::string s(cp936);
  // Steps by whole characters, because the trail byte of a double-byte character can be 0x5C, the
  // backslash, and must stay.
  for (size_t i = 0; i < s.size(); i += static_cast<size_t>(CharLength936(s, i)))
    if (s[i] == '\\') s[i] = '/';
  return Cp936ToUtf8(s);
}

CString FromHostPath(std::string_view utf8) { return CString(Utf8ToCp936(utf8)); }

int ReverseFindPathSeparator(const CString& path) {
  return std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
}
