// Paths are CP936 inside the program and UTF-8 on disk. A backslash in a stored path is a folder
// separator, as on the original platform, and becomes a slash on disk.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/CString.h"

// Text that goes out to the host and comes back (paths, the registry file) keeps its exact bytes:
// a character that code page 936 cannot hold ("ñ", "ß", an emoji) is carried in the program's
// CP936 as an escape of three double-byte cells in the code page's user-defined area, which no
// conversion table maps, instead of turning into '?'. Such text shows as unknown characters.
CString FromHostText(std::string_view utf8);
std::string ToHostText(std::string_view cp936);
// True when the UTF-8 text needs escapes in CP936.
bool NeedsHostEscapes(std::string_view utf8);

// The on-disk (UTF-8, slash-separated) form of a program path. Trail bytes of double-byte
// characters are never taken for separators.
std::string ToHostPath(std::string_view cp936);
// The same for a wide (UTF-16) path, as the GDI+ calls take them.
std::string ToHostPath(std::u16string_view utf16);
// The program's (CP936) form of an on-disk path.
CString FromHostPath(std::string_view utf8);
// True for either folder separator.
constexpr bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }
// Index of the last folder separator of a program path, or -1 (double-byte aware).
int ReverseFindPathSeparator(const CString& path);
// True for the name of a file inside a folder: not empty, not "." or "..", and no folder separator,
// drive colon or control byte anywhere (double-byte characters are read whole). Names from outside
// input pass this before they are joined to their folder.
bool IsPlainFileName(std::string_view cp936);
