/*
 * Runs programs as child processes, talks to them over a Unix socket one text line at a time, and
 * turns their PNG output and the BMP and key=value skin files into pictures and rectangles that
 * can be compared. Waiting is done by polling against deadlines from NowMs: WaitFor carries
 * Connect, while Child::Wait and ReadLine keep loops of their own. Failures come back as false,
 * -1, an empty string or a zero rectangle; only the scratch folder throws. A ControlClient must be
 * connected before its commands get replies.
 */
#include "tests/e2e/E2eSupport.h"

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace e2e {

// The monotonic clock keeps deadlines right when the wall clock is set during a run.
std::int64_t NowMs() {
  timespec t{};
  ::clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<std::int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Split in two because nanosleep rejects a nanosecond part of a full second or more: 1500 ms
// becomes 1 s and 500000000 ns.
void SleepMs(int ms) {
  timespec t{ms / 1000, (ms % 1000) * 1000000L};
  ::nanosleep(&t, nullptr);
}

ScratchDir::ScratchDir(const std::string& name) {
  // mkdtemp makes a folder nobody else has, or fails.
  std::string pattern = (std::filesystem::temp_directory_path() / ("tavelo-" + name + "-XXXXXX")).string();
  // mkdtemp overwrites the X's in place, so afterwards the pattern holds the real folder name.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
  m_path = pattern;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor. Setting
  // the variable to anything keeps the folder for a look.
  if (!std::getenv("TAVELO_KEEP_SCRATCH")) std::filesystem::remove_all(m_path, ec);
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Fill(std::string text, const std::map<std::string, std::string>& values) {
  for (const auto& [key, value] : values) {
    const std::string mark = "@" + key + "@";
    // The search resumes behind the inserted value, so a value that contains its own mark cannot
    // loop forever. Keys go in map order, so a mark brought in by one value is still replaced if
    // its key sorts later.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

namespace {

pid_t Spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
            const std::string& logPath) {
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::string key = entry.substr(0, entry.find('='));
    // Inherited entries that the caller overrides are left out, so the child does not see two
    // values for one name.
    if (!env.count(key)) envStrings.push_back(entry);
  }
  for (const auto& [key, value] : env) envStrings.push_back(key + "=" + value);
  // These pointers point into envStrings, which must not grow from here on, as a reallocation
  // would leave them dangling.
  std::vector<char*> envp;
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  // A copy, because the spawn call takes pointers to non-const characters and argv is const.
  std::vector<std::string> args = argv;
  std::vector<char*> argp;
  for (auto& s : args) argp.push_back(s.data());
  argp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in the child in the order added: the log must be open as descriptor 1 before
  // it is duplicated to 2. O_APPEND lets several runs share one log without overwriting each
  // other.
  posix_spawn_file_actions_addopen(&actions, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  // posix_spawn returns the error number itself, and takes argp[0] as a path without searching
  // PATH.
  if (posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             const std::string& logPath)
    : m_pid(Spawn(argv, env, logPath)) {}

Child::~Child() { Terminate(); }

// Not a pure query: it reaps a child that has ended and drops its exit status, so a later Wait
// gives -1. Call Wait first where the status matters.
bool Child::Running() {
  if (m_pid <= 0 || m_bReaped) return false;
  int status = 0;
  if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
    m_bReaped = true;
    return false;
  }
  return true;
}

int Child::Wait(int limitMs) {
  if (m_pid <= 0) return -1;
  const std::int64_t end = NowMs() + limitMs;
  while (true) {
    int status = 0;
    const pid_t r = ::waitpid(m_pid, &status, WNOHANG);
    if (r == m_pid) {
      m_bReaped = true;
      // A child killed by a signal gives 128 plus its number, as in a shell: SIGKILL, 9, becomes
      // 137. Results of 0 and up thus mean that the child ended.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (r < 0 || NowMs() >= end) return -1;
    SleepMs(10);
  }
}

void Child::Terminate() {
  // This also keeps kill from being called with the pid -1 of a failed start, which would signal
  // every process the user may signal.
  if (!Running()) return;
  ::kill(m_pid, SIGTERM);
  if (Wait(3000) >= 0) return;
  ::kill(m_pid, SIGKILL);
  Wait(3000);
}

int RunToEnd(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             const std::string& logPath, int limitMs) {
  // On a timeout Wait gives -1, and the destructor then ends the child before the caller gets
  // control back.
  Child child(argv, env, logPath);
  return child.Wait(limitMs);
}

bool WaitFor(const std::function<bool()>& done, int limitMs, const std::function<void()>& pump) {
  const std::int64_t end = NowMs() + limitMs;
  while (true) {
    // Tested before the time, so even a limit of 0 checks the condition once.
    if (done()) return true;
    if (NowMs() >= end) return false;
    if (pump) {
      // The pump takes the place of the sleep, so it sets the pace of the polling.
      pump();
    } else {
      SleepMs(20);
    }
  }
}

bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {16, 8, 0}) {
    // The channels become int before the subtraction, since an unsigned difference would wrap.
    // 0x339966 and 0x336699 differ by 51 in green and in blue, so a tolerance of 24 keeps them
    // apart.
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance) return false;
  }
  return true;
}

int CountNear(const Picture& pic, const RECT& r, std::uint32_t colour, int tolerance) {
  int n = 0;
  // Right and bottom are exclusive, and parts of the rectangle outside the picture are skipped.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (pic.Contains(x, y) && Near(pic.At(x, y), colour, tolerance)) ++n;
  return n;
}

bool FindColour(const Picture& pic, const RECT& r, std::uint32_t colour, POINT* at) {
  long sx = 0, sy = 0, n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (pic.Contains(x, y) && Near(pic.At(x, y), colour, 24)) sx += x, sy += y, ++n;
  // Also guards the division below against zero; the point stays untouched. On success it is the
  // mean position, which need not itself have the colour, as in a ring.
  if (n < 20) return false;
  *at = POINT{static_cast<LONG>(sx / n), static_cast<LONG>(sy / n)};
  return true;
}

bool ReadPng(const std::string& path, Picture* out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set between the two read calls: libpng then converts whatever the file holds to four bytes a
  // pixel, and the buffer size below follows from it.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  // Alpha is dropped: the bytes 33 99 66 FF become 0x339966.
  out->pixels.resize(static_cast<size_t>(out->width) * out->height);
  for (size_t i = 0; i < out->pixels.size(); ++i)
    out->pixels[i] = (rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2];
  return true;
}

bool WritePng(const std::string& path, const Picture& picture) {
  std::vector<std::uint8_t> rgb(picture.pixels.size() * 3);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    rgb[3 * i] = (picture.pixels[i] >> 16) & 0xFF;
    rgb[3 * i + 1] = (picture.pixels[i] >> 8) & 0xFF;
    rgb[3 * i + 2] = picture.pixels[i] & 0xFF;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

bool ReadBmp(const std::string& path, Picture* out) {
  const std::string bytes = ReadFile(path);
  // Both readers go through uint8_t, as a plain char may be signed and would spread its sign bit
  // over the higher bytes. They don't check bounds, so the size test must come before their first
  // use.
  auto u16 = [&](size_t at) {
    return static_cast<std::uint16_t>(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
  };
  auto i32 = [&](size_t at) {
    return static_cast<std::int32_t>(
        std::uint32_t(std::uint8_t(bytes[at])) | std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
        std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 | std::uint32_t(std::uint8_t(bytes[at + 3])) << 24);
  };
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const std::int32_t offset = i32(10), width = i32(18), height = i32(22);
  const int bpp = u16(28);
  if (width <= 0 || width > 8192 || height == 0 || std::abs(height) > 8192 || (bpp != 24 && bpp != 32))
    return false;
  const int h = std::abs(height);
  // BMP rows are padded to a multiple of four bytes: 5 pixels of 24 bits take 15 bytes and are
  // stored in 16.
  const size_t stride = ((static_cast<size_t>(width) * bpp / 8) + 3) & ~size_t{3};
  // Covers the last row too, so the copying loop needs no checks of its own.
  if (offset < 0 || static_cast<size_t>(offset) + stride * h > bytes.size()) return false;
  out->width = width;
  out->height = h;
  out->pixels.resize(static_cast<size_t>(width) * h);
  for (int y = 0; y < h; ++y) {
    // A positive height means the rows are stored bottom up: with h = 3, the top row y = 0 is
    // stored row 2. A negative height means top down.
    const size_t row = static_cast<size_t>(offset) + stride * (height > 0 ? h - 1 - y : y);
    for (int x = 0; x < width; ++x) {
      const size_t p = row + static_cast<size_t>(x) * (bpp / 8);
      out->pixels[static_cast<size_t>(y) * width + x] =
          std::uint8_t(bytes[p + 2]) << 16 | std::uint8_t(bytes[p + 1]) << 8 | std::uint8_t(bytes[p]);
    }
  }
  return true;
}

ControlClient::~ControlClient() {
  if (m_fd >= 0) ::close(m_fd);
}

bool ControlClient::Connect(const std::string& socketPath, int limitMs) {
  return WaitFor(
      [&] {
        // A new socket for each try, because POSIX leaves a socket's state unspecified after a
        // failed connect.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", socketPath.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
          m_fd = fd;
          return true;
        }
        ::close(fd);
        return false;
      },
      limitMs);
}

std::string ControlClient::ReadLine(int limitMs) {
  const std::int64_t end = NowMs() + limitMs;
  while (true) {
    const size_t eol = m_in.find('\n');
    if (eol != std::string::npos) {
      std::string line = m_in.substr(0, eol);
      // Bytes behind the line end stay buffered for the next call, since one recv may bring
      // several lines.
      m_in.erase(0, eol + 1);
      return line;
    }
    const std::int64_t left = end - NowMs();
    if (left <= 0 || m_fd < 0) return "";
    pollfd pfd{m_fd, POLLIN, 0};
    // A timeout or an interrupting signal goes back to the deadline check above.
    if (::poll(&pfd, 1, static_cast<int>(left)) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
    if (n <= 0) {
      ::close(m_fd);
      // Marks the link as broken, so later commands return at once.
      m_fd = -1;
      return "";
    }
    m_in.append(buf, static_cast<size_t>(n));
  }
}

std::string ControlClient::Command(const std::string& line, int limitMs) {
  if (m_fd < 0) return "";
  const std::string out = line + "\n";
  // MSG_NOSIGNAL turns a write to a closed peer into an error, where SIGPIPE would end the test
  // process.
  if (::send(m_fd, out.data(), out.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(out.size())) return "";
  return ReadLine(limitMs);
}

bool ControlClient::Screenshot(const std::string& path, Picture* out) {
  return Command("screenshot " + path) == "ok" && ReadPng(path, out);
}

std::vector<ControlClient::Window> ControlClient::Windows() {
  std::vector<Window> windows;
  std::string line = Command("windows");
  // An empty line, from a broken link or a timeout, ends the list too, and the windows read so far
  // are returned.
  while (!line.empty() && line != "end") {
    std::istringstream in(line);
    std::string word;
    Window w;
    long x, y, cw, ch, cx, cy;
    if (in >> word >> x >> y >> cw >> ch >> cx >> cy) {
      // The reply gives a size, the RECT wants edges: 10 20 400 300 becomes 10, 20, 410, 320.
      w.rect = RECT{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(x + cw),
                    static_cast<LONG>(y + ch)};
      w.client = POINT{static_cast<LONG>(cx), static_cast<LONG>(cy)};
      std::getline(in >> std::ws, w.text);
      windows.push_back(w);
    }
    line = ReadLine(5000);
  }
  return windows;
}

bool SkinConfig::Load(const std::string& path) {
  std::istringstream in(ReadFile(path));
  std::string line;
  while (std::getline(in, line)) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string key = line.substr(0, eq);
    // The first of several lines with the same key wins, also across repeated loads.
    if (m_values.count(key)) continue;
    std::vector<int> numbers;
    std::istringstream values(line.substr(eq + 1));
    std::string part;
    while (std::getline(values, part, ',')) numbers.push_back(std::atoi(part.c_str()));
    m_values[key] = numbers;
  }
  return !m_values.empty();
}

RECT SkinConfig::Rect(const std::string& key) const {
  auto it = m_values.find(key);
  // A missing key and too few numbers look alike to the caller: an empty rectangle at the origin.
  if (it == m_values.end() || it->second.size() < 4) return RECT{};
  return RECT{it->second[0], it->second[1], it->second[2], it->second[3]};
}

POINT SkinConfig::Pair(const std::string& key) const {
  auto it = m_values.find(key);
  if (it == m_values.end() || it->second.size() < 2) return POINT{};
  return POINT{it->second[0], it->second[1]};
}

}  // namespace e2e
