/*
 * Chooses and starts the backend the user interface runs on, and supplies the headless one, which
 * has a screen size but plays no sound. StartBackend makes a backend through CreateBackend on its
 * first successful call, registers it with ui::SetBackend and returns that same one afterwards.
 * CreateBackend decides from TAVELO_BACKEND and DISPLAY; when sdl is chosen and fails, the caller
 * gets null and an error, not a headless backend in its place.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend/Backends.h"
#include "platform/backend/ControlChannel.h"

namespace backend {

namespace {

class HeadlessBackend : public ui::Backend {
 public:
  explicit HeadlessBackend(SIZE size) : m_size(size) {}
  const char* Name() const override { return "headless"; }
  SIZE ScreenSize() const override { return m_size; }
  void PlayWave(const std::vector<std::uint8_t>&, bool) override {}
  void StopSound() override {}

 private:
  SIZE m_size;
};

SIZE ScreenSetting() {
  SIZE s{1024, 768};
  if (const char* v = std::getenv("TAVELO_SCREEN")) {
    int w = 0, h = 0;
    // Both numbers must parse and lie within 320x200 to 8192x8192, or the default stands:
    // "1280x800" is taken, "300x200" gives 1024x768.
    if (std::sscanf(v, "%dx%d", &w, &h) == 2 && w >= 320 && h >= 200 && w <= 8192 && h <= 8192)
      s = SIZE{w, h};
  }
  return s;
}

}  // namespace

std::unique_ptr<ui::Backend> CreateHeadlessBackend(SIZE screen) {
  return std::make_unique<HeadlessBackend>(screen);
}
std::unique_ptr<ui::Backend> CreateHeadlessBackend() { return CreateHeadlessBackend(ScreenSetting()); }

std::unique_ptr<ui::Backend> CreateBackend(std::string* error) {
  const char* which = std::getenv("TAVELO_BACKEND");
  const bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
  if (which && *which && std::strcmp(which, "sdl") != 0 && std::strcmp(which, "headless") != 0) {
    if (error) *error = std::string("TAVELO_BACKEND=") + which + " is not a backend: use sdl or headless";
    return nullptr;
  }
  // A name in TAVELO_BACKEND decides; when it is unset or empty, a non-empty DISPLAY means sdl and
  // anything else headless.
  bool wantSdl = which && *which ? std::strcmp(which, "sdl") == 0 : display;
  if (!wantSdl) {
    // Removes what PrepareSdlEnvironment may have set, so that programs started from this one do
    // not inherit it.
    ClearSdlEnvironment();
    return CreateHeadlessBackend();
  }
  std::string why;
  if (auto b = CreateSdlBackend(&why)) return b;
  ClearSdlEnvironment();
  if (error) *error = "the sdl backend cannot open the display" + (why.empty() ? std::string() : ": " + why);
  return nullptr;
}

ui::Backend* StartBackend(std::string* error) {
  static std::unique_ptr<ui::Backend> backend;
  // After a failure the pointer is still null, so the next call tries again.
  if (!backend) {
    backend = CreateBackend(error);
    if (!backend) return nullptr;
    ui::SetBackend(backend.get());
    // Tests in another process drive a headless program through its control channel, when they
    // name its socket in TAVELO_CONTROL_SOCKET.
    if (std::strcmp(backend->Name(), "headless") == 0) StartControlChannelFromEnvironment();
  }
  return backend.get();
}

}  // namespace backend
