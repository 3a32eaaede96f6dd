// MFC's CString as a byte string in code page 936. Searching and case changes step over double-byte
// characters, so a trail byte such as 0x5C ('\\') inside a Chinese character is never matched.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

// True for a byte that starts a double-byte character in code page 936.
constexpr bool IsDBCSLeadByte936(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

class CString {
 public:
  CString() = default;
  CString(const char* s) : m_str(s ? s : "") {}
  CString(const char* s, int n) : m_str(s ? std::string(s, static_cast<size_t>(n < 0 ? 0 : n)) : std::string()) {}
  CString(char c, int repeat = 1) : m_str(static_cast<size_t>(repeat < 0 ? 0 : repeat), c) {}
  CString(std::string s) : m_str(std::move(s)) {}
  CString(std::string_view s) : m_str(s) {}

  int GetLength() const { return static_cast<int>(m_str.size()); }
  bool IsEmpty() const { return m_str.empty(); }
  void Empty() { m_str.clear(); }
  char GetAt(int i) const { return (i >= 0 && i < GetLength()) ? m_str[static_cast<size_t>(i)] : '\0'; }
  void SetAt(int i, char c) {
    if (i >= 0 && i < GetLength()) m_str[static_cast<size_t>(i)] = c;
  }
  char operator[](int i) const { return GetAt(i); }
  operator const char*() const { return m_str.c_str(); }
  const char* GetString() const { return m_str.c_str(); }
  const std::string& str() const { return m_str; }

  CString& operator=(const char* s) { m_str = s ? s : ""; return *this; }
  CString& operator=(char c) { m_str.assign(1, c); return *this; }
  CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }
  CString& operator+=(const char* s) { if (s) m_str += s; return *this; }
  CString& operator+=(char c) { m_str += c; return *this; }
  friend CString operator+(const CString& a, const CString& b) { return CString(a.m_str + b.m_str); }
  friend CString operator+(const CString& a, const char* b) { return CString(a.m_str + (b ? b : "")); }
  friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.m_str); }
  friend CString operator+(const CString& a, char b) { return CString(a.m_str + b); }
  friend CString operator+(char a, const CString& b) { return CString(a + b.m_str); }
  friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
  friend bool operator==(const CString& a, const char* b) { return a.m_str == (b ? b : ""); }
  friend bool operator!=(const CString& a, const CString& b) { return a.m_str != b.m_str; }
  friend bool operator!=(const CString& a, const char* b) { return a.m_str != (b ? b : ""); }
  friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }

  // Byte-wise comparison: <0, 0 or >0.
  int Compare(const char* s) const;
  // ASCII letters compared without case; other bytes as they are.
  int CompareNoCase(const char* s) const;

  // Index of the first match at or after `start`, or -1. Matches begin on character boundaries.
  int Find(char c, int start = 0) const;
  int Find(const char* s, int start = 0) const;
  // Index of the last character equal to `c`, or -1.
  int ReverseFind(char c) const;
  int FindOneOf(const char* set) const;

  CString Left(int n) const;
  CString Mid(int first) const;
  CString Mid(int first, int n) const;
  CString Right(int n) const;
  CString SpanIncluding(const char* set) const;
  CString SpanExcluding(const char* set) const;

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  CString& Trim();
  CString& Trim(char c);
  CString& Trim(const char* set);
  CString& TrimLeft();
  CString& TrimLeft(char c);
  CString& TrimLeft(const char* set);
  CString& TrimRight();
  CString& TrimRight(char c);
  CString& TrimRight(const char* set);
  int Replace(char from, char to);
  int Replace(const char* from, const char* to);
  int Remove(char c);
  int Insert(int index, char c);
  int Insert(int index, const char* s);
  int Delete(int index, int count = 1);

  void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
  void FormatV(const char* fmt, va_list args);

  // Direct access to the bytes. ReleaseBuffer(-1) takes the length up to the first NUL.
  char* GetBuffer(int minLength = 0);
  char* GetBufferSetLength(int length);
  void ReleaseBuffer(int newLength = -1);

 private:
  std::string m_str;
};

// Length of the character that starts at s[i] (1 or 2), never past the end.
int CharLength936(std::string_view s, size_t i);
