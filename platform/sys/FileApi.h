// The file calls of the original platform. Names are CP936 program paths; a backslash is a folder
// separator. Failures report FALSE (or INVALID_FILE_ATTRIBUTES) as the originals do.
#pragma once

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x00000002;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// Copies the current folder (CP936, with slashes, no trailing separator) with its terminator into
// `buffer` and returns its length; with a buffer too small, returns the size needed (terminator
// included) and copies nothing. 0 on failure.
DWORD GetCurrentDirectory(DWORD bufferLength, LPSTR buffer);
CString GetCurrentDirectoryString();
BOOL SetCurrentDirectory(LPCSTR path);
// Creates one folder; its parent must exist. FALSE when it exists already.
BOOL CreateDirectory(LPCSTR path, void* securityAttributes = nullptr);
// FILE_ATTRIBUTE_DIRECTORY for a folder, FILE_ATTRIBUTE_NORMAL for a writable file,
// FILE_ATTRIBUTE_READONLY for a read-only one, each with FILE_ATTRIBUTE_HIDDEN for a name that
// starts with a dot; INVALID_FILE_ATTRIBUTES when nothing is there.
DWORD GetFileAttributes(LPCSTR path);
BOOL DeleteFile(LPCSTR path);
