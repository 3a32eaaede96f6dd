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

struct Client {
  int fd = -1;
  int watch = 0;
  std::string in;
  bool waitingForIdle = false;
};

struct Channel {
  int listenFd = -1;
  int listenWatch = 0;
  std::string path;
  std::vector<Client*> clients;
  bool hookInstalled = false;
};

Channel& State() {
  static Channel channel;
  return channel;
}

void Reply(Client& c, const std::string& line) {
  std::string out = line + "\n";
  const char* p = out.data();
  size_t left = out.size();
  while (left > 0) {
    const ssize_t n = ::send(c.fd, p, left, MSG_NOSIGNAL);
    if (n > 0) {
      p += n;
      left -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd pfd{c.fd, POLLOUT, 0};
      ::poll(&pfd, 1, 1000);
      continue;
    }
    return;
  }
}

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

bool ReadPoint(std::istringstream& args, POINT& p) {
  long x = 0, y = 0;
  if (!(args >> x >> y)) return false;
  if (x < -100000 || x > 100000 || y < -100000 || y > 100000) return false;
  p = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
  return true;
}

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
  char buf[4096];
  const ssize_t n = ::recv(c->fd, buf, sizeof buf, 0);
  if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
    CloseClient(c);
    return;
  }
  if (n < 0) return;
  c->in.append(buf, static_cast<size_t>(n));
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
}

void OnAccept() {
  Channel& s = State();
  const int fd = ::accept4(s.listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  if (fd < 0) return;
  auto* c = new Client;
  c->fd = fd;
  s.clients.push_back(c);
  c->watch = ui::RegisterFd(fd, POLLIN, [c](int, short) { OnClientReadable(c); });
}

// The loop has nothing left to do: answer the clients that wait for that, then wait as the loop
// would have.
void OnLoopIdle(int timeoutMs) {
  bool answered = false;
  for (Client* c : State().clients) {
    if (!c->waitingForIdle) continue;
    c->waitingForIdle = false;
    Reply(*c, "idle");
    answered = true;
  }
  if (!answered) ui::PollForEvents(timeoutMs);
}

}  // namespace

bool StartControlChannel(const char* path) {
  Channel& s = State();
  if (s.listenFd >= 0 || !path || !*path) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (std::strlen(path) >= sizeof addr.sun_path) {
    std::fprintf(stderr, "tavelo: control socket path too long\n");
    return false;
  }
  std::strcpy(addr.sun_path, path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  ::unlink(path);
  const mode_t oldMask = ::umask(0077);  // only the owner may drive the program
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::umask(oldMask);
  if (!bound || ::listen(fd, 4) != 0) {
    ::close(fd);
    std::fprintf(stderr, "tavelo: cannot listen on the control socket %s\n", path);
    return false;
  }
  s.listenFd = fd;
  s.path = path;
  s.listenWatch = ui::RegisterFd(fd, POLLIN, [](int, short) { OnAccept(); });
  ui::SetIdleHook(OnLoopIdle);
  s.hookInstalled = true;
  return true;
}

bool StartControlChannelFromEnvironment() {
  const char* path = std::getenv("TAVELO_CONTROL_SOCKET");
  return path && *path && StartControlChannel(path);
}

void StopControlChannel() {
  Channel& s = State();
  while (!s.clients.empty()) CloseClient(s.clients.back());
  if (s.listenFd >= 0) {
    ui::UnregisterFd(s.listenWatch);
    ::close(s.listenFd);
    ::unlink(s.path.c_str());
    s.listenFd = -1;
  }
  if (s.hookInstalled) {
    ui::SetIdleHook(nullptr);
    s.hookInstalled = false;
  }
}

}  // namespace backend
