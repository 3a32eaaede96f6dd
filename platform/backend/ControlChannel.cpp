/*
 * Lets another process of the same user drive the program through a Unix stream socket, one
 * command per line, answered in text lines. The event loop calls in for new connections, for
 * client traffic and when idle; commands become injected input or queries, and answers queue per
 * client until the socket takes them. A failed send only marks the client broken, because callers
 * further up still use it; the event handlers and the idle hook then close it. All state sits in
 * one static Channel without locks, so everything belongs on one thread.
 */
#include "platform/backend/ControlChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/Cp936.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace backend {

namespace {

// What one client may leave unread before it is let go: far more than any answer.
constexpr size_t kMaxUnread = 1 << 20;

struct Client {
  int fd = -1;
  int watch = 0;
  std::string in;
  std::string out;  // answers the client has not read yet
  // A flag, not a count: two idle commands sent before the loop goes idle get one answer.
  bool waitingForIdle = false;
  bool broken = false;  // closed once the current event is handled
};

struct Channel {
  int listenFd = -1;
  int listenWatch = 0;
  std::string path;
  dev_t dev = 0;  // the socket file this channel made, removed only if it is still there
  ino_t ino = 0;
  std::vector<Client*> clients;
  bool hookInstalled = false;
};

Channel& State() {
  static Channel channel;
  return channel;
}

// Writes what the socket takes now; the rest waits for it to become writable. Nothing here waits
// on the client.
void Flush(Client& c) {
  while (!c.out.empty() && !c.broken) {
    const ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      c.out.erase(0, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    c.broken = true;
  }
  // POLLOUT is asked for only while something is unsent; otherwise a writable socket would wake
  // the loop again and again.
  if (!c.broken) ui::SetFdEvents(c.watch, static_cast<short>(POLLIN | (c.out.empty() ? 0 : POLLOUT)));
}

void Reply(Client& c, const std::string& line) {
  if (c.broken) return;
  // The 1 is the newline: with 1048570 bytes pending, a 5-byte line still fits exactly, a 6-byte
  // one breaks the client.
  if (c.out.size() + line.size() + 1 > kMaxUnread) {  // a client that does not read is let go
    c.broken = true;
    return;
  }
  c.out += line;
  c.out += '\n';
  Flush(c);
}

// Frees the client, so no caller may touch it afterwards. The watch goes before the descriptor,
// whose number the system may hand to the next connection at once.
void CloseClient(Client* c) {
  Channel& s = State();
  ui::UnregisterFd(c->watch);
  ::close(c->fd);
  for (auto it = s.clients.begin(); it != s.clients.end(); ++it) {
    if (*it == c) {
      s.clients.erase(it);
      break;
    }
  }
  delete c;
}

// Leaves p alone on failure. In Execute a failed read falls through the remaining branches, so
// "click 10" is answered with "error unknown command".
bool ReadPoint(std::istringstream& args, POINT& p) {
  long x = 0, y = 0;
  if (!(args >> x >> y)) return false;
  if (x < -100000 || x > 100000 || y < -100000 || y > 100000) return false;
  p = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
  return true;
}

// A window with a parent is left out only if it also has WS_CHILD. Each line gives left, top,
// width, height, the client area's origin and the title: a frame from 10,20 to 210,120 starts
// "window 10 20 200 100".
void ListWindows(Client& c) {
  for (HWND hwnd : ui::AllWindows()) {
    if (::GetParent(hwnd) && (::GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD)) continue;
    if (!::IsWindowVisible(hwnd)) continue;
    RECT r{};
    ::GetWindowRect(hwnd, &r);
    POINT client{0, 0};
    ::ClientToScreen(hwnd, &client);
    char head[128];
    std::snprintf(head, sizeof head, "window %ld %ld %ld %ld %ld %ld ", static_cast<long>(r.left),
                  static_cast<long>(r.top), static_cast<long>(r.right - r.left),
                  static_cast<long>(r.bottom - r.top), static_cast<long>(client.x),
                  static_cast<long>(client.y));
    std::string text = Cp936ToUtf8(::GetWindowTextString(hwnd));
    for (char& ch : text) {
      if (ch == '\n' || ch == '\r') ch = ' ';
    }
    Reply(c, head + text);
  }
  Reply(c, "end");
}

void Execute(Client& c, const std::string& line) {
  std::istringstream args(line);
  std::string command;
  args >> command;
  POINT p{};
  if (command == "click" && ReadPoint(args, p)) {
    ui::InjectMouseMove(p);
    ui::InjectMouseButton(ui::MouseButton::Left, true, p);
    ui::InjectMouseButton(ui::MouseButton::Left, false, p);
    Reply(c, "ok");
  } else if (command == "move" && ReadPoint(args, p)) {
    ui::InjectMouseMove(p);
    Reply(c, "ok");
  } else if (command == "type") {
    // Cut from the raw line, not the stream, so extra spaces before the text survive: "type", two
    // spaces and "a" inject " a".
    const size_t start = line.find(' ');
    ui::InjectText(start == std::string::npos ? std::string() : line.substr(start + 1));
    Reply(c, "ok");
  } else if (command == "key") {
    unsigned vk = 0;
    if (!(args >> vk) || vk == 0 || vk > 255) {
      Reply(c, "error key");
      return;
    }
    ui::InjectKey(vk, true);
    ui::InjectKey(vk, false);
    Reply(c, "ok");
  } else if (command == "screenshot") {
    std::string path;
    // The rest of the line is taken, so a path may contain spaces.
    std::getline(args >> std::ws, path);
    Reply(c, !path.empty() && ui::WriteScreenshot(path) ? "ok" : "error screenshot");
  } else if (command == "idle") {
    c.waitingForIdle = true;  // answered by the idle hook
  } else if (command == "windows") {
    ListWindows(c);
  } else {
    Reply(c, "error unknown command");
  }
}

void OnClientReadable(Client* c) {
  if (c->broken) return CloseClient(c);
  char buf[4096];
  const ssize_t n = ::recv(c->fd, buf, sizeof buf, 0);
  if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
    CloseClient(c);
    return;
  }
  if (n < 0) return;
  c->in.append(buf, static_cast<size_t>(n));
  // Checked before lines are cut off, so it bounds the kept partial line plus the newest read:
  // 65536 bytes pass, 65537 do not.
  if (c->in.size() > 65536) {  // no line is that long: a confused peer
    CloseClient(c);
    return;
  }
  size_t eol;
  while ((eol = c->in.find('\n')) != std::string::npos) {
    std::string line = c->in.substr(0, eol);
    c->in.erase(0, eol + 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) Execute(*c, line);
  }
  if (c->broken) CloseClient(c);
}

// poll reports hang-up and error without being asked; both go to recv, whose result then closes
// the client or yields data still unread.
void OnClientEvent(Client* c, short revents) {
  if (revents & POLLOUT) Flush(*c);
  if (c->broken) return CloseClient(c);
  if (revents & (POLLIN | POLLHUP | POLLERR)) OnClientReadable(c);
}

// The kernel recorded these credentials when the peer connected; a failed query counts as another
// user.
bool PeerIsSameUser(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == ::getuid();
}

void OnAccept() {
  Channel& s = State();
  const int fd = ::accept4(s.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return;
  if (!PeerIsSameUser(fd)) {  // only the user who runs the program may drive it
    ::close(fd);
    return;
  }
  auto* c = new Client;
  c->fd = fd;
  s.clients.push_back(c);
  c->watch = ui::RegisterFd(fd, POLLIN, [c](int, short revents) { OnClientEvent(c, revents); });
}

// The loop has nothing left to do: answer the clients that wait for that, then wait as the loop
// would have.
void OnLoopIdle(int timeoutMs) {
  bool answered = false;
  // A copy, since CloseClient erases from the real list during the walk.
  const std::vector<Client*> clients = State().clients;
  for (Client* c : clients) {
    if (!c->waitingForIdle) continue;
    c->waitingForIdle = false;
    Reply(*c, "idle");
    answered = true;
    if (c->broken) CloseClient(c);
  }
  if (!answered) ui::PollForEvents(timeoutMs);
}

}  // namespace

bool StartControlChannel(const char* path) {
  Channel& s = State();
  if (s.listenFd >= 0 || !path || !*path) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The terminating zero needs a byte too: Linux's 108-byte sun_path holds 107 characters at most.
  if (std::strlen(path) >= sizeof addr.sun_path) {
    std::fprintf(stderr, "tavelo: control socket path too long\n");
    return false;
  }
  std::strcpy(addr.sun_path, path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  // Whatever is at the path already stays (bind fails on it), except a socket of this user's that
  // nobody listens on any more: an earlier run's, taken over.
  if (struct stat old {}; ::lstat(path, &old) == 0 && S_ISSOCK(old.st_mode) && old.st_uid == ::getuid()) {
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Only a refused connection shows that no one listens; if it succeeds, the file stays and bind
    // fails.
    if (probe >= 0 && ::connect(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 &&
        errno == ECONNREFUSED)
      ::unlink(path);
    if (probe >= 0) ::close(probe);
  }
  const mode_t oldMask = ::umask(0077);  // only the owner may drive the program
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  // Saved before later calls can overwrite errno.
  const int bindError = errno;
  ::umask(oldMask);
  struct stat st {};
  if (!bound || ::listen(fd, 4) != 0 || ::lstat(path, &st) != 0) {
    ::close(fd);
    std::fprintf(stderr, "tavelo: cannot listen on the control socket %s%s\n", path,
                 !bound && bindError == EADDRINUSE ? ": something is already there" : "");
    return false;
  }
  s.listenFd = fd;
  s.path = path;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.listenWatch = ui::RegisterFd(fd, POLLIN, [](int, short) { OnAccept(); });
  // The hook takes the place of the loop's own wait, which is why OnLoopIdle must poll itself.
  ui::SetIdleHook(OnLoopIdle);
  s.hookInstalled = true;
  return true;
}

bool StartControlChannelFromEnvironment() {
  const char* path = std::getenv("TAVELO_CONTROL_SOCKET");
  return path && *path && StartControlChannel(path);
}

// Can be called twice or without a start: each part checks its own state first.
void StopControlChannel() {
  Channel& s = State();
  while (!s.clients.empty()) CloseClient(s.clients.back());
  if (s.listenFd >= 0) {
    ui::UnregisterFd(s.listenWatch);
    ::close(s.listenFd);
    struct stat st {};
    if (::lstat(s.path.c_str(), &st) == 0 && st.st_dev == s.dev && st.st_ino == s.ino) ::unlink(s.path.c_str());
    s.listenFd = -1;
  }
  if (s.hookInstalled) {
    ui::SetIdleHook(nullptr);
    s.hookInstalled = false;
  }
}

}  // namespace backend
