// UTF-16 text for the calls that take wide strings (GDI+), and the Win32 conversion calls between the
// ANSI code page (936) and UTF-16. Invalid input is replaced, never fatal.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/WinTypes.h"

std::u16string Cp936ToUtf16(std::string_view cp936);
std::string Utf16ToCp936(std::u16string_view utf16);
std::u32string Utf16ToUtf32(std::u16string_view utf16);
std::string Utf16ToUtf8(std::u16string_view utf16);
std::u16string Utf8ToUtf16(std::string_view utf8);

constexpr UINT CP_ACP = 0;
constexpr UINT CP_UTF8 = 65001;

// As in Win32: `length` -1 means NUL-terminated (the NUL is converted and counted too); with
// `outChars` 0 the needed size is returned; 0 when the buffer is too small.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* text, int length, WCHAR* out, int outChars);
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* text, int length, char* out, int outBytes,
                        const char* defaultChar, BOOL* usedDefault);
