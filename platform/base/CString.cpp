/*
 * Implements a byte string in code page 936 over one std::string. Indexes, lengths and counts are
 * in bytes, while most searches and edits advance by CharLength936 from the first byte, because
 * whether a byte is a lead or a trail byte can only be told from there. Edits that can change the
 * length in the middle build a new string and move it in, or use std::string's own insert and
 * erase. Null text arguments count as empty or as no match.
 */
#include "platform/base/CString.h"

#include <cstdio>
#include <cstring>
#include <vector>

// A lead byte that is the last byte counts as a character of its own, so adding the result to `i`
// never passes the end. Only the lead byte is tested, not the one after it.
int CharLength936(std::string_view s, size_t i) {
  if (i + 1 < s.size() && IsDBCSLeadByte936(static_cast<unsigned char>(s[i]))) return 2;
  return 1;
}

namespace {
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
// strchr also finds the terminating NUL of `set`, so a NUL byte has to be ruled out first.
bool InSet(char c, const char* set) { return set && c != '\0' && std::strchr(set, c) != nullptr; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

// Stops at the first NUL on either side, whereas operator== between two CStrings compares their
// full lengths.
int CString::Compare(const char* s) const { return std::strcmp(m_str.c_str(), s ? s : ""); }

int CString::CompareNoCase(const char* s) const {
  const char* a = m_str.c_str();
  const char* b = s ? s : "";
  for (;; ++a, ++b) {
    const unsigned char ca = static_cast<unsigned char>(AsciiLower(*a));
    const unsigned char cb = static_cast<unsigned char>(AsciiLower(*b));
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
}

// The walk starts at 0 even for a later `start`, to stay on character boundaries. In the bytes D6
// 5C 5C a search for 0x5C gives 2, since the one at 1 is a trail byte.
int CString::Find(char c, int start) const {
  if (start < 0) start = 0;
  for (size_t i = 0; i < m_str.size(); i += static_cast<size_t>(CharLength936(m_str, i))) {
    if (static_cast<int>(i) >= start && m_str[i] == c) return static_cast<int>(i);
  }
  return -1;
}

// The loop includes the end position, so an empty `s` can match there: Find("", 2) on "ab" gives
// 2. The break comes before a step would be taken from the end.
int CString::Find(const char* s, int start) const {
  if (!s) return -1;
  if (start < 0) start = 0;
  const size_t n = std::strlen(s);
  if (static_cast<size_t>(start) > m_str.size()) return -1;
  for (size_t i = 0; i <= m_str.size(); i += static_cast<size_t>(CharLength936(m_str, i))) {
    if (static_cast<int>(i) >= start && m_str.compare(i, n, s, n) == 0 && i + n <= m_str.size())
      return static_cast<int>(i);
    if (i == m_str.size()) break;
  }
  return -1;
}

// Goes forward and keeps the last match, as a backward scan could not tell a trail byte from a
// single one.
int CString::ReverseFind(char c) const {
  int found = -1;
  for (size_t i = 0; i < m_str.size(); i += static_cast<size_t>(CharLength936(m_str, i)))
    if (m_str[i] == c) found = static_cast<int>(i);
  return found;
}

int CString::FindOneOf(const char* set) const {
  for (size_t i = 0; i < m_str.size(); i += static_cast<size_t>(CharLength936(m_str, i)))
    if (InSet(m_str[i], set)) return static_cast<int>(i);
  return -1;
}

CString CString::Left(int n) const {
  if (n <= 0) return {};
  return CString(m_str.substr(0, static_cast<size_t>(n)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// A negative `first` becomes 0 without shortening `n`: Mid(-2, 3) of "abcdef" is "abc". A `first`
// past the end must be caught here, because substr would throw; a too large `n` is cut by substr.
CString CString::Mid(int first, int n) const {
  if (first < 0) first = 0;
  if (n <= 0 || first >= GetLength()) return {};
  return CString(m_str.substr(static_cast<size_t>(first), static_cast<size_t>(n)));
}

CString CString::Right(int n) const {
  if (n <= 0) return {};
  // Keeps the subtraction below from wrapping when `n` exceeds the length.
  if (n >= GetLength()) return *this;
  return CString(m_str.substr(m_str.size() - static_cast<size_t>(n)));
}

CString CString::SpanIncluding(const char* set) const {
  size_t i = 0;
  while (i < m_str.size() && InSet(m_str[i], set)) ++i;
  return Left(static_cast<int>(i));
}

// With no byte of the set found, or a null set, the whole string is returned.
CString CString::SpanExcluding(const char* set) const {
  const int i = FindOneOf(set);
  return i < 0 ? *this : Left(i);
}

// Only single-byte characters change; in the character D6 61 the trail byte 0x61 is not taken for
// an 'a'.
CString& CString::MakeUpper() {
  for (size_t i = 0; i < m_str.size();) {
    const int len = CharLength936(m_str, i);
    if (len == 1) m_str[i] = AsciiUpper(m_str[i]);
    i += static_cast<size_t>(len);
  }
  return *this;
}

CString& CString::MakeLower() {
  for (size_t i = 0; i < m_str.size();) {
    const int len = CharLength936(m_str, i);
    if (len == 1) m_str[i] = AsciiLower(m_str[i]);
    i += static_cast<size_t>(len);
  }
  return *this;
}

CString& CString::MakeReverse() {
  // Reverse by characters, so double-byte characters stay whole.
  std::vector<std::string> chars;
  for (size_t i = 0; i < m_str.size();) {
    const int len = CharLength936(m_str, i);
    chars.emplace_back(m_str.substr(i, static_cast<size_t>(len)));
    i += static_cast<size_t>(len);
  }
  std::string out;
  for (auto it = chars.rbegin(); it != chars.rend(); ++it) out += *it;
  m_str = std::move(out);
  return *this;
}

// Needs no character steps: a lead byte is not white space, so the scan stops before any
// double-byte character.
CString& CString::TrimLeft() {
  size_t i = 0;
  while (i < m_str.size() && IsSpace(m_str[i])) ++i;
  m_str.erase(0, i);
  return *this;
}
CString& CString::TrimLeft(char c) {
  size_t i = 0;
  while (i < m_str.size() && m_str[i] == c) ++i;
  m_str.erase(0, i);
  return *this;
}
CString& CString::TrimLeft(const char* set) {
  size_t i = 0;
  while (i < m_str.size() && InSet(m_str[i], set)) ++i;
  m_str.erase(0, i);
  return *this;
}

namespace {
// Start of the trailing run of characters that satisfy `pred`, walking on character boundaries.
template <typename Pred>
size_t TrailingRunStart(const std::string& s, Pred pred) {
  // For the bytes D6 5C 5C and a test for 0x5C, the first two are one character and the run starts
  // at 2. Without a run the result is the size, which makes the callers' erase do nothing.
  size_t runStart = s.size();
  bool inRun = false;
  for (size_t i = 0; i < s.size();) {
    const int len = CharLength936(s, i);
    if (len == 1 && pred(s[i])) {
      if (!inRun) { runStart = i; inRun = true; }
    } else {
      inRun = false;
      runStart = s.size();
    }
    i += static_cast<size_t>(len);
  }
  return inRun ? runStart : s.size();
}
}  // namespace

CString& CString::TrimRight() {
  m_str.erase(TrailingRunStart(m_str, IsSpace));
  return *this;
}
CString& CString::TrimRight(char c) {
  m_str.erase(TrailingRunStart(m_str, [c](char x) { return x == c; }));
  return *this;
}
CString& CString::TrimRight(const char* set) {
  m_str.erase(TrailingRunStart(m_str, [set](char x) { return InSet(x, set); }));
  return *this;
}
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char c) { return TrimRight(c).TrimLeft(c); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

int CString::Replace(char from, char to) {
  int count = 0;
  for (size_t i = 0; i < m_str.size();) {
    const int len = CharLength936(m_str, i);
    if (len == 1 && m_str[i] == from) {
      m_str[i] = to;
      ++count;
    }
    i += static_cast<size_t>(len);
  }
  return count;
}

int CString::Replace(const char* from, const char* to) {
  // An empty `from` would match everywhere without moving `i` on, and the loop would not end.
  if (!from || !*from) return 0;
  const std::string f(from), t(to ? to : "");
  std::string out;
  int count = 0;
  for (size_t i = 0; i < m_str.size();) {
    // Tried only at character boundaries. Inserted text goes to `out` and is not searched again:
    // "a" to "aa" in "aba" gives "aabaa" and a count of 2.
    if (m_str.compare(i, f.size(), f) == 0) {
      out += t;
      i += f.size();
      ++count;
    } else {
      const int len = CharLength936(m_str, i);
      out.append(m_str, i, static_cast<size_t>(len));
      i += static_cast<size_t>(len);
    }
  }
  m_str = std::move(out);
  return count;
}

int CString::Remove(char c) {
  std::string out;
  int count = 0;
  for (size_t i = 0; i < m_str.size();) {
    const int len = CharLength936(m_str, i);
    if (len == 1 && m_str[i] == c) {
      ++count;
    } else {
      out.append(m_str, i, static_cast<size_t>(len));
    }
    i += static_cast<size_t>(len);
  }
  m_str = std::move(out);
  return count;
}

int CString::Insert(int index, char c) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  m_str.insert(static_cast<size_t>(index), 1, c);
  return GetLength();
}

int CString::Insert(int index, const char* s) {
  if (index < 0) index = 0;
  if (index > GetLength()) index = GetLength();
  // The temporary copy is made before the insertion, so `s` may point into this string.
  m_str.insert(static_cast<size_t>(index), std::string(s ? s : ""));
  return GetLength();
}

// A count past the end is cut: Delete(1, 10) on "abc" leaves "a" and returns 1.
int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  if (count > 0 && index < GetLength()) m_str.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

// Formats twice, first to measure and then to write. The first pass uses up its va_list, hence the
// copy. The text is built aside, so arguments may point into this string; a formatting error
// leaves it empty.
void CString::FormatV(const char* fmt, va_list args) {
  if (!fmt) {
    m_str.clear();
    return;
  }
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n < 0) {
    m_str.clear();
    return;
  }
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), fmt, args);
  out.resize(static_cast<size_t>(n));
  m_str = std::move(out);
}

void CString::Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  FormatV(fmt, args);
  va_end(args);
}

void CString::AppendFormat(const char* fmt, ...) {
  CString tail;
  va_list args;
  va_start(args, fmt);
  tail.FormatV(fmt, args);
  va_end(args);
  m_str += tail.m_str;
}

// Grows but never shrinks. Added bytes are NUL, so after a shorter write ReleaseBuffer(-1) finds
// the end: GetBuffer(260) filled with "a.txt" ends with length 5. The pointer holds only until the
// string is next changed.
char* CString::GetBuffer(int minLength) {
  if (minLength > GetLength()) m_str.resize(static_cast<size_t>(minLength));
  return m_str.data();
}

char* CString::GetBufferSetLength(int length) {
  m_str.resize(static_cast<size_t>(length < 0 ? 0 : length));
  return m_str.data();
}

// A length beyond the current size is ignored.
void CString::ReleaseBuffer(int newLength) {
  if (newLength < 0) {
    m_str.resize(std::strlen(m_str.c_str()));
  } else if (static_cast<size_t>(newLength) <= m_str.size()) {
    m_str.resize(static_cast<size_t>(newLength));
  }
}
