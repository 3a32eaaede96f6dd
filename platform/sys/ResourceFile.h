// Resource files: the resources of another module in a file that holds data only, loaded with
// LoadLibraryEx(..., LOAD_LIBRARY_AS_DATAFILE). Nothing in such a file is run; FindResource,
// LoadResource, LoadString and the icon loaders read it when given its module handle.
//
// Layout (little-endian), every length checked against the bytes that remain:
//   offset size field
//        0    4 "TVRS"
//        4    4 version, 1
//        8    4 entry count (at most 65536)
//       12      entries: u16 type length, type, u16 name length, name, u32 data size, data
// Types and names are texts: a numbered type or name is "#" and its number ("#6" for RT_STRING);
// names compare without case. A string resource's data is its CP936 text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/Resources.h"

constexpr DWORD DONT_RESOLVE_DLL_REFERENCES = 0x00000001;
constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;

// Only LOAD_LIBRARY_AS_DATAFILE loads are possible: null for other flags, a missing or damaged file.
HMODULE LoadLibraryEx(LPCSTR cp936Path, void* reserved, DWORD flags);
BOOL FreeLibrary(HMODULE module);
bool IsDataModule(HMODULE module);

struct ResourceFileEntry {
  std::string type;  // "ICON", "#6" ...
  std::string name;  // "IDI_0", "#1" ...
  std::vector<std::uint8_t> data;
};
std::vector<std::uint8_t> WriteResourceFile(const std::vector<ResourceFileEntry>& entries);
// False for anything that is not a whole, well-formed resource file.
bool ReadResourceFile(const std::uint8_t* bytes, size_t size, std::vector<ResourceFileEntry>* entries);
// The text key of a type or name as FindResource gets it (MAKEINTRESOURCE ids become "#n").
std::string ResourceKey(LPCSTR typeOrName);

// For Resources.cpp: the entry of a data module, null when the module has none.
HRSRC FindDataResource(HMODULE module, LPCSTR name, LPCSTR type);
