/*
 * Keeps a small registry in three text files, one per hive, behind Windows-style Reg calls. A
 * handle is a predefined root or a pointer to an OpenKey, which names only a hive and a path, so a
 * call resolves it and looks the path up in freshly read data. Changes go through Modify, which
 * locks, loads, changes and rewrites a hive; inside a RegistryBatch the same calls work on copies
 * in memory that are written when the outermost batch ends. g_lock orders the threads of this
 * process, and the hives' lock files order the writers of different processes.
 */
#include "platform/sys/Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include "platform/base/Debug.h"
#include "platform/base/HostPath.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/DesktopEntry.h"

namespace {

enum Hive { kClassesRoot, kCurrentUser, kLocalMachine, kHiveCount };
// Indexed by Hive, so the order must follow the enumerators.
constexpr const char* kHiveFiles[kHiveCount] = {"HKCR.reg", "HKCU.reg", "HKLM.reg"};

struct Value {
  std::string name;  // as first written
  DWORD type = REG_NONE;
  std::string data;  // REG_SZ: the text without terminator; REG_DWORD: 4 bytes
  // Whole hives are compared with this to find out whether a file needs rewriting.
  bool operator==(const Value&) const = default;
};
struct Key {
  std::string path;                     // as first written, '\' separated
  std::map<std::string, Value> values;  // by lower-case name
  bool operator==(const Key&) const = default;
};
using HiveData = std::map<std::string, Key>;  // by lower-case path; "" is the hive itself

// What a handle points to. It holds no key data, so it outlives the deletion of its key; reading
// or setting a value through it then gives ERROR_FILE_NOT_FOUND.
struct OpenKey {
  Hive hive;
  std::string path;
};

// Guards g_open, g_batchDepth and g_batched. It is not recursive, so functions built on other Reg
// calls, such as RegSetValue, must not hold it.
std::mutex g_lock;
// The handles in use. A pointer is looked up here before it is followed, so one that is not in the
// set is refused without being read.
std::set<OpenKey*> g_open;

// Makes the map keys for paths and value names. Only ASCII letters change, and the loop steps by
// whole characters because a CP936 trail byte can lie between 'A' and 'Z'.
std::string Lower(std::string s) {
  for (size_t i = 0; i < s.size(); i += static_cast<size_t>(CharLength936(s, i)))
    if (s[i] >= 'A' && s[i] <= 'Z') s[i] = static_cast<char>(s[i] - 'A' + 'a');
  return s;
}

// Appends the parts of a '\'-separated key path, dropping empty parts.
void AddParts(std::string& out, const std::string& part) {
  std::string piece;
  auto flush = [&] {
    if (piece.empty()) return;
    if (!out.empty()) out += '\\';
    out += piece;
    piece.clear();
  };
  for (size_t i = 0; i < part.size();) {
    const size_t n = static_cast<size_t>(CharLength936(part, i));
    // The length test keeps a 0x5C trail byte from being taken for a separator.
    if (n == 1 && part[i] == '\\')
      flush();
    else
      piece.append(part, i, n);
    i += n;
  }
  flush();
}

// Base "Software\A" with sub "\B\\C\" gives "Software\A\B\C"; a null or empty sub gives the base
// itself.
std::string JoinPath(const std::string& base, const char* sub) {
  std::string out;
  AddParts(out, base);
  if (sub) AddParts(out, sub);
  return out;
}

// Finds the hive and path behind a handle; an empty path is the hive itself. The caller holds
// g_lock, since g_open is read here.
bool Resolve(HKEY key, Hive& hive, std::string& path) {
  const auto v = reinterpret_cast<std::uintptr_t>(key);
  if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) {
    hive = v == 0x80000000 ? kClassesRoot : v == 0x80000001 ? kCurrentUser : kLocalMachine;
    path.clear();
    return true;
  }
  auto* open = reinterpret_cast<OpenKey*>(key);
  if (!g_open.count(open)) return false;
  hive = open->hive;
  path = open->path;
  return true;
}

// Tabs separate fields and line feeds separate records, so neither may appear raw. The backslash
// is doubled so that "Software\tavelo" is not read back with a tab in it.
std::string Escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    const char n = s[++i];
    out += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
  }
  return out;
}

// Keeps empty fields and returns at least one, so f[0] in Load exists even for an empty line. An
// S, two tabs and a text give three fields, the empty second one being the name of the default
// value.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : line) {
    if (c == '\t') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  return parts;
}

