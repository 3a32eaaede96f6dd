// The UTF-8 encoder and decoder under the code-page conversions. A malformed or truncated
// sequence decodes to one U+FFFD per bad lead byte; nothing throws.
#pragma once

#include <string>
#include <string_view>

void AppendUtf8(std::string& out, char32_t c);
std::u32string Utf8ToUtf32(std::string_view utf8);
