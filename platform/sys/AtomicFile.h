// A file that replaces its target only when it is committed: the bytes go to a temporary file in
// the target's folder, which Commit flushes to the disk and renames over the target. A file that
// is dropped without a commit (a failed or interrupted write) is removed and the target stays as it
// was, so a crash or a full disk never leaves half a file.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile() { Discard(); }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Makes the temporary file beside `target` (an on-disk path). False with errno set when the
  // folder cannot take it.
  bool Create(const std::string& target);
  bool IsOpen() const { return m_fd >= 0; }
  int Descriptor() const { return m_fd; }
  const std::string& Target() const { return m_target; }
  // Appends bytes to the temporary file. False with errno set on failure.
  bool Write(const void* data, size_t size);
  // Flushes the temporary file to the disk and renames it over the target. False with errno set
  // when any step fails; the temporary file is gone either way.
  bool Commit();
  // Removes the temporary file; the target is untouched.
  void Discard();

  // Runs just before the rename of every commit, so that tests can stop a write at that point (by
  // throwing or by ending the process). Empty by default.
  static void SetBeforeReplaceHook(std::function<void(const std::string& target)> hook);

 private:
  int m_fd = -1;
  std::string m_target;
  std::string m_temp;
};

// Writes `size` bytes to `target` through an AtomicFile. False with errno set on failure.
bool WriteFileAtomically(const std::string& target, const void* data, size_t size);
