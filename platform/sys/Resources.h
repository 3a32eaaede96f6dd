// The program's embedded resources, found by type and id as FindResource/LoadResource find them in
// the resource module. The resource tables (res/) register their data once at start; the data is
// static and is never copied. Types are names ("WAVE", "REGISTRY") or small numbers made with
// MAKEINTRESOURCE (RT_BITMAP ...). The string table maps ids to CP936 texts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = void*;

#ifndef MAKEINTRESOURCE
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(i))))
#endif
#define IS_INTRESOURCE(p) ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_RCDATA MAKEINTRESOURCE(10)

// Adds a resource; a later registration of the same type and id replaces it.
void RegisterResource(LPCSTR type, UINT id, const void* data, size_t size);
void RegisterResourceString(UINT id, const char* text);

// The resource module is the program itself: any module handle (or null) names it.
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
HRSRC FindResource(HMODULE module, UINT id, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC res);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC res);
// Copies the string `id` into `buffer` (cut and terminated); returns its length, 0 when missing.
int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int bufferMax);
// The string `id`, or an empty text.
CString LoadResourceString(UINT id);
