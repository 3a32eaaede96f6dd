// Plumbing of the tests that run the whole program as separate processes: a scratch folder, child
// processes with their own environment, the client of the headless backend's control channel,
// PNG screenshots and the skin's geometry.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/WinTypes.h"

namespace e2e {

// Milliseconds of the steady clock.
std::int64_t NowMs();

// A folder under the system's temporary folder, removed with everything in it.
class ScratchDir {
 public:
  explicit ScratchDir(const std::string& name);
  ~ScratchDir();
  const std::string& Path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

void WriteFile(const std::string& path, const std::string& text);
std::string ReadFile(const std::string& path);
// Every "@KEY@" replaced by its value.
std::string Fill(std::string text, const std::map<std::string, std::string>& values);

// A child process with extra environment variables, stdout and stderr to a log file. The destructor
// ends it (SIGTERM, then SIGKILL after a grace period) when it still runs.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
        const std::string& logPath);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  bool Started() const { return m_pid > 0; }
  // Waits for the end, at most the time given; the exit status, or -1 when it did not end.
  int Wait(int limitMs);
  bool Running();
  void Terminate();

 private:
  pid_t m_pid = -1;
  bool m_bReaped = false;
};

// Runs a program to its end (bounded); its exit status or -1.
int RunToEnd(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
             const std::string& logPath, int limitMs);

// Polls `done` every few milliseconds, running `pump` in between, until it holds or the real time
// limit passes.
bool WaitFor(const std::function<bool()>& done, int limitMs, const std::function<void()>& pump = nullptr);

// A 32-bit picture: pixels 0xRRGGBB, row by row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};
// Colours alike within a tolerance in each of red, green and blue.
bool Near(std::uint32_t a, std::uint32_t b, int tolerance);
// The pixels of a rectangle of a picture near a colour.
int CountNear(const Picture& pic, const RECT& r, std::uint32_t colour, int tolerance = 16);
// The middle of the pixels of a rectangle near a colour; false when there are hardly any.
bool FindColour(const Picture& pic, const RECT& r, std::uint32_t colour, POINT* at);
bool ReadPng(const std::string& path, Picture* out);
bool WritePng(const std::string& path, const Picture& picture);
// A 24- or 32-bit BMP file (the skin's bitmaps).
bool ReadBmp(const std::string& path, Picture* out);

// The client of one program's control channel.
class ControlClient {
 public:
  ~ControlClient();
  // Connects, retrying until the program listens or the limit passes.
  bool Connect(const std::string& socketPath, int limitMs);
  // Sends one command and returns its reply line ("" when the link broke or the limit passed).
  std::string Command(const std::string& line, int limitMs = 20000);
  bool Click(POINT p) { return Command("click " + std::to_string(p.x) + " " + std::to_string(p.y)) == "ok"; }
  bool Move(POINT p) { return Command("move " + std::to_string(p.x) + " " + std::to_string(p.y)) == "ok"; }
  bool Idle() { return Command("idle") == "idle"; }
  bool Screenshot(const std::string& path, Picture* out);
  struct Window {
    RECT rect{};
    POINT client{};  // screen position of the client area's origin
    std::string text;
  };
  std::vector<Window> Windows();

 private:
  std::string ReadLine(int limitMs);
  int m_fd = -1;
  std::string m_in;
};

// The values of a skin's config.ini ("key=a,b,c,d"), by exact key.
class SkinConfig {
 public:
  bool Load(const std::string& path);
  RECT Rect(const std::string& key) const;
  POINT Pair(const std::string& key) const;

 private:
  std::map<std::string, std::vector<int>> m_values;
};

}  // namespace e2e
