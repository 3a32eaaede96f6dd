/*
 * Decodes a list of image files on worker threads and hands each result over at most once.
 * PrefetchImages fills the entries and starts the workers, which claim them in order;
 * TakePrefetchedImage then moves an image out, provided the file's identity still matches. One
 * mutex guards the entries and the notes, while file reading and decoding run outside it. The
 * entry list must not change size while workers run, so EndPrefetch joins them before clearing it,
 * and PrefetchImages begins by calling EndPrefetch. The list of noted loads is separate and
 * survives both.
 */
#include "platform/gdi/ImagePrefetch.h"

#include <sys/stat.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/gdi/GdiInternal.h"

namespace gdi {
namespace {

// A file as it was when it was read: a load takes its image only while it is still the same.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec changed{};
  bool operator==(const FileId& o) const {
    // Nanoseconds count too, so a rewrite within the same second that keeps the size can still be
    // noticed.
    return dev == o.dev && ino == o.ino && size == o.size && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

bool IdOf(const std::string& path, FileId* id) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *id = FileId{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
  return true;
}

// A worker moves an entry from Waiting to Decoding, then to Decoded or, on failure, Gone. A take
// sets Gone from any state it finds after waiting.
struct Entry {
  enum State { Waiting, Decoding, Decoded, Gone } state = Waiting;
  std::string path;
  FileId id;
  codec::Image image;
};

constexpr size_t kMaxWorkers = 4;

struct Prefetch {
  // Destroying a std::thread that is still joinable ends the program, so the workers are joined
  // first.
  ~Prefetch() { Join(); }
  void Join() {
    for (std::thread& w : workers)
      if (w.joinable()) w.join();
    workers.clear();
  }
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Entry> entries;
  size_t next = 0;  // the first entry no worker has looked at
  std::vector<std::thread> workers;
  bool noting = false;
  std::vector<std::string> noted;
};

Prefetch& State() {
  static Prefetch p;
  return p;
}

// One of the workers: decodes the next file nobody has taken yet, until none is left.
void Work() {
  Prefetch& p = State();
  for (;;) {
    size_t i = 0;
    std::string path;
    {
      std::lock_guard<std::mutex> lock(p.mutex);
      while (p.next < p.entries.size() && p.entries[p.next].state != Entry::Waiting) ++p.next;
      if (p.next >= p.entries.size()) return;
      i = p.next++;
      // Set under the same lock as the claim, so a take arriving now waits instead of decoding the
      // file a second time.
      p.entries[i].state = Entry::Decoding;
      path = p.entries[i].path;
    }
    FileId id;
    codec::Image image;
    std::vector<unsigned char> bytes;
    std::string error;
    // The identity is read before the bytes: if the file is replaced in between, the stored
    // identity is the old one and the later comparison rejects the image.
    const bool ok = IdOf(path, &id) && ReadFileBytes(path, bytes, codec::kMaxFileBytes) &&
                    codec::Decode(bytes.data(), bytes.size(), image, error) && !image.frames.empty();
    std::lock_guard<std::mutex> lock(p.mutex);
    Entry& e = p.entries[i];
    e.state = ok ? Entry::Decoded : Entry::Gone;
    e.id = id;
    e.image = std::move(image);
    // Takers of different entries share this condition, so all are woken and each checks its own
    // entry.
    p.changed.notify_all();
  }
}

}  // namespace

void PrefetchImages(std::vector<std::string> hostPaths) {
  EndPrefetch();
  Prefetch& p = State();
  {
    std::lock_guard<std::mutex> lock(p.mutex);
    for (std::string& path : hostPaths) {
      Entry e;
      e.path = std::move(path);
      p.entries.push_back(std::move(e));
    }
  }
  // A few workers: the files are many and mostly small, and the first window waits for them.
  const size_t count = std::min<size_t>({hostPaths.size(), kMaxWorkers,
                                         std::max(1u, std::thread::hardware_concurrency() / 2)});
  // With 10 files and 8 hardware threads this starts min(10, 4, 4) = 4 workers; an unknown thread
  // count of 0 still gives 1, and an empty list gives none.
  for (size_t i = 0; i < count; ++i) p.workers.emplace_back(Work);
}

bool TakePrefetchedImage(const std::string& hostPath, codec::Image* out) {
  Prefetch& p = State();
  std::unique_lock<std::mutex> lock(p.mutex);
  auto it = std::find_if(p.entries.begin(), p.entries.end(), [&](const Entry& e) { return e.path == hostPath; });
  if (it == p.entries.end()) return false;
  Entry& e = *it;
  // Only an entry being decoded is waited for. One still Waiting is marked Gone below, so the
  // workers skip it and the caller decodes it at once.
  p.changed.wait(lock, [&] { return e.state != Entry::Decoding; });
  const bool decoded = e.state == Entry::Decoded;
  const FileId then = e.id;
  e.state = Entry::Gone;
  codec::Image image = std::move(e.image);
  e.image = codec::Image{};
  lock.unlock();
  FileId now;
  if (!decoded || !IdOf(hostPath, &now) || !(now == then)) return false;
  *out = std::move(image);
  return true;
}

void EndPrefetch() {
  Prefetch& p = State();
  // Joined before locking, since workers need the mutex to finish. They first work through every
  // entry still waiting.
  p.Join();
  std::lock_guard<std::mutex> lock(p.mutex);
  p.entries.clear();
  p.next = 0;
}

void NoteImageLoads(bool on) {
  Prefetch& p = State();
  std::lock_guard<std::mutex> lock(p.mutex);
  p.noting = on;
}

void NoteImageLoad(const std::string& hostPath) {
  Prefetch& p = State();
  std::lock_guard<std::mutex> lock(p.mutex);
  // Repeats are dropped by a linear search, which keeps the order of first loads.
  if (p.noting && std::find(p.noted.begin(), p.noted.end(), hostPath) == p.noted.end()) p.noted.push_back(hostPath);
}

std::vector<std::string> NotedImageLoads() {
  Prefetch& p = State();
  std::lock_guard<std::mutex> lock(p.mutex);
  return p.noted;
}

}  // namespace gdi
