// startup_probe: starts a program on the X display and measures the time from its start to the first
// painted frame of its first large window, the resident memory of that window's process a second
// later, and how often that process wakes while left alone afterwards. scripts/bench-startup runs it
// under Xvfb, once per round.
//
//   startup_probe [--settle MS] [--idle MS] [--timeout MS] [--log FILE] -- PROGRAM [ARGS...]
//
// Prints one line: "first-frame-ms RSS-KB main-thread-wakeups-per-second other-threads-wakeups-per-second
// painted-when-first-seen PID", the last but one 1 when the window showed its painted frame the first
// time it was seen on the screen (no black or blank frame before it), else 0. Wake-ups are the times
// a thread went to sleep and was woken (voluntary context switches), not the times it was preempted. A window counts as painted
// once its pixels hold more than a few colours (a window that shows black or one background colour
// first is not painted yet); the X server's DAMAGE extension reports every change of its pixels, so
// nothing is polled.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

double NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// A shared segment of the screen's size to read windows into, made before the program starts.
XShmSegmentInfo g_shm{};

void AttachShm(Display* d) {
  const Screen* screen = DefaultScreenOfDisplay(d);
  const size_t bytes = static_cast<size_t>(screen->width) * static_cast<size_t>(screen->height) * 4;
  if (!XShmQueryExtension(d) || (g_shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600)) < 0) return;
  g_shm.shmaddr = static_cast<char*>(shmat(g_shm.shmid, nullptr, 0));
  shmctl(g_shm.shmid, IPC_RMID, nullptr);  // freed once both sides let go
  if (g_shm.shmaddr == reinterpret_cast<char*>(-1)) {
    g_shm.shmaddr = nullptr;
    return;
  }
  std::memset(g_shm.shmaddr, 0, bytes);  // its pages exist before the first look
  if (!XShmAttach(d, &g_shm)) {
    g_shm.shmaddr = nullptr;
    return;
  }
  // And in the server: its first read into the segment would fault every page in on its side,
  // milliseconds that belong to the probe, not to the program measured.
  const int depth = DefaultDepth(d, DefaultScreen(d));
  if (XImage* img = XShmCreateImage(d, DefaultVisual(d, DefaultScreen(d)), static_cast<unsigned>(depth), ZPixmap,
                                    g_shm.shmaddr, &g_shm, static_cast<unsigned>(screen->width),
                                    static_cast<unsigned>(screen->height))) {
    if (static_cast<size_t>(img->bytes_per_line) * static_cast<size_t>(img->height) <= bytes)
      XShmGetImage(d, DefaultRootWindow(d), img, 0, 0, AllPlanes);
    img->data = nullptr;
    XDestroyImage(img);
  }
  XSync(d, False);
}

enum class Look { NotAWindowToWatch, Unpainted, Painted };

// Whether the window is a large one on the screen, and then whether it shows a painted frame: a
// sampled grid of its pixels has many colours.
Look LookAt(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return Look::NotAWindowToWatch;
  if (a.width < 100 || a.height < 100) return Look::NotAWindowToWatch;  // not a program's main window
  // Only the part on the screen can be read (a window may reach past its edges).
  XWindowAttributes root;
  XGetWindowAttributes(d, a.root, &root);
  int rx = 0, ry = 0;
  Window child = 0;
  XTranslateCoordinates(d, w, a.root, 0, 0, &rx, &ry, &child);
  const int x0 = std::max(0, -rx), y0 = std::max(0, -ry);
  const int x1 = std::min(a.width, root.width - rx), y1 = std::min(a.height, root.height - ry);
  if (x1 - x0 < 100 || y1 - y0 < 100) return Look::NotAWindowToWatch;
  const unsigned width = static_cast<unsigned>(x1 - x0), height = static_cast<unsigned>(y1 - y0);
  // Read through shared memory where the server offers it: a window of the screen's size is megabytes,
  // which through the socket would keep the server (and so the program measured) busy for a while.
  XImage* img = nullptr;
  XShmSegmentInfo& shm = g_shm;
  bool viaShm = false;
  if (shm.shmaddr && (a.depth == 24 || a.depth == 32)) {
    img = XShmCreateImage(d, a.visual, static_cast<unsigned>(a.depth), ZPixmap, shm.shmaddr, &shm, width, height);
    if (img && XShmGetImage(d, w, img, x0, y0, AllPlanes)) {
      viaShm = true;
    } else if (img) {
      XDestroyImage(img);
      img = nullptr;
    }
  }
  if (!img) img = XGetImage(d, w, x0, y0, width, height, AllPlanes, ZPixmap);
  if (!img) return Look::NotAWindowToWatch;
  std::set<unsigned long> colours;
  for (int y = 0; y < y1 - y0 && colours.size() < 8; y += 4)
    for (int x = 0; x < x1 - x0 && colours.size() < 8; x += 4) colours.insert(XGetPixel(img, x, y) & 0xFFFFFF);
  if (viaShm) img->data = nullptr;  // the segment stays for the next look
  XDestroyImage(img);
  return colours.size() >= 8 ? Look::Painted : Look::Unpainted;
}

long WindowPid(Display* d, Window w) {
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
  if (pidAtom == 0) return 0;
  Atom type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success &&
      data && n == 1 && format == 32)
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  if (data) XFree(data);
  return pid;
}

long RssKb(long pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  std::FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  std::fclose(f);
  return kb;
}

