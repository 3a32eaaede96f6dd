/*
 * Remembers which font file answered each pattern, in a small tab-separated text file, and trusts
 * an entry only after checking it against the disk. FontConfigStamp condenses the state of the
 * font folders into one string, which FaceListFile compares with the stamp stored in the list.
 * Find reads the file once through Load and ParseFaceList, then lets RecordedFace check the entry;
 * Keep adds an entry and rewrites the whole file through FormatFaceList. Both work on the same
 * in-memory list, so a dropped entry leaves the disk only at the next Keep.
 */
#include "platform/gdi/FontFaceList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "platform/sys/AtomicFile.h"

namespace gdi::text {
namespace {

// ParseFaceList compares the whole first line with this text, so changing it makes existing lists
// unreadable and they get rebuilt.
constexpr std::string_view kHeader = "tavelo font faces 1";
// A list of three families takes well under 1 KiB; anything much larger is not ours.
constexpr size_t kMaxListBytes = 16 * 1024;

FileIdentity IdentityOf(const struct stat& st) {
  return FileIdentity{static_cast<long long>(st.st_size),
                      static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                      static_cast<unsigned long long>(st.st_ino)};
}

// A variable that is set but empty counts as unset.
std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : fallback;
}

// The whole field must be the number: "12x", " 12", an empty field and a value too large for T all
// fail.
template <typename T>
bool ParseNumber(std::string_view s, T& out) {
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && !s.empty();
}

// Splits `s` at every `sep`.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  // Empty parts are kept, so "a\t\tb" gives three parts and an empty field still counts. The parts
  // point into the text of `s` and must not outlive it.
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    const size_t at = s.find(sep, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// The list format has no escaping, so a tab or line break inside a field would shift the fields
// after it.
bool Plain(std::string_view s) { return s.find_first_of("\t\n") == std::string_view::npos; }

}  // namespace

std::optional<FileIdentity> IdentifyFile(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return IdentityOf(st);
}

std::string FontConfigStamp() {
  // These move the configuration elsewhere: the stamp cannot see it.
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"})
    if (std::getenv(name)) return std::string();
  const std::string home = EnvOr("HOME", "");
  // Places under the home folder count as missing when there is no home folder.
  const auto inHome = [&](const std::string& path) { return home.empty() ? std::string() : home + path; };
  // With neither this variable nor HOME set, `config` is empty, `under` passes the emptiness on,
  // and the place is stamped as missing instead of being looked up from the root folder.
  const std::string config = EnvOr("XDG_CONFIG_HOME", inHome("/.config"));
  const std::string data = EnvOr("XDG_DATA_HOME", inHome("/.local/share"));
  const std::string cache = EnvOr("XDG_CACHE_HOME", inHome("/.cache"));
  const auto under = [](const std::string& folder, const char* rest) {
    return folder.empty() ? std::string() : folder + rest;
  };
  const std::string places[] = {
      "/etc/fonts/fonts.conf",
      "/etc/fonts/conf.d",
      "/var/cache/fontconfig",
      under(config, "/fontconfig"),
      under(config, "/fontconfig/conf.d"),
      inHome("/.fonts.conf"),
      inHome("/.fonts"),
      under(data, "/fonts"),
      under(cache, "/fontconfig"),
      "/usr/share/fonts",
      "/usr/local/share/fonts",
  };
  std::string stamp;
  for (const std::string& place : places) {
    if (!stamp.empty()) stamp += ' ';
    // A missing place still takes its slot as '-', so one that appears later changes the stamp.
    // For a folder, the time moves when an entry directly inside it is added, removed or renamed.
    if (const auto id = IdentifyFile(place))
      stamp += std::to_string(id->mtimeNs) + ':' + std::to_string(id->inode);
    else
      stamp += '-';
  }
  return stamp;
}

std::string FormatFaceList(const FaceList& list) {
  std::string text = std::string(kHeader) + "\nstamp\t" + list.stamp + "\n";
  for (const FaceRecord& r : list.faces) {
    if (!Plain(r.pattern) || !Plain(r.face.path) || !Plain(r.face.family)) continue;
    text += r.pattern + '\t' + r.face.path + '\t' + std::to_string(r.face.index) + '\t' + r.face.family +
            '\t' + std::to_string(r.file.size) + '\t' + std::to_string(r.file.mtimeNs) + '\t' +
            std::to_string(r.file.inode) + '\n';
  }
  return text;
}

std::optional<FaceList> ParseFaceList(std::string_view text) {
  // Every line ends with a line break: a list cut short is no list.
  if (text.empty() || text.back() != '\n') return std::nullopt;
  // Without this, Split would return an empty last line, which would fail the field count below.
  text.remove_suffix(1);
  const std::vector<std::string_view> lines = Split(text, '\n');
  // Two lines, header and stamp, make a valid list with no faces.
  if (lines.size() < 2 || lines[0] != kHeader) return std::nullopt;
  const std::vector<std::string_view> stamp = Split(lines[1], '\t');
  if (stamp.size() != 2 || stamp[0] != "stamp") return std::nullopt;
  FaceList list;
  list.stamp = stamp[1];
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::vector<std::string_view> f = Split(lines[i], '\t');
    // One bad record rejects the whole list, not just itself. The count must match the fields
    // FormatFaceList writes.
    if (f.size() != 7) return std::nullopt;
    FaceRecord r;
    r.pattern = f[0];
    r.face.path = f[1];
    r.face.family = f[3];
    // An empty family name is accepted; an empty pattern or a relative path is not.
    if (r.pattern.empty() || r.face.path.empty() || r.face.path.front() != '/') return std::nullopt;
    if (!ParseNumber(f[2], r.face.index) || r.face.index < 0 || !ParseNumber(f[4], r.file.size) ||
        !ParseNumber(f[5], r.file.mtimeNs) || !ParseNumber(f[6], r.file.inode))
      return std::nullopt;
    list.faces.push_back(std::move(r));
  }
  return list;
}

