// The CP936 conversions never fail and always give well-formed output.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/CString.h"
#include "platform/base/Cp936.h"
#include "platform/base/WideChar.h"

namespace {

// Checks the shape only: the lead byte gives a length of 1 to 4, and every byte after it must have
// the form 10xxxxxx. 0xE4 shifted right by 4 is 14, for instance, so two such bytes must follow.
bool ValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    // A stray continuation byte gets length 0 and is refused, as is a sequence cut off by the end.
    if (len == 0 || i + len > s.size()) return false;
    for (size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string utf8 = Cp936ToUtf8(in);
  if (!ValidUtf8(utf8)) __builtin_trap();
  const std::string back = Utf8ToCp936(utf8);
  // Text that converted cleanly converts back to itself.
  if (utf8.find("\xEF\xBF\xBD") == std::string::npos && back != in) __builtin_trap();
  const std::u32string u32 = Cp936ToUtf32(in);
  (void)Utf32ToCp936(u32);
  (void)Utf8ToCp936(in);  // the input as UTF-8, valid or not
  const std::u16string u16 = Cp936ToUtf16(in);
  (void)Utf16ToCp936(u16);
  (void)Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(data), size / 2));
  for (size_t i = 0; i < size;) {
    const int n = CharLength936(in, i);
    // A length of 0 would keep this loop from ever moving on, and a length past the end would pair
    // a lead byte with a byte that is not there.
    if (n < 1 || n > 2 || i + static_cast<size_t>(n) > size) __builtin_trap();
    i += static_cast<size_t>(n);
  }
  CString s(in);
  s.MakeUpper();
  (void)s.Find("\\");
  (void)s.ReverseFind('\\');
  s.Trim();
  return 0;
}
