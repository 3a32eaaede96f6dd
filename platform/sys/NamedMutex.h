// A mutex shared by name between the user's processes: an exclusive lock on a file in the runtime
// folder. The lock goes with the process, so a crashed holder never leaves it taken.
#pragma once

#include <string>

class CNamedMutex {
 public:
  CNamedMutex() = default;
  ~CNamedMutex() { Release(); }
  CNamedMutex(const CNamedMutex&) = delete;
  CNamedMutex& operator=(const CNamedMutex&) = delete;

  // True when some process (this one included) holds the mutex of that name.
  static bool Exists(const char* name);
  // Takes the mutex for this object; false when it is held elsewhere or cannot be made.
  bool Create(const char* name);
  void Release();
  bool IsOwned() const { return m_fd >= 0; }

 private:
  int m_fd = -1;
  std::string m_path;
};
