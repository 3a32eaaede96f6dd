/*
 * Starts programs and turns what they write to a pipe into WM_COPYDATA messages. WinExec spawns
 * the program with the pipe's write end as its descriptor 3 and files the read end in Children()
 * under a fresh key. The event loop calls OnReadable with that key; it collects bytes, and Deliver
 * sends the whole records among them. End of file, a read error or a malformed record drops the
 * entry and hands the process to Reap. SendCopyDataToStarter runs at the other end, in the started
 * program, and must lay out records exactly as Deliver reads them.
 */
#include "platform/media/WinExec.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

#include "platform/base/HostPath.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Message.h"
#include "platform/ui/Window.h"

extern char** environ;

namespace {

constexpr int kChannelFd = 3;
constexpr const char* kChannelVariable = "TAVELO_COPYDATA_FD";
// A record: u64 window, u64 data, u32 size, then the bytes; larger records end the channel.
constexpr std::size_t kRecordHead = 20;
// Checked from the head alone, so an oversized record is refused before its bytes are waited for.
constexpr std::uint32_t kMaxRecordBytes = 64 * 1024;

// One started program. The entry owns fd, which OnReadable closes; pending holds bytes that do not
// yet make a whole record.
struct Child {
  pid_t pid = 0;
  int fd = -1;
  int watch = 0;
  std::vector<unsigned char> pending;
};

// Keyed by a counter rather than by descriptor, because the system reuses descriptor numbers.
std::map<int, std::unique_ptr<Child>>& Children() {
  static std::map<int, std::unique_ptr<Child>> children;
  return children;
}

// The pipe can close before the process has exited. If WNOHANG finds it still running, a detached
// thread waits for it so the loop is not held up.
void Reap(pid_t pid) {
  if (::waitpid(pid, nullptr, WNOHANG) == 0) std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
}

// Lowest byte first, independent of the host's byte order and of the alignment of p: 2C 01 00 00
// gives 300.
template <class T>
T ReadLe(const unsigned char* p) {
  T v = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<T>(p[i]) << (8 * i);
  return v;
}

// Delivers every whole record; false when a record is malformed.
bool Deliver(Child& child) {
  // Offset of the first byte not yet consumed. With 60 bytes pending and records of 20 + 5 bytes,
  // two are delivered, this ends at 50 and 10 bytes stay for the next read.
  std::size_t at = 0;
  while (child.pending.size() - at >= kRecordHead) {
    const unsigned char* p = child.pending.data() + at;
    const auto hwnd = static_cast<std::intptr_t>(ReadLe<std::uint64_t>(p));
    const auto data = static_cast<std::uintptr_t>(ReadLe<std::uint64_t>(p + 8));
    const std::uint32_t size = ReadLe<std::uint32_t>(p + 16);
    if (size > kMaxRecordBytes) return false;
    // The head is here but its data is not. The offset still points at the head, so the record is
    // parsed again once more bytes arrive.
    if (child.pending.size() - at - kRecordHead < size) break;
    std::vector<unsigned char> bytes(p + kRecordHead, p + kRecordHead + size);
    // Advanced before the window is checked, so a record for a window that has gone is skipped
    // instead of being met again.
    at += kRecordHead + size;
    HWND target = reinterpret_cast<HWND>(hwnd);
    if (!::IsWindow(target)) continue;
    COPYDATASTRUCT cds{};
    cds.dwData = data;
    cds.cbData = size;
    cds.lpData = bytes.empty() ? nullptr : bytes.data();
    ::SendMessage(target, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds));
  }
  child.pending.erase(child.pending.begin(), child.pending.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

// Reads once per call, at most 4096 bytes; a longer record builds up in pending over several
// calls. A key without an entry is ignored.
void OnReadable(int watch) {
  auto it = Children().find(watch);
  if (it == Children().end()) return;
  Child& child = *it->second;
  unsigned char buffer[4096];
  const ssize_t n = ::read(child.fd, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // Zero means that the last write end has closed; errors other than the two above end the channel
  // in the same way.
  bool open = n > 0;
  if (open) {
    child.pending.insert(child.pending.end(), buffer, buffer + n);
    open = Deliver(child);
  }
  if (open) return;
  // Unregistered before the close, so that the loop does not poll a closed or reused number. The
  // entry goes last because child refers into it.
  ui::UnregisterFd(child.watch);
  ::close(child.fd);
  Reap(child.pid);
  Children().erase(it);
}

}  // namespace

// For "C:\my app\a.exe" 12 34 with the program in quotes, the parts are C:\my app\a.exe and 12 34:
// the rest is not split further. An unclosed quote or an empty program name gives no parts, which
// WinExec reports as not found.
std::vector<std::string> SplitWinExecCommandLine(const char* commandLine) {
  std::vector<std::string> parts;
  if (!commandLine) return parts;
  std::string line(commandLine);
  std::string program, rest;
  if (!line.empty() && line[0] == '"') {
    const std::size_t close = line.find('"', 1);
    if (close == std::string::npos) return parts;
    program = line.substr(1, close - 1);
    rest = line.substr(close + 1);
  } else {
    const std::size_t blank = line.find(' ');
    program = line.substr(0, blank);
    rest = blank == std::string::npos ? std::string() : line.substr(blank);
  }
  // Drops just one separating blank; further blanks belong to the argument.
  if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
  if (program.empty()) return parts;
  parts.push_back(program);
  if (!rest.empty()) parts.push_back(rest);
  return parts;
}

UINT WinExec(LPCSTR commandLine, UINT) {
  constexpr UINT kNotFound = 2;
  const std::vector<std::string> parts = SplitWinExecCommandLine(commandLine);
  if (parts.empty()) return kNotFound;
  const std::string program = ToHostPath(parts[0]);
  if (::access(program.c_str(), X_OK) != 0) return kNotFound;

  int ends[2];
  // Close-on-exec keeps both ends out of other programs started meanwhile; a stray copy of the
  // write end would hold back the end of file.
  if (::pipe2(ends, O_CLOEXEC) != 0) return kNotFound;
  // A copy of the write end above the standard descriptors, so that moving it to 3 clears its
  // close-on-exec flag even when the pipe itself was given 3.
  const int writeEnd = ::fcntl(ends[1], F_DUPFD_CLOEXEC, 10);
  ::close(ends[1]);
  if (writeEnd < 0) {
    ::close(ends[0]);
    return kNotFound;
  }
  // This program may itself have been started with a channel, so the inherited variable is removed
  // before the new one is added.
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, kChannelVariable, std::strlen(kChannelVariable)) != 0) env.emplace_back(*e);
  env.push_back(std::string(kChannelVariable) + "=" + std::to_string(kChannelFd));
  std::vector<char*> envp;
  // Pointers are taken only after the vector is complete, since growing it could move the strings.
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = parts;
  args[0] = program;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, writeEnd, kChannelFd);
  // Nothing else of ours (sockets, log files opened without close-on-exec) reaches the program.
  posix_spawn_file_actions_addclosefrom_np(&actions, kChannelFd + 1);
  pid_t pid = 0;
  const int failed = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  // The program now has its own copy of the write end. Ours is closed next; while it stayed open,
  // the read end would not see end of file.
  posix_spawn_file_actions_destroy(&actions);
  ::close(writeEnd);
  if (failed) {
    ::close(ends[0]);
    return kNotFound;
  }
  auto child = std::make_unique<Child>();
  child->pid = pid;
  child->fd = ends[0];
  static int s_next = 0;
  const int key = ++s_next;
  // The callback captures the key, not the Child, so a call that comes after the entry has gone
  // finds nothing and returns.
  child->watch = ui::RegisterFd(ends[0], POLLIN, [key](int, short) { OnReadable(key); });
  Children()[key] = std::move(child);
  return 33;
}

