// The registry: a file-backed store of the hives HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT and
// HKEY_CURRENT_USER, with keys (names compared without case), string (REG_SZ) and DWORD values.
// The store lives in the folder named by TAVELO_REGISTRY, else $XDG_DATA_HOME/tavelo/registry (or
// ~/.local/share/tavelo/registry, the home folder from the password database when HOME is unset).
// The folder must be the user's own (it is made with mode 0700, and tightened to it); another
// user's folder, or no home folder at all, leaves the store unusable: reads find nothing and
// writes fail. Each change rewrites its hive file atomically (a temporary file
// renamed into place) under a lock, so other processes see either the old or the new hive.
// Names and values are CP936 in the program and UTF-8 in the files.
#pragma once

#include <string>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using LSTATUS = LONG;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000});
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001});
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002});

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_CANTWRITE = 1013;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_DWORD = 4;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens or creates (with every missing parent) the key `subKey` under `key`.
LSTATUS RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR cls, DWORD options, REGSAM sam,
                       void* security, PHKEY result, LPDWORD disposition);
LSTATUS RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result);
// Opens an existing key; ERROR_FILE_NOT_FOUND when it is missing.
LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM sam, PHKEY result);
LSTATUS RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
LSTATUS RegCloseKey(HKEY key);
// Sets a value (null or empty name: the key's default value). REG_SZ data is a NUL-terminated text.
LSTATUS RegSetValueEx(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// Sets the default value of `subKey` (created when missing) to a text.
LSTATUS RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD size);
LSTATUS RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
LSTATUS RegDeleteValue(HKEY key, LPCSTR name);
// Deletes a key that has no subkeys.
LSTATUS RegDeleteKey(HKEY key, LPCSTR subKey);
// Deletes a key with everything below it (the key itself when subKey is null or empty).
LSTATUS RegDeleteTree(HKEY key, LPCSTR subKey);

// Convenience reads for programs and tests: true when the value exists with that type.
bool RegGetString(HKEY root, const char* path, const char* name, CString* value);
bool RegGetDword(HKEY root, const char* path, const char* name, DWORD* value);
bool RegKeyExists(HKEY root, const char* path);
// While one lives, the registry calls of the process change the hives in memory (holding their
// locks), and each hive that ends up changed is written once when the last one goes: a run of
// writes that leaves the values as they were writes nothing.
class RegistryBatch {
 public:
  RegistryBatch();
  ~RegistryBatch();
  RegistryBatch(const RegistryBatch&) = delete;
  RegistryBatch& operator=(const RegistryBatch&) = delete;
};

// The folder the store uses now, made if missing; empty when it is not usable.
std::string RegistryFolder();