std::optional<FaceFile> RecordedFace(const FaceList& list, std::string_view stamp, std::string_view pattern) {
  if (stamp.empty() || list.stamp != stamp) return std::nullopt;
  const auto it = std::find_if(list.faces.begin(), list.faces.end(),
                               [&](const FaceRecord& r) { return r.pattern == pattern; });
  // A file that is gone gives nullopt, which differs from any recorded identity, so this one
  // comparison covers both missing and changed files.
  if (it == list.faces.end() || IdentifyFile(it->face.path) != it->file) return std::nullopt;
  return it->face;
}

void FaceListFile::Load() {
  // Set before anything can fail, so an unreadable file is tried once and not at every look-up.
  m_loaded = true;
  if (m_path.empty() || m_stamp.empty()) return;
  // Not a link, not a pipe, the user's own regular file, and small.
  const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return;
  struct stat st {};
  std::string text;
  // The checks use the open descriptor, so they concern the very file that is read even if the
  // path is replaced meanwhile.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() &&
      static_cast<unsigned long long>(st.st_size) <= kMaxListBytes) {
    // One byte over the limit reveals a file that grew after the size check: 16385 bytes read
    // means too long, and the text is emptied, which ParseFaceList rejects.
    text.resize(kMaxListBytes + 1);
    size_t got = 0;
    for (ssize_t n; got < text.size() && (n = ::read(fd, text.data() + got, text.size() - got)) > 0;)
      got += static_cast<size_t>(n);
    text.resize(got <= kMaxListBytes ? got : 0);
  }
  ::close(fd);
  // A list of another configuration tells nothing about this one.
  if (auto list = ParseFaceList(text); list && list->stamp == m_stamp) m_list = std::move(*list);
}

std::optional<FaceFile> FaceListFile::Find(std::string_view pattern) {
  if (!m_loaded) Load();
  std::optional<FaceFile> face = RecordedFace(m_list, m_stamp, pattern);
  // A stale record goes, so that the next write leaves it out.
  if (!face) std::erase_if(m_list.faces, [&](const FaceRecord& r) { return r.pattern == pattern; });
  return face;
}

void FaceListFile::Keep(std::string_view pattern, const FaceFile& face) {
  if (m_path.empty() || m_stamp.empty()) return;
  // Loading first keeps the other patterns' records, which the rewrite would otherwise lose.
  if (!m_loaded) Load();
  const std::optional<FileIdentity> id = IdentifyFile(face.path);
  // A face whose file cannot be seen changes neither the list nor the disk.
  if (!id) return;
  // Removing the old record first keeps one per pattern; RecordedFace takes the first match, so an
  // older one would hide the new.
  std::erase_if(m_list.faces, [&](const FaceRecord& r) { return r.pattern == pattern; });
  m_list.faces.push_back(FaceRecord{std::string(pattern), face, *id});
  // After a failed or mismatched load the list's stamp is still empty, and RecordedFace would
  // refuse the record just added.
  m_list.stamp = m_stamp;
  // A folder that cannot be written keeps no list: the next start asks fontconfig again.
  const std::string text = FormatFaceList(m_list);
  WriteFileAtomically(m_path, text.data(), text.size());
}

}  // namespace gdi::text