// Empty when the store has no usable folder.
std::string HivePath(Hive hive) {
  const std::string folder = RegistryFolder();
  return folder.empty() ? std::string() : folder + "/" + kHiveFiles[hive];
}

// Reads a hive; a missing or damaged file reads as far as it is sound (an empty hive at worst).
HiveData Load(Hive hive) {
  HiveData data;
  // The root entry exists even without a file, so a hive itself can be opened and given values.
  data[""].path = "";
  const std::string path = HivePath(hive);
  if (path.empty()) return data;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  Key* current = nullptr;
  while (std::getline(in, line)) {
    const std::vector<std::string> f = SplitTabs(line);
    // A K line starts a key, and the S and D lines after it belong to that key until the next K.
    // Lines of another shape, and values before the first K, are skipped.
    if (f[0] == "K" && f.size() == 2) {
      const std::string path = FromHostText(Unescape(f[1])).str();
      Key& k = data[Lower(path)];
      // A path that occurs twice keeps its first spelling, and the values of both places are
      // merged.
      if (k.path.empty()) k.path = path;
      current = &k;
    } else if (current && (f[0] == "S" || f[0] == "D") && f.size() == 3) {
      Value v;
      v.name = FromHostText(Unescape(f[1])).str();
      if (f[0] == "S") {
        v.type = REG_SZ;
        v.data = FromHostText(Unescape(f[2])).str();
      } else {
        v.type = REG_DWORD;
        // The file has the number in decimal; in memory it is the four raw bytes that
        // RegSetValueEx stores too, so the two compare equal.
        const DWORD d = static_cast<DWORD>(std::strtoul(f[2].c_str(), nullptr, 10));
        v.data.assign(reinterpret_cast<const char*>(&d), sizeof(d));
      }
      current->values[Lower(v.name)] = v;
    }
  }
  return data;
}

// Rewrites the whole hive file. The caller holds the hive's lock; plain reads take none and rely
// on the rename in WriteFileAtomically to see either the old file or the new one.
bool Save(Hive hive, const HiveData& data) {
  std::ostringstream out;
  for (const auto& [lower, key] : data) {
    out << "K\t" << Escape(ToHostText(key.path)) << "\n";
    for (const auto& [vlower, v] : key.values) {
      if (v.type == REG_DWORD) {
        DWORD d = 0;
        std::memcpy(&d, v.data.data(), std::min(v.data.size(), sizeof(d)));
        out << "D\t" << Escape(ToHostText(v.name)) << "\t" << d << "\n";
      } else {
        out << "S\t" << Escape(ToHostText(v.name)) << "\t" << Escape(ToHostText(v.data)) << "\n";
      }
    }
  }
  const std::string target = HivePath(hive);
  if (target.empty()) return false;
  const std::string text = out.str();
  return WriteFileAtomically(target, text.data(), text.size());
}

// Holds the hive's lock file for a read-modify-write.
class HiveLock {
 public:
  explicit HiveLock(Hive hive) {
    const std::string path = HivePath(hive);
    if (path.empty()) return;
    // A separate file is locked because Save replaces the hive file by a rename: a lock on the old
    // file would mean nothing to a process that opens the new one.
    m_fd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd >= 0) ::flock(m_fd, LOCK_EX);
  }
  ~HiveLock() {
    if (m_fd >= 0) ::close(m_fd);
  }
  bool ok() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
};

// The hives a RegistryBatch holds: locked, read once, changed in memory, written at its end.
struct BatchedHive {
  std::unique_ptr<HiveLock> lock;
  // Changes go to data; original stays as loaded, to tell at the end whether to write.
  HiveData original, data;
};
// Counts nested batches. Batches belong to the whole process, so Reg calls of other threads join
// an open one.
int g_batchDepth = 0;
std::map<Hive, BatchedHive> g_batched;

// The batch's copy of a hive, or null outside a batch. The first use locks and reads every hive, in
// one order, so that two batching processes cannot wait for each other.
HiveData* Batched(Hive hive) {
  if (g_batchDepth == 0) return nullptr;
  if (g_batched.empty()) {
    for (int h = 0; h < kHiveCount; ++h) {
      BatchedHive& b = g_batched[static_cast<Hive>(h)];
      // Locked before it is read, so no other process that takes the lock can change the file
      // before the batch saves it. If the lock file cannot be opened, the hive can still be read,
      // but Modify refuses to change it.
      b.lock = std::make_unique<HiveLock>(static_cast<Hive>(h));
      b.original = Load(static_cast<Hive>(h));
      b.data = b.original;
    }
  }
  return &g_batched[hive].data;
}

