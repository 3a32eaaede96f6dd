// Conversion between code page 936 (the system's text) and Unicode, used only at the edges:
// drawing text, keyboard input, file names, the registry file and test output.
// Invalid or truncated sequences become U+FFFD (to Unicode) or '?' (to CP936); nothing throws.
#pragma once

#include <string>
#include <string_view>

std::string Cp936ToUtf8(std::string_view cp936);
std::u32string Cp936ToUtf32(std::string_view cp936);
std::string Utf8ToCp936(std::string_view utf8);
std::string Utf32ToCp936(std::u32string_view utf32);
// Opens the calling thread's converters now rather than at their first use: opening one loads the
// character set's library, which waits while another thread loads a library.
void OpenCp936Converters();
