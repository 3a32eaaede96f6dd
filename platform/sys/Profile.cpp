/*
 * Looks up one value of an ini file by loading the whole file and scanning its lines until the key
 * turns up in its section. Nothing is kept between calls, so a changed file is seen by the next
 * one. The contents stay in CP936 throughout; only the file name is converted.
 */
#include "platform/sys/Profile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/base/CString.h"
#include "platform/base/HostPath.h"

namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Bytes from 0x80 up must be equal; only those below are compared without case.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x == y) continue;
    if (x < 0x80 && y < 0x80 && std::tolower(x) == std::tolower(y)) continue;
    return false;
  }
  return true;
}

// Index of the first `c` that stands as a character of its own (not a trail byte), or npos.
size_t FindChar(std::string_view s, char c) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == c) return i;
    // A trail byte can have the value of ']' (0x5D), so it is stepped over together with its lead
    // byte.
    if (IsDBCSLeadByte936(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ++i;
  }
  return std::string_view::npos;
}

// The value of the key, or false when the file, the section or the key is missing.
bool FindValue(const std::string& text, std::string_view section, std::string_view key, std::string* value) {
  std::istringstream lines(text);
  bool inSection = false;
  for (std::string raw; std::getline(lines, raw);) {
    std::string_view line = Trim(raw);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      const size_t close = FindChar(line, ']');
      // Any further header ends the search, so only the first section of a given name is read.
      if (inSection) return false;  // the key is not in its section
      // For "[ Main ]" the bracket is at 7, so substr takes the 6 characters between the brackets
      // and Trim leaves "Main". Text after the bracket is ignored.
      inSection = close != std::string_view::npos && SameName(Trim(line.substr(1, close - 1)), section);
      continue;
    }
    if (!inSection) continue;
    const size_t eq = FindChar(line, '=');
    if (eq == std::string_view::npos || !SameName(Trim(line.substr(0, eq)), key)) continue;
    std::string_view v = Trim(line.substr(eq + 1));
    // Trim ran before this, so blanks inside the quotes survive. The size check keeps a lone quote
    // from counting as both ends.
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
      v = v.substr(1, v.size() - 2);
    value->assign(v);
    return true;
  }
  return false;
}

}  // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, DWORD size,
                              LPCSTR fileName) {
  if (!out || size == 0) return 0;
  std::string value;
  bool found = false;
  if (section && key && fileName) {
    std::ifstream in(ToHostPath(fileName), std::ios::binary);
    if (in) {
      std::ostringstream text;
      text << in.rdbuf();
      found = FindValue(text.str(), section, key, &value);
    }
  }
  if (!found) {
    std::string_view def = defaultValue ? defaultValue : "";
    while (!def.empty() && def.back() == ' ') def.remove_suffix(1);
    value.assign(def);
  }
  // The size includes the terminator: a value of 10 bytes with a size of 4 copies 3 bytes and
  // returns 3.
  const size_t n = std::min<size_t>(value.size(), size - 1);
  std::memcpy(out, value.data(), n);
  out[n] = '\0';
  return static_cast<DWORD>(n);
}
