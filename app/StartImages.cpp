#include "app/StartImages.h"

#include <fstream>
#include <string>
#include <vector>

#include "platform/gdi/ImagePrefetch.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/Registry.h"

namespace {

// A list of at most this many files is read.
constexpr size_t kMaxFiles = 64;

// Kept in the user's own folder beside the registry store, not in the program's folder: it is
// run-time data of one user, and the files it names are decoded at the next start. Empty when that
// folder is not usable (no list is kept).
std::string ListPath() {
  const std::string folder = RegistryFolder();
  return folder.empty() ? std::string() : folder + "/startimages.lst";
}

std::vector<std::string>& LastList() {
  static std::vector<std::string> list;
  return list;
}

}  // namespace

void PrefetchStartImages() {
  std::vector<std::string>& list = LastList();
  list.clear();
  const std::string path = ListPath();
  std::ifstream in;
  if (!path.empty()) in.open(path);
  std::string line;
  while (list.size() < kMaxFiles && std::getline(in, line))
    if (!line.empty() && line.front() == '/') list.push_back(line);
  gdi::PrefetchImages(list);
  gdi::NoteImageLoads(true);
}

void KeepStartImages() {
  static bool kept = false;
  if (kept) return;
  kept = true;
  gdi::NoteImageLoads(false);
  gdi::EndPrefetch();
  std::vector<std::string> loaded = gdi::NotedImageLoads();
  if (loaded.size() > kMaxFiles) loaded.resize(kMaxFiles);
  if (loaded == LastList()) return;
  std::string text;
  for (const std::string& path : loaded) {
    if (path.find('\n') != std::string::npos) continue;
    text += path;
    text += '\n';
  }
  // A folder that cannot be written keeps no list: the next start decodes as it goes.
  if (const std::string path = ListPath(); !path.empty()) WriteFileAtomically(path, text.data(), text.size());
}
