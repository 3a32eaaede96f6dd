/*
 * UTF-32 is the common middle form: each conversion decodes its input to code points and encodes
 * those again. The Win32-style calls convert the whole text first and compare sizes afterwards, so
 * the output buffer is either filled with the complete result or left untouched.
 */
#include "platform/base/WideChar.h"

#include <cstring>

#include "platform/base/Cp936.h"
#include "platform/base/Utf8.h"

namespace {

std::u16string Utf32ToUtf16(std::u32string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (char32_t c : s) {
    if (c >= 0x10000 && c <= 0x10FFFF) {
      // The remaining 20 bits are split into two tens: U+1F600 leaves 0xF600, which gives D83D
      // DE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      out += u'\uFFFD';
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

}  // namespace

std::u32string Utf16ToUtf32(std::u16string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    // A high half counts only with a low half right behind it. Otherwise it alone is replaced and
    // the next unit is read on its own: D83D 0041 gives U+FFFD and 'A'.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      out += static_cast<char32_t>(0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00));
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      out += U'\uFFFD';
    } else {
      out += c;
    }
  }
  return out;
}

std::u16string Cp936ToUtf16(std::string_view cp936) { return Utf32ToUtf16(Cp936ToUtf32(cp936)); }
std::string Utf16ToCp936(std::u16string_view utf16) { return Utf32ToCp936(Utf16ToUtf32(utf16)); }
std::u16string Utf8ToUtf16(std::string_view utf8) { return Utf32ToUtf16(Utf8ToUtf32(utf8)); }

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  for (char32_t c : Utf16ToUtf32(utf16)) AppendUtf8(out, c);
  return out;
}

int MultiByteToWideChar(UINT codePage, DWORD, const char* text, int length, WCHAR* out, int outChars) {
  if (!text || outChars < 0) return 0;
  // With a negative length "ab" counts as 3, its NUL included; an explicit length adds no
  // terminator to the output.
  const size_t n = length < 0 ? std::strlen(text) + 1 : static_cast<size_t>(length);
  const std::string_view in(text, n);
  // A code page other than CP_UTF8 is treated as 936, and the flags are ignored.
  const std::u16string w = codePage == CP_UTF8 ? Utf8ToUtf16(in) : Cp936ToUtf16(in);
  if (outChars == 0) return static_cast<int>(w.size());
  // Nothing is cut to fit. Empty input also returns 0, so 0 alone does not prove a failure.
  if (w.size() > static_cast<size_t>(outChars) || !out) return 0;
  std::memcpy(out, w.data(), w.size() * sizeof(WCHAR));
  return static_cast<int>(w.size());
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* text, int length, char* out, int outBytes,
                        const char*, BOOL* usedDefault) {
  if (usedDefault) *usedDefault = FALSE;
  if (!text || outBytes < 0) return 0;
  size_t n = 0;
  if (length < 0) {
    while (text[n]) ++n;
    ++n;
  } else {
    n = static_cast<size_t>(length);
  }
  const std::u16string_view in(text, n);
  const std::string s = codePage == CP_UTF8 ? Utf16ToUtf8(in) : Utf16ToCp936(in);
  // The size is in bytes, not characters: a character may take two in CP936 and up to four in
  // UTF-8.
  if (outBytes == 0) return static_cast<int>(s.size());
  if (s.size() > static_cast<size_t>(outBytes) || !out) return 0;
  std::memcpy(out, s.data(), s.size());
  return static_cast<int>(s.size());
}