// A hive as it reads now.
HiveData Read(Hive hive) {
  // Inside a batch, reads see the changes that are not yet written.
  if (const HiveData* b = Batched(hive)) return *b;
  return Load(hive);
}

// Changes a hive under its lock and writes it back when it changed; `change` returns an error code.
template <class F>
LSTATUS Modify(Hive hive, F change) {
  if (HiveData* b = Batched(hive)) {
    if (!g_batched[hive].lock->ok()) return ERROR_CANTWRITE;
    HiveData data = *b;
    const LSTATUS st = change(data);
    // The change ran on a copy that is kept only on success, so a failed change leaves the batch
    // as it was. The file itself is written later, by ~RegistryBatch.
    if (st == ERROR_SUCCESS) *b = std::move(data);
    return st;
  }
  HiveLock lock(hive);
  if (!lock.ok()) return ERROR_CANTWRITE;
  // Loaded only once the lock is held; data read earlier could lack another process's change, and
  // saving it would undo that change.
  HiveData data = Load(hive);
  const HiveData before = data;
  const LSTATUS st = change(data);
  if (st != ERROR_SUCCESS) return st;
  // Creating a key that exists or setting a value it already has ends here, without a disk write.
  if (data == before) return ERROR_SUCCESS;
  return Save(hive, data) ? ERROR_SUCCESS : ERROR_CANTWRITE;
}

// Makes the key and every missing parent.
void EnsureKey(HiveData& data, const std::string& path) {
  auto ensure = [&](const std::string& p) {
    Key& k = data[Lower(p)];
    // The path is empty only in a new entry, so an existing key keeps its spelling.
    if (k.path.empty()) k.path = p;
  };
  // For "A\B\C" this loop makes "A" and "A\B", and the line after it makes the full path. An empty
  // path makes nothing.
  for (size_t i = 0; i < path.size(); i += static_cast<size_t>(CharLength936(path, i)))
    if (path[i] == '\\') ensure(path.substr(0, i));
  if (!path.empty()) ensure(path);
}

// The caller holds g_lock. The OpenKey lives until RegCloseKey deletes it, so each successful open
// or create needs its own close.
HKEY NewHandle(Hive hive, const std::string& path) {
  auto* open = new OpenKey{hive, path};
  g_open.insert(open);
  return reinterpret_cast<HKEY>(open);
}

}  // namespace

// Only counts; the hives are locked and read at the first Reg call that needs one, so a batch
// without such a call touches no file.
RegistryBatch::RegistryBatch() {
  std::lock_guard<std::mutex> guard(g_lock);
  ++g_batchDepth;
}

RegistryBatch::~RegistryBatch() {
  std::lock_guard<std::mutex> guard(g_lock);
  // An inner batch leaves its changes to the outermost one.
  if (--g_batchDepth > 0) return;
  for (auto& [hive, b] : g_batched)
    if (b.lock->ok() && !(b.data == b.original)) Save(hive, b.data);
  // Drops the locks, so it has to follow the saves. It also makes the next batch load again, since
  // Batched reads the files only while this map is empty.
  g_batched.clear();
}

std::string RegistryFolder() {
  std::string folder;
  if (const char* env = std::getenv("TAVELO_REGISTRY"); env && *env) {
    folder = env;
  } else {
    const std::string data = DataHome();
    if (data.empty()) {
      DebugPrintf("registry: no home folder is known; the store is not used\n");
      return std::string();
    }
    folder = data + "/tavelo/registry";
  }
  // The store names the programs that COM starts: its folder is the user's own and only theirs.
  std::error_code ec;
  // A failure here is not checked, because mkdir then fails for want of a parent. When mkdir makes
  // the store's folder, it has mode 0700 from the start.
  std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), ec);
  // EEXIST says only that something has this name, so its type and owner are checked next.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::string();
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    DebugPrintf("registry: %s is not a folder of this user's; the store is not used\n", folder.c_str());
    return std::string();
  }
  // Mode 0755 & 077 leaves 055, so group and others had access; the mode is narrowed to 0700, and
  // the store is not used if that fails.
  if ((st.st_mode & 077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return std::string();
  return folder;
}

LSTATUS RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, void*, PHKEY result,
                       LPDWORD disposition) {
  std::lock_guard<std::mutex> guard(g_lock);
  Hive hive;
  std::string base;
  if (!result) return ERROR_INVALID_PARAMETER;
  if (!Resolve(key, hive, base)) return ERROR_INVALID_HANDLE;
  const std::string path = JoinPath(base, subKey);
  bool existed = false;
  const LSTATUS st = Modify(hive, [&](HiveData& data) {
    // Looked up before EnsureKey, which makes the key and would turn every answer into "existed".
    existed = data.count(Lower(path)) != 0;
    EnsureKey(data, path);
    return ERROR_SUCCESS;
  });
  if (st != ERROR_SUCCESS) return st;
  if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = NewHandle(hive, path);
  return ERROR_SUCCESS;
}

