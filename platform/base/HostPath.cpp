#include "platform/base/HostPath.h"

#include <algorithm>

#include "platform/base/Cp936.h"
#include "platform/base/WideChar.h"

std::string ToHostPath(std::string_view cp936) {
  std::string s(cp936);
  for (size_t i = 0; i < s.size(); i += static_cast<size_t>(CharLength936(s, i)))
    if (s[i] == '\\') s[i] = '/';
  return Cp936ToUtf8(s);
}

std::string ToHostPath(std::u16string_view utf16) {
  // UTF-8 has no byte 0x5C inside a multi-byte character, so every backslash is a separator.
  std::string utf8 = Utf16ToUtf8(utf16);
  std::replace(utf8.begin(), utf8.end(), '\\', '/');
  return utf8;
}

CString FromHostPath(std::string_view utf8) { return CString(Utf8ToCp936(utf8)); }

int ReverseFindPathSeparator(const CString& path) {
  return std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
}

bool IsPlainFileName(std::string_view cp936) {
  if (cp936.empty() || cp936 == "." || cp936 == "..") return false;
  const std::string s(cp936);
  for (size_t i = 0; i < s.size(); i += static_cast<size_t>(CharLength936(s, i))) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (IsPathSeparator(s[i]) || c == ':' || c < 0x20 || c == 0x7F) return false;
  }
  return true;
}
