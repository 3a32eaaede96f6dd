/*
 * Packs resource entries into a byte image, parses such images back, and keeps parsed files loaded
 * behind made-up module handles. LoadLibraryEx reads a whole file, has ReadResourceFile parse it,
 * indexes the entries by upper-cased type and name, and stores the module in one table for the
 * process. FindDataResource searches that index and returns a pointer into it as the resource
 * handle, so the handle and its data last only until FreeLibrary drops the module. The table is
 * used only under its mutex.
 */
#include "platform/sys/ResourceFile.h"

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

#include "platform/base/HostPath.h"
#include "platform/base/LeReader.h"

namespace {
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kMaxEntries = 65536;
constexpr size_t kMaxFileSize = 64u << 20;

// An HRSRC points either here or at an Entry in Resources.cpp, and LoadResource casts without
// knowing which, so the order and types of the fields must match in both.
struct DataEntry {  // the same two words as the program's own entries (LoadResource reads them)
  const void* data = nullptr;
  size_t size = 0;
};

// The index points into the bytes held by entries, so entries must stay unchanged once the index
// is built.
struct DataModule {
  std::vector<ResourceFileEntry> entries;
  std::map<std::pair<std::string, std::string>, DataEntry> index;
};

struct Modules {
  std::mutex lock;
  std::map<HMODULE, std::unique_ptr<DataModule>> loaded;
  // Raised before use: the first handle is 0x51000010, the next 0x51000020, and freeing a module
  // does not bring its number back.
  std::uintptr_t next = 0x51000000;
};
Modules& Loaded() {
  static Modules m;
  return m;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first: 0x00010002 becomes the bytes 02 00 01 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

// The length is checked before the bytes are touched: 02 00 23 36 gives "#6" and leaves the reader
// four bytes on.
bool ReadText(LeReader& r, std::string& text) {
  std::uint16_t n = 0;
  if (!r.U16(n) || r.Left() < n) return false;
  text.assign(reinterpret_cast<const char*>(r.Data() + r.Pos()), n);
  return r.Seek(r.Pos() + n);
}
}  // namespace

// The id 6 and the text "#6" both give "#6", so either form finds the same entry.
std::string ResourceKey(LPCSTR typeOrName) {
  if (!typeOrName) return std::string();
  if (IS_INTRESOURCE(typeOrName)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(typeOrName));
  return Upper(typeOrName);
}

std::vector<std::uint8_t> WriteResourceFile(const std::vector<ResourceFileEntry>& entries) {
  std::vector<std::uint8_t> out = {'T', 'V', 'R', 'S'};
  PutU32(out, kVersion);
  PutU32(out, static_cast<std::uint32_t>(entries.size()));
  for (const ResourceFileEntry& e : entries) {
    PutU16(out, static_cast<std::uint32_t>(e.type.size()));
    out.insert(out.end(), e.type.begin(), e.type.end());
    PutU16(out, static_cast<std::uint32_t>(e.name.size()));
    out.insert(out.end(), e.name.begin(), e.name.end());
    PutU32(out, static_cast<std::uint32_t>(e.data.size()));
    out.insert(out.end(), e.data.begin(), e.data.end());
  }
  return out;
}

bool ReadResourceFile(const std::uint8_t* bytes, size_t size, std::vector<ResourceFileEntry>* entries) {
  if (!bytes || !entries) return false;
  LeReader r(bytes, size);
  std::uint8_t magic[4];
  std::uint32_t version = 0, count = 0;
  if (!r.Bytes(magic, 4) || std::memcmp(magic, "TVRS", 4) != 0 || !r.U32(version) || version != kVersion ||
      !r.U32(count) || count > kMaxEntries)
    return false;
  std::vector<ResourceFileEntry> out;
  for (std::uint32_t i = 0; i < count; ++i) {
    ResourceFileEntry e;
    std::uint32_t n = 0;
    if (!ReadText(r, e.type) || !ReadText(r, e.name) || !r.U32(n) || r.Left() < n) return false;
    e.data.assign(r.Data() + r.Pos(), r.Data() + r.Pos() + n);
    r.Seek(r.Pos() + n);
    out.push_back(std::move(e));
  }
  // Leftover bytes fail the file too; the caller's vector is replaced only after everything has
  // parsed.
  if (r.Left() != 0) return false;
  *entries = std::move(out);
  return true;
}

HMODULE LoadLibraryEx(LPCSTR cp936Path, void*, DWORD flags) {
  if (!cp936Path || !(flags & LOAD_LIBRARY_AS_DATAFILE)) return nullptr;
  std::ifstream in(ToHostPath(cp936Path), std::ios::binary);
  if (!in) return nullptr;
  std::vector<std::uint8_t> bytes;
  char buffer[65536];
  // The last, short read fails the stream but still reports a gcount, so the file's tail is kept.
  while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
    bytes.insert(bytes.end(), buffer, buffer + in.gcount());
    if (bytes.size() > kMaxFileSize) return nullptr;
  }
  auto module = std::make_unique<DataModule>();
  if (!ReadResourceFile(bytes.data(), bytes.size(), &module->entries)) return nullptr;
  // When two entries share a key, the later one wins.
  for (const ResourceFileEntry& e : module->entries)
    module->index[{Upper(e.type), Upper(e.name)}] = DataEntry{e.data.data(), e.data.size()};
  Modules& m = Loaded();
  std::lock_guard<std::mutex> guard(m.lock);
  HMODULE h = reinterpret_cast<HMODULE>(m.next += 0x10);
  m.loaded[h] = std::move(module);
  return h;
}

BOOL FreeLibrary(HMODULE module) {
  Modules& m = Loaded();
  std::lock_guard<std::mutex> guard(m.lock);
  return m.loaded.erase(module) != 0;
}

bool IsDataModule(HMODULE module) {
  Modules& m = Loaded();
  std::lock_guard<std::mutex> guard(m.lock);
  return module && m.loaded.count(module) != 0;
}

HRSRC FindDataResource(HMODULE module, LPCSTR name, LPCSTR type) {
  Modules& m = Loaded();
  std::lock_guard<std::mutex> guard(m.lock);
  auto it = m.loaded.find(module);
  if (it == m.loaded.end() || !name || !type) return nullptr;
  auto entry = it->second->index.find({ResourceKey(type), ResourceKey(name)});
  return entry == it->second->index.end() ? nullptr : reinterpret_cast<HRSRC>(&entry->second);
}