LSTATUS RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegCreateKeyEx(key, subKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, result, nullptr);
}

// The access rights are not used, so a key opened with KEY_READ takes changes as well.
LSTATUS RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
  std::lock_guard<std::mutex> guard(g_lock);
  Hive hive;
  std::string base;
  if (!result) return ERROR_INVALID_PARAMETER;
  if (!Resolve(key, hive, base)) return ERROR_INVALID_HANDLE;
  const std::string path = JoinPath(base, subKey);
  // Serves only to see that the key exists; the handle keeps no part of this copy.
  const HiveData data = Read(hive);
  if (!data.count(Lower(path))) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(hive, path);
  return ERROR_SUCCESS;
}

LSTATUS RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) {
  return RegOpenKeyEx(key, subKey, 0, KEY_ALL_ACCESS, result);
}

LSTATUS RegCloseKey(HKEY key) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto* open = reinterpret_cast<OpenKey*>(key);
  // The roots are constants that were never allocated, so there is nothing to free.
  if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  // Leaving the set comes first, so closing the same handle twice in a row gives
  // ERROR_INVALID_HANDLE and not a second delete.
  if (!g_open.erase(open)) return ERROR_INVALID_HANDLE;
  delete open;
  return ERROR_SUCCESS;
}

LSTATUS RegSetValueEx(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  std::lock_guard<std::mutex> guard(g_lock);
  Hive hive;
  std::string path;
  if (!Resolve(key, hive, path)) return ERROR_INVALID_HANDLE;
  if (type != REG_SZ && type != REG_DWORD) return ERROR_INVALID_PARAMETER;
  if (!data && size) return ERROR_INVALID_PARAMETER;
  Value v;
  v.name = name ? name : "";
  v.type = type;
  if (type == REG_DWORD) {
    if (size < sizeof(DWORD)) return ERROR_INVALID_PARAMETER;
    v.data.assign(reinterpret_cast<const char*>(data), sizeof(DWORD));
  } else {
    // The text ends at its terminator or at `size`, whichever comes first.
    const char* text = reinterpret_cast<const char*>(data);
    const void* nul = size ? std::memchr(text, '\0', size) : nullptr;
    // With a size of 3, "abc" without a terminator gives all three bytes, while "ab" and its
    // terminator give "ab". Null data passes only with size 0 and gives an empty text.
    v.data.assign(text ? text : "", nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : size);
  }
  return Modify(hive, [&](HiveData& d) {
    if (!d.count(Lower(path))) return ERROR_FILE_NOT_FOUND;  // deleted meanwhile
    d[Lower(path)].values[Lower(v.name)] = v;
    return ERROR_SUCCESS;
  });
}

// Sets the default value, the one with the empty name, of a subkey that is made when missing. The
// size argument is ignored and strlen used, so the text must be terminated.
LSTATUS RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD) {
  if (type != REG_SZ) return ERROR_INVALID_PARAMETER;
  HKEY sub = nullptr;
  LSTATUS st = RegCreateKey(key, subKey, &sub);
  if (st != ERROR_SUCCESS) return st;
  const char* text = data ? data : "";
  st = RegSetValueEx(sub, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                     static_cast<DWORD>(std::strlen(text) + 1));
  RegCloseKey(sub);
  return st;
}

