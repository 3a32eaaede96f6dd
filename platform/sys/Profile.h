// Windows-style profile strings: one value of a section of an ini file. The file is CP936 text; its
// name is a program path (CP936, backslashes as separators).
#pragma once

#include "platform/base/WinTypes.h"

// Copies the value of `key` in `section` of `fileName` into `out` (at most size - 1 bytes, always
// terminated) and returns the number of bytes copied. Section and key names match without regard
// to ASCII case; blanks around names and values are dropped, and one pair of quotes around a value
// is removed. A missing file, section or key copies `defaultValue` (its trailing blanks dropped).
// The first ']' of a section line and the first '=' of a key line end the name; double-byte
// characters are read whole, so their trail bytes are never taken for either.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, DWORD size,
                              LPCSTR fileName);
