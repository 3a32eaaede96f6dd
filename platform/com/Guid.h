// GUIDs: the identifiers of classes (CLSID) and interfaces (IID).
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/base/WinTypes.h"

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};
  friend bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
  friend bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
  friend bool operator<(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};
static_assert(sizeof(GUID) == 16);
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex.
std::string GuidToString(REFGUID guid);
// Parses the braced form (either case); false for anything else.
bool GuidFromString(const char* text, GUID* guid);
// The braced form, for constants; an invalid text gives the null GUID.
GUID MakeGuid(const char* text);

inline const GUID GUID_NULL{};
