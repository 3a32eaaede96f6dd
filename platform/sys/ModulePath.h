// The running program's own path, as GetModuleFileName gives it on the original platform.
#pragma once

#include "platform/base/CString.h"

// The program's full path (CP936), read from /proc/self/exe and never cut to a buffer length.
CString GetModulePath();
// The program's folder with a trailing separator.
CString GetModuleFolder();
// Lets tests place the program elsewhere; an empty or null path restores the real one.
void SetModulePathForTesting(const char* path);
