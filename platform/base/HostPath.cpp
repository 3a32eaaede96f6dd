#include "platform/base/HostPath.h"

#include <algorithm>

#include "platform/base/Cp936.h"
#include "platform/base/Utf8.h"
#include "platform/base/WideChar.h"

namespace {

// An escape is three cells: one with lead byte 0xAA or 0xAB holding the code point's bits 14 up,
// two with lead 0xAC or 0xAD holding seven bits each. A cell holds a value below 188 as lead
// base + value / 94 and trail 0xA1 + value % 94 (trail bytes never '\\' or '/').
constexpr unsigned char kFirstLead = 0xAA, kNextLead = 0xAC;

void AppendCell(std::string& out, unsigned char base, unsigned value) {
  out += static_cast<char>(base + value / 94);
  out += static_cast<char>(0xA1 + value % 94);
}

// The value of the cell at i when its lead is base or base + 1, else -1.
int CellAt(std::string_view s, size_t i, unsigned char base) {
  if (i + 1 >= s.size()) return -1;
  const unsigned char lead = static_cast<unsigned char>(s[i]), trail = static_cast<unsigned char>(s[i + 1]);
  if ((lead != base && lead != base + 1) || trail < 0xA1 || trail > 0xFE) return -1;
  return (lead - base) * 94 + (trail - 0xA1);
}

// The code point escaped at i, or -1.
long EscapeAt(std::string_view s, size_t i) {
  const int a = CellAt(s, i, kFirstLead), b = CellAt(s, i + 2, kNextLead), c = CellAt(s, i + 4, kNextLead);
  if (a < 0 || b < 0 || c < 0 || b > 127 || c > 127) return -1;
  const long cp = (static_cast<long>(a) << 14) | (b << 7) | c;
  return cp <= 0x10FFFF ? cp : -1;
}

// The length of the UTF-8 sequence at i (1 for a bad byte).
size_t Utf8Length(std::string_view s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  const size_t len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  for (size_t k = 1; k < len; ++k)
    if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return len;
}

// Whether one UTF-8 character converts to CP936 and back to itself.
bool Representable(std::string_view ch) {
  if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x80) return true;
  const std::string cp = Utf8ToCp936(ch);
  return cp != "?" && Cp936ToUtf8(cp) == ch;
}

}  // namespace

bool NeedsHostEscapes(std::string_view utf8) { return Cp936ToUtf8(Utf8ToCp936(utf8)) != utf8; }

CString FromHostText(std::string_view utf8) {
  std::string whole = Utf8ToCp936(utf8);
  if (Cp936ToUtf8(whole) == utf8) return CString(std::move(whole));
  std::string out, run;
  for (size_t i = 0; i < utf8.size();) {
    const size_t n = Utf8Length(utf8, i);
    const std::string_view ch = utf8.substr(i, n);
    i += n;
    if (Representable(ch)) {
      run += ch;
      continue;
    }
    out += Utf8ToCp936(run);
    run.clear();
    const std::u32string cps = Utf8ToUtf32(ch);
    const unsigned cp = cps.empty() ? 0xFFFDu : static_cast<unsigned>(cps[0]);
    AppendCell(out, kFirstLead, cp >> 14);
    AppendCell(out, kNextLead, (cp >> 7) & 127);
    AppendCell(out, kNextLead, cp & 127);
  }
  out += Utf8ToCp936(run);
  return CString(out);
}

std::string ToHostText(std::string_view cp936) {
  std::string out;
  size_t runStart = 0, i = 0;
  while (i < cp936.size()) {
    const long cp = EscapeAt(cp936, i);
    if (cp < 0) {
      i += static_cast<size_t>(CharLength936(cp936, i));
      continue;
    }
    out += Cp936ToUtf8(cp936.substr(runStart, i - runStart));
    AppendUtf8(out, static_cast<char32_t>(cp));
    i += 6;
    runStart = i;
  }
  out += Cp936ToUtf8(cp936.substr(runStart));
  return out;
}

std::string ToHostPath(std::string_view cp936) {
  std::string s(cp936);
  for (size_t i = 0; i < s.size(); i += static_cast<size_t>(CharLength936(s, i)))
    if (s[i] == '\\') s[i] = '/';
  return ToHostText(s);
}

std::string ToHostPath(std::u16string_view utf16) {
  // UTF-8 has no byte 0x5C inside a multi-byte character, so every backslash is a separator.
  std::string utf8 = Utf16ToUtf8(utf16);
  std::replace(utf8.begin(), utf8.end(), '\\', '/');
  return utf8;
}

CString FromHostPath(std::string_view utf8) { return FromHostText(utf8); }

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
