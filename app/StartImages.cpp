#include "app/StartImages.h"

#include <fstream>
#include <string>
#include <vector>

#include "platform/base/HostPath.h"
#include "platform/gdi/ImagePrefetch.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/ModulePath.h"

namespace {

// A list of at most this many files is read.
constexpr size_t kMaxFiles = 64;

std::string ListPath() { return ToHostPath(static_cast<const char*>(GetModuleFolder() + "startimages.lst")); }

std::vector<std::string>& LastList() {
  static std::vector<std::string> list;
  return list;
}

}  // namespace

void PrefetchStartImages() {
  std::vector<std::string>& list = LastList();
  list.clear();
  std::ifstream in(ListPath());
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
  WriteFileAtomically(ListPath(), text.data(), text.size());
}