LSTATUS RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  std::lock_guard<std::mutex> guard(g_lock);
  Hive hive;
  std::string path;
  if (!Resolve(key, hive, path)) return ERROR_INVALID_HANDLE;
  const HiveData d = Read(hive);
  const auto k = d.find(Lower(path));
  if (k == d.end()) return ERROR_FILE_NOT_FOUND;
  const auto v = k->second.values.find(Lower(name ? name : ""));
  if (v == k->second.values.end()) return ERROR_FILE_NOT_FOUND;
  if (type) *type = v->second.type;
  // The terminator is not stored but counts here: the text "abc" needs 4 bytes.
  const DWORD need = static_cast<DWORD>(v->second.data.size() + (v->second.type == REG_SZ ? 1 : 0));
  // Without a size pointer the call can only ask for the type or whether the value exists.
  if (!size) return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
  if (!data) {
    *size = need;
    return ERROR_SUCCESS;
  }
  // Nothing is copied into a short buffer; the caller gets the needed size and can try again.
  if (*size < need) {
    *size = need;
    return ERROR_MORE_DATA;
  }
  std::memcpy(data, v->second.data.data(), v->second.data.size());
  if (v->second.type == REG_SZ) data[v->second.data.size()] = 0;
  *size = need;
  return ERROR_SUCCESS;
}

LSTATUS RegDeleteValue(HKEY key, LPCSTR name) {
  std::lock_guard<std::mutex> guard(g_lock);
  Hive hive;
  std::string path;
  if (!Resolve(key, hive, path)) return ERROR_INVALID_HANDLE;
  return Modify(hive, [&](HiveData& d) {
    auto k = d.find(Lower(path));
    // erase returns the number removed, so a missing value is reported like a missing key.
    if (k == d.end() || !k->second.values.erase(Lower(name ? name : ""))) return ERROR_FILE_NOT_FOUND;
    return ERROR_SUCCESS;
  });
}

namespace {
LSTATUS DeleteKeys(HKEY key, LPCSTR subKey, bool tree) {
  std::lock_guard<std::mutex> guard(g_lock);
  Hive hive;
  std::string base;
  if (!Resolve(key, hive, base)) return ERROR_INVALID_HANDLE;
  const std::string path = Lower(JoinPath(base, subKey));
  if (path.empty()) return ERROR_ACCESS_DENIED;  // a hive itself stays
  return Modify(hive, [&](HiveData& d) {
    if (!d.count(path)) return ERROR_FILE_NOT_FOUND;
    // The added backslash keeps siblings out: for "a\b" the prefix matches "a\b\c" but not "a\bc".
    // Keys with the same prefix are neighbours in the sorted map, so the loop below can stop at
    // the first that differs.
    const std::string prefix = path + "\\";
    auto first = d.lower_bound(prefix);
    const bool hasChildren = first != d.end() && first->first.compare(0, prefix.size(), prefix) == 0;
    // This is where RegDeleteKey and RegDeleteTree differ: without tree, a key that has subkeys
    // stays.
    if (hasChildren && !tree) return ERROR_ACCESS_DENIED;
    while (first != d.end() && first->first.compare(0, prefix.size(), prefix) == 0) first = d.erase(first);
    d.erase(path);
    return ERROR_SUCCESS;
  });
}
}  // namespace

LSTATUS RegDeleteKey(HKEY key, LPCSTR subKey) { return DeleteKeys(key, subKey, false); }
LSTATUS RegDeleteTree(HKEY key, LPCSTR subKey) { return DeleteKeys(key, subKey, true); }

bool RegKeyExists(HKEY root, const char* path) {
  HKEY k = nullptr;
  if (RegOpenKeyEx(root, path, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

bool RegGetString(HKEY root, const char* path, const char* name, CString* value) {
  HKEY k = nullptr;
  if (RegOpenKeyEx(root, path, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = 0;
  // The first query gets only the type and size; the second, with a buffer of that size, gets the
  // text.
  bool ok = RegQueryValueEx(k, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ;
  if (ok) {
    // The extra byte stays zero, so the buffer ends with a terminator.
    std::vector<BYTE> buf(size + 1);
    ok = RegQueryValueEx(k, name, nullptr, &type, buf.data(), &size) == ERROR_SUCCESS;
    if (ok && value) *value = reinterpret_cast<const char*>(buf.data());
  }
  RegCloseKey(k);
  return ok;
}

bool RegGetDword(HKEY root, const char* path, const char* name, DWORD* value) {
  HKEY k = nullptr;
  if (RegOpenKeyEx(root, path, 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  DWORD type = 0, d = 0, size = sizeof(d);
  // A text of up to three characters also fits into the four bytes, so the type has to be checked
  // before d is used.
  const bool ok =
      RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(&d), &size) == ERROR_SUCCESS &&
      type == REG_DWORD;
  if (ok && value) *value = d;
  RegCloseKey(k);
  return ok;
}
