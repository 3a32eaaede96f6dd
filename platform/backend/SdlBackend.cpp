// The sdl backend: one SDL2 window showing the composed screen 1:1, its input fed to the window
// manager, sounds through SDL audio. On X11 the loop sleeps in poll() on the X connection.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend/Backends.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Sound.h"

namespace backend {

namespace {

UINT VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<UINT>('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<UINT>('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + static_cast<UINT>(k - SDLK_F1);
  switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return VK_RETURN;
    case SDLK_ESCAPE:
      return VK_ESCAPE;
    case SDLK_BACKSPACE:
      return VK_BACK;
    case SDLK_TAB:
      return VK_TAB;
    case SDLK_SPACE:
      return VK_SPACE;
    case SDLK_LEFT:
      return VK_LEFT;
    case SDLK_RIGHT:
      return VK_RIGHT;
    case SDLK_UP:
      return VK_UP;
    case SDLK_DOWN:
      return VK_DOWN;
    case SDLK_DELETE:
      return VK_DELETE;
    case SDLK_INSERT:
      return VK_INSERT;
    case SDLK_HOME:
      return VK_HOME;
    case SDLK_END:
      return VK_END;
    case SDLK_PAGEUP:
      return VK_PRIOR;
    case SDLK_PAGEDOWN:
      return VK_NEXT;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
      return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
      return VK_MENU;
    default:
      return 0;
  }
}

ui::MouseButton ButtonOf(Uint8 b) {
  if (b == SDL_BUTTON_RIGHT) return ui::MouseButton::Right;
  if (b == SDL_BUTTON_MIDDLE) return ui::MouseButton::Middle;
  return ui::MouseButton::Left;
}

class SdlBackend : public ui::Backend {
 public:
  ~SdlBackend() override {
    for (SDL_Cursor* c : m_cursors)
      if (c) SDL_FreeCursor(c);
    if (m_audio) SDL_CloseAudioDevice(m_audio);
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_Quit();
  }

  bool Start() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "tavelo: SDL: %s\n", SDL_GetError());
      return false;
    }
    m_size = SIZE{1024, 768};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 640 && usable.h >= 480)
      m_size = SIZE{usable.w, usable.h};
    if (const char* v = std::getenv("TAVELO_SCREEN")) {
      int w = 0, h = 0;
      if (std::sscanf(v, "%dx%d", &w, &h) == 2 && w >= 320 && h >= 200 && w <= 8192 && h <= 8192)
        m_size = SIZE{w, h};
    }
    m_window =
        SDL_CreateWindow("tavelo", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, m_size.cx, m_size.cy, 0);
    if (!m_window) return false;
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (!m_renderer) return false;
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  m_size.cx, m_size.cy);
    if (!m_texture) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(m_window, &info) && info.subsystem == SDL_SYSWM_X11)
      m_fd = ConnectionNumber(info.info.x11.display);
    SDL_StartTextInput();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) m_haveAudio = true;
    return true;
  }

  const char* Name() const override { return "sdl"; }
  SIZE ScreenSize() const override { return m_size; }
  int EventFd() const override { return m_fd; }
  int MaxWaitMs() const override { return m_fd >= 0 ? 500 : 10; }

  void PumpEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_MOUSEMOTION:
          ui::InjectMouseMove(POINT{e.motion.x, e.motion.y});
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          ui::InjectMouseButton(ButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN,
                                POINT{e.button.x, e.button.y});
          break;
        case SDL_MOUSEWHEEL: {
          int x = 0, y = 0;
          SDL_GetMouseState(&x, &y);
          ui::InjectMouseWheel(e.wheel.y * 120, POINT{x, y});
          break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (UINT vk = VirtualKey(e.key.keysym.sym)) ui::InjectKey(vk, e.type == SDL_KEYDOWN);
          break;
        case SDL_TEXTINPUT:
          ui::InjectText(e.text.text);
          break;
        case SDL_QUIT:
          ui::RequestClose();
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) ui::RequestClose();
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED) m_exposed = true;
          break;
        default:
          break;
      }
    }
  }

  void Idle() override {
    if (!ui::IsScreenDirty() && !m_exposed) return;
    m_exposed = false;
    const Surface& s = ui::GetScreen();
    SDL_UpdateTexture(m_texture, nullptr, s.pixels.data(), s.width * 4);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
  }

  void PlayWave(const std::vector<std::uint8_t>& wave, bool) override {
    if (!m_haveAudio) return;
    ui::WaveInfo info;
    if (!ui::ParseWave(wave.data(), wave.size(), &info)) return;
    SDL_AudioFormat format = info.bitsPerSample == 8 ? AUDIO_U8 : AUDIO_S16LSB;
    if (!m_audio || m_spec.freq != info.sampleRate || m_spec.format != format ||
        m_spec.channels != info.channels) {
      if (m_audio) SDL_CloseAudioDevice(m_audio);
      SDL_AudioSpec want{};
      want.freq = info.sampleRate;
      want.format = format;
      want.channels = static_cast<Uint8>(info.channels);
      want.samples = 1024;
      m_audio = SDL_OpenAudioDevice(nullptr, 0, &want, &m_spec, 0);
      if (!m_audio) return;
    }
    SDL_ClearQueuedAudio(m_audio);
    SDL_QueueAudio(m_audio, wave.data() + info.dataOffset, static_cast<Uint32>(info.dataSize));
    SDL_PauseAudioDevice(m_audio, 0);
  }

  void StopSound() override {
    if (m_audio) SDL_ClearQueuedAudio(m_audio);
  }

  void SetCursorShape(HCURSOR cursor) override {
    auto id = reinterpret_cast<std::uintptr_t>(cursor);
    SDL_SystemCursor which = SDL_SYSTEM_CURSOR_ARROW;
    if (id == reinterpret_cast<std::uintptr_t>(IDC_HAND))
      which = SDL_SYSTEM_CURSOR_HAND;
    else if (id == reinterpret_cast<std::uintptr_t>(IDC_IBEAM))
      which = SDL_SYSTEM_CURSOR_IBEAM;
    else if (id == reinterpret_cast<std::uintptr_t>(IDC_WAIT))
      which = SDL_SYSTEM_CURSOR_WAIT;
    else if (id == reinterpret_cast<std::uintptr_t>(IDC_CROSS))
      which = SDL_SYSTEM_CURSOR_CROSSHAIR;
    else if (id == reinterpret_cast<std::uintptr_t>(IDC_SIZEALL))
      which = SDL_SYSTEM_CURSOR_SIZEALL;
    else if (id == reinterpret_cast<std::uintptr_t>(IDC_NO))
      which = SDL_SYSTEM_CURSOR_NO;
    if (!m_cursors[which]) m_cursors[which] = SDL_CreateSystemCursor(which);
    if (m_cursors[which]) SDL_SetCursor(m_cursors[which]);
  }

 private:
  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  SDL_AudioDeviceID m_audio = 0;
  SDL_AudioSpec m_spec{};
  SDL_Cursor* m_cursors[SDL_NUM_SYSTEM_CURSORS] = {};
  SIZE m_size{1024, 768};
  int m_fd = -1;
  bool m_haveAudio = false;
  bool m_exposed = true;
};

}  // namespace

std::unique_ptr<ui::Backend> CreateSdlBackend() {
  auto b = std::make_unique<SdlBackend>();
  if (!b->Start()) return nullptr;
  return b;
}

}  // namespace backend
