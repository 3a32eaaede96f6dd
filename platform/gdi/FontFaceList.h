// The files that fontconfig matched to the text engine's font families, kept from one start to the
// next (fontfaces.lst in the user's own folder beside the registry store). Starting fontconfig means
// parsing its whole configuration; a start whose configuration and font files have not changed
// takes the recorded files instead and never starts it.
//
// The list holds a stamp of the font configuration (the identity of each place fontconfig reads
// its configuration, fonts and caches from) and, per family pattern, the matched file with its
// identity. A record serves only under the same stamp and while its file is unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gdi::text {

// What stat tells of a file's contents: size, modification time and inode.
struct FileIdentity {
  long long size = 0;
  long long mtimeNs = 0;
  unsigned long long inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
// Nullopt when the file cannot be seen.
std::optional<FileIdentity> IdentifyFile(const std::string& path);

// A face as fontconfig matched it: its file, the face's index in the file and its family name.
struct FaceFile {
  std::string path;
  int index = 0;
  std::string family;
  bool operator==(const FaceFile&) const = default;
};

struct FaceRecord {
  std::string pattern;
  FaceFile face;
  FileIdentity file;
  bool operator==(const FaceRecord&) const = default;
};

struct FaceList {
  std::string stamp;
  std::vector<FaceRecord> faces;
  bool operator==(const FaceList&) const = default;
};

// The stamp of the font configuration now. Empty when FONTCONFIG_FILE, FONTCONFIG_PATH or
// FONTCONFIG_SYSROOT moves the configuration away from the places the stamp looks at: then no list
// may be used.
std::string FontConfigStamp();

// The list as text; records whose texts hold a tab or a line break are left out.
std::string FormatFaceList(const FaceList& list);
// Nullopt when the text is not a well-formed list.
std::optional<FaceList> ParseFaceList(std::string_view text);

// The recorded face for `pattern` when `list` was made under `stamp` and the face's file still has
// the recorded identity.
std::optional<FaceFile> RecordedFace(const FaceList& list, std::string_view stamp, std::string_view pattern);

// The list kept in a file, read on the first look-up and written back (atomically) with every face
// found anew. A file that is missing, not the user's own, too large or malformed counts as an
// empty list and is replaced at the next write. Not thread-safe: its owner serialises the calls.
class FaceListFile {
 public:
  // An empty `path` or `stamp` keeps no list: nothing is found and nothing is written.
  FaceListFile(std::string path, std::string stamp) : m_path(std::move(path)), m_stamp(std::move(stamp)) {}

  std::optional<FaceFile> Find(std::string_view pattern);
  // Records the face found for `pattern` (when its file can be seen) and writes the list.
  void Keep(std::string_view pattern, const FaceFile& face);

 private:
  void Load();

  std::string m_path;
  std::string m_stamp;
  bool m_loaded = false;
  FaceList m_list;
};

}  // namespace gdi::text