// Builds the head and data as one buffer, then writes it. A size over the limit is refused here
// because Deliver would end the whole channel over it.
bool SendCopyDataToStarter(std::intptr_t hwnd, std::uintptr_t data, const void* bytes, std::size_t size) {
  const char* fdText = std::getenv(kChannelVariable);
  if (!fdText || size > kMaxRecordBytes) return false;
  const int fd = std::atoi(fdText);
  std::vector<unsigned char> record(kRecordHead + size);
  auto put = [&](std::size_t at, std::uint64_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) record[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  put(0, static_cast<std::uint64_t>(hwnd), 8);
  put(8, data, 8);
  put(16, size, 4);
  if (size) std::memcpy(record.data() + kRecordHead, bytes, size);
  // A starter that has gone (its end closed) makes the write fail with EPIPE and raise SIGPIPE,
  // which would end this program: the signal is held for the write, and one it raised is taken
  // back before the old mask returns.
  sigset_t pipeSignal, old;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  ::pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
  std::size_t done = 0;
  bool sent = true;
  // A pipe may take only part of the record, so the loop goes on from the bytes already written.
  while (done < record.size()) {
    const ssize_t n = ::write(fd, record.data() + done, record.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0 && errno == EPIPE) {
        // A zero timeout takes a pending SIGPIPE without waiting; only an interrupted call is
        // repeated.
        const timespec now{};
        while (::sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
      }
      sent = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
  return sent;
}

// Counts open channels: an entry goes when its pipe ends, even if Reap's thread is still waiting
// for the process.
int RunningWinExecPrograms() { return static_cast<int>(Children().size()); }