// Windows come and go while the program starts: errors about vanished ones are expected.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// The times each of the process's threads has been woken after sleeping, by thread id.
std::map<long, long> Wakeups(long pid) {
  std::map<long, long> counts;
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* tasks = opendir(dir.c_str());
  if (!tasks) return counts;
  while (const dirent* t = readdir(tasks)) {
    if (t->d_name[0] == '.') continue;
    std::FILE* f = std::fopen((dir + "/" + t->d_name + "/status").c_str(), "r");
    if (!f) continue;
    char line[256];
    long total = 0;
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "voluntary_ctxt_switches:", 24) == 0)
        total += std::strtol(std::strchr(line, ':') + 1, nullptr, 10);
    std::fclose(f);
    counts[std::strtol(t->d_name, nullptr, 10)] = total;
  }
  closedir(tasks);
  return counts;
}

bool Alive(long pid) { return pid > 0 && kill(static_cast<pid_t>(pid), 0) == 0; }

// Ends the program: its process group is asked to stop, then told.
void Stop(pid_t child, long windowPid) {
  for (int sig : {SIGINT, SIGTERM, SIGKILL}) {
    kill(-child, sig);
    if (windowPid > 0) kill(static_cast<pid_t>(windowPid), sig);
    for (int i = 0; i < 100; ++i) {
      if (waitpid(child, nullptr, WNOHANG) == child) child = -child;  // reaped
      if (child < 0 && !Alive(windowPid)) return;
      usleep(10 * 1000);
    }
    if (child < 0) child = -child;
  }
}

}  // namespace

int main(int argc, char** argv) {
  int settle = 1000, timeout = 20000, idle = 3000;
  const char* log = nullptr;
  int i = 1;
  for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc) settle = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) timeout = std::atoi(argv[++i]);
    else if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc) log = argv[++i];
    else if (std::strcmp(argv[i], "--idle") == 0 && i + 1 < argc) idle = std::atoi(argv[++i]);
  }
  if (i + 1 >= argc) {
    std::fprintf(stderr, "usage: %s [--settle MS] [--idle MS] [--timeout MS] [--log FILE] -- PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "startup_probe: no display\n");
    return 2;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(d, &damageEvent, &damageError)) {
    std::fprintf(stderr, "startup_probe: the display has no DAMAGE extension\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  AttachShm(d);
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);

  const double start = NowMs();
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    // The program's own output goes to the log, not into the figures.
    if (log) {
      const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND, 0644);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
      }
    }
    execvp(argv[i + 1], argv + i + 1);
    std::perror("startup_probe: exec");
    _exit(127);
  }
  setpgid(child, child);

  std::vector<Damage> damages;
  Window painted = 0;
  double firstFrame = -1;
  // The first look at each large window on the screen: whether it was painted already, or showed
  // black (or one colour) first.
  std::map<Window, bool> firstLook;
  auto consider = [&](Window w) {
    if (painted) return;
    const Look look = LookAt(d, w);
    if (look == Look::NotAWindowToWatch) return;
    firstLook.emplace(w, look == Look::Painted);
    if (look != Look::Painted) return;
    painted = w;
    firstFrame = NowMs() - start;
  };
  while (!painted && NowMs() - start < timeout) {
    if (!XPending(d)) {
      // Wait for the next event, or notice that the program has gone.
      fd_set fds;
      FD_ZERO(&fds);
      FD_SET(ConnectionNumber(d), &fds);
      timeval tv{0, 50 * 1000};
      select(ConnectionNumber(d) + 1, &fds, nullptr, nullptr, &tv);
      if (waitpid(child, nullptr, WNOHANG) == child) {
        std::fprintf(stderr, "startup_probe: %s ended before painting a window\n", argv[i + 1]);
        return 1;
      }
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    if (e.type == MapNotify && e.xmap.event == root) {
      // Watched from its mapping on: a window may be mapped small and sized afterwards.
      damages.push_back(XDamageCreate(d, e.xmap.window, XDamageReportNonEmpty));
      consider(e.xmap.window);
    } else if (e.type == ConfigureNotify && e.xconfigure.event == root) {
      consider(e.xconfigure.window);
    } else if (e.type == damageEvent + XDamageNotify) {
      const auto* de = reinterpret_cast<XDamageNotifyEvent*>(&e);
      XDamageSubtract(d, de->damage, 0, 0);
      consider(de->drawable);
    }
  }
  if (!painted) {
    std::fprintf(stderr, "startup_probe: no painted window within %d ms\n", timeout);
    Stop(child, 0);
    return 1;
  }
  long pid = WindowPid(d, painted);
  if (pid <= 0) pid = child;
  usleep(static_cast<useconds_t>(settle) * 1000);
  const long rss = RssKb(pid);
  // Then left alone: how often its main thread (the one whose id is the process's) and its other
  // threads wake. A thread that ended meanwhile counts what it did before.
  const std::map<long, long> before = Wakeups(pid);
  usleep(static_cast<useconds_t>(idle) * 1000);
  const std::map<long, long> after = Wakeups(pid);
  long mainWakes = 0, otherWakes = 0;
  for (const auto& [tid, count] : after) {
    auto it = before.find(tid);
    const long woke = count - (it == before.end() ? 0 : it->second);
    (tid == pid ? mainWakes : otherWakes) += std::max(0L, woke);
  }
  const double seconds = std::max(idle, 1) / 1000.0;
  std::printf("%.1f %ld %.1f %.1f %d %ld\n", firstFrame, rss, mainWakes / seconds, otherWakes / seconds,
              firstLook[painted] ? 1 : 0, pid);
  std::fflush(stdout);
  for (Damage g : damages) XDamageDestroy(d, g);
  XCloseDisplay(d);
  Stop(child, pid);
  return 0;
}
