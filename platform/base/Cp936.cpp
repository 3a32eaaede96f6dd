#include "platform/base/Cp936.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/base/Utf8.h"

namespace {

// One open conversion descriptor per direction and thread.
class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `in`; on a bad sequence, appends `replacement` and skips the bytes that `skip` gives
  // for the rest of the input.
  std::string Run(std::string_view in, std::string_view replacement, size_t (*skip)(std::string_view)) {
    std::string out;
    if (m_cd == reinterpret_cast<iconv_t>(-1)) return out;
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    out.reserve(in.size() * 2);
    char buf[1024];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
      char* dst = buf;
      size_t dstLeft = sizeof buf;
      const size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
      out.append(buf, static_cast<size_t>(dst - buf));
      if (rc == static_cast<size_t>(-1)) {
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (truncated at the end): replace and step over the bad unit.
        out.append(replacement);
        const size_t step = std::max<size_t>(1, std::min(skip(std::string_view(src, srcLeft)), srcLeft));
        src += step;
        srcLeft -= step;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
      }
    }
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, static_cast<size_t>(dst - buf));
    return out;
  }

 private:
  iconv_t m_cd;
};

Converter& FromCp936() {
  thread_local Converter c("UTF-8", "CP936");
  return c;
}
Converter& ToCp936() {
  thread_local Converter c("CP936", "UTF-8");
  return c;
}

size_t OneByte(std::string_view) { return 1; }

// Length of the UTF-8 sequence at the start of `s`, so one unconvertible character gives one '?'.
size_t Utf8Skip(std::string_view s) {
  const unsigned char c = static_cast<unsigned char>(s[0]);
  size_t len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  for (size_t k = 1; k < len; ++k)
    if (k >= s.size() || (static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) return k;
  return len;
}

}  // namespace

std::string Cp936ToUtf8(std::string_view cp936) { return FromCp936().Run(cp936, "\xEF\xBF\xBD", OneByte); }

std::u32string Cp936ToUtf32(std::string_view cp936) { return Utf8ToUtf32(Cp936ToUtf8(cp936)); }

std::string Utf8ToCp936(std::string_view utf8) { return ToCp936().Run(utf8, "?", Utf8Skip); }

std::string Utf32ToCp936(std::u32string_view utf32) {
  std::string utf8;
  for (char32_t c : utf32) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = U'\uFFFD';
    AppendUtf8(utf8, c);
  }
  return Utf8ToCp936(utf8);
}

void OpenCp936Converters() {
  FromCp936();
  ToCp936();
}
