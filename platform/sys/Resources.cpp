/*
 * Keeps the program's own resources and strings in one mutex-guarded table, and sends lookups on a
 * loaded data module to FindDataResource instead. Registration fills the table, FindResource
 * returns a pointer to the matching entry as an HRSRC, and LoadResource and SizeofResource read
 * the pointer and size through it. Both kinds of module share these two readers because their
 * entries have the same layout.
 */
#include "platform/sys/Resources.h"

#include "platform/sys/ResourceFile.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace {
struct Entry {
  const void* data = nullptr;
  size_t size = 0;
};
// Name types by their name; numbered types as "#n".
std::string TypeKey(LPCSTR type) {
  if (IS_INTRESOURCE(type)) {
    // Appended rather than "#" + ..., which GCC 12 at -O3 misreads as an overlapping copy.
    std::string key("#");
    key += std::to_string(reinterpret_cast<std::uintptr_t>(type));
    return key;
  }
  std::string s(type);
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}
struct Table {
  std::mutex lock;
  std::map<std::pair<std::string, UINT>, Entry> entries;
  std::map<UINT, std::string> strings;
};
// Built on first use, so tables that register from static initializers work whatever order those
// run in.
Table& Resources() {
  static Table t;
  return t;
}
}  // namespace

// Keeps only the pointer, so the data must outlive the table. Map nodes do not move, so an HRSRC
// stays valid through later registrations, and replacing an entry changes what it shows.
void RegisterResource(LPCSTR type, UINT id, const void* data, size_t size) {
  if (!type) return;
  Table& t = Resources();
  std::lock_guard<std::mutex> guard(t.lock);
  t.entries[{TypeKey(type), id}] = Entry{data, size};
}

void RegisterResourceString(UINT id, const char* text) {
  Table& t = Resources();
  std::lock_guard<std::mutex> guard(t.lock);
  t.strings[id] = text ? text : "";
}

HRSRC FindResource(HMODULE module, UINT id, LPCSTR type) {
  if (!type) return nullptr;
  if (IsDataModule(module)) return FindDataResource(module, MAKEINTRESOURCE(id), type);
  Table& t = Resources();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.entries.find({TypeKey(type), id});
  return it == t.entries.end() ? nullptr : reinterpret_cast<HRSRC>(&it->second);
}

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
  // Resources are numbered here; "#123" names the number as on the original platform.
  if (!name) return nullptr;
  if (IsDataModule(module)) return FindDataResource(module, name, type);
  // No lock is held here, since the overload by id takes the non-recursive mutex itself.
  if (IS_INTRESOURCE(name))
    return FindResource(module, static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)), type);
  if (name[0] != '#') return nullptr;
  char* end = nullptr;
  // The whole rest must be a number that fits 16 bits: "#123" finds id 123, while "#12x" and
  // "#70000" find nothing.
  const unsigned long id = std::strtoul(name + 1, &end, 10);
  if (!end || *end || id > 0xFFFF) return nullptr;
  return FindResource(module, static_cast<UINT>(id), type);
}

HGLOBAL LoadResource(HMODULE, HRSRC res) {
  return res ? const_cast<void*>(reinterpret_cast<const Entry*>(res)->data) : nullptr;
}

LPVOID LockResource(HGLOBAL data) { return data; }

DWORD SizeofResource(HMODULE, HRSRC res) {
  return res ? static_cast<DWORD>(reinterpret_cast<const Entry*>(res)->size) : 0;
}

CString LoadResourceString(UINT id) {
  Table& t = Resources();
  std::lock_guard<std::mutex> guard(t.lock);
  auto it = t.strings.find(id);
  return it == t.strings.end() ? CString() : CString(it->second);
}

int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int bufferMax) {
  if (!buffer || bufferMax <= 0) return 0;
  CString s;
  if (IsDataModule(module)) {
    // The entry's size gives the length, so the text in the file needs no terminator.
    if (HRSRC res = FindDataResource(module, MAKEINTRESOURCE(id), RT_STRING))
      s = CString(static_cast<const char*>(LoadResource(module, res)), static_cast<int>(SizeofResource(module, res)));
  } else {
    s = LoadResourceString(id);
  }
  // One byte is kept for the terminator: "Welcome" with bufferMax 5 stores "Welc" and returns 4.
  const int n = std::min(s.GetLength(), bufferMax - 1);
  std::memcpy(buffer, s.GetString(), static_cast<size_t>(n));
  buffer[n] = '\0';
  return n;
}
