// What a backend gives the window manager: the screen's size, input, presentation of the windows
// (composed into one screen, or each top-level window in a window of its own, see Desktop.h), sound
// output and the cursor shape. Implementations live in platform/backend.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/WinUser.h"

struct Surface;

namespace ui {

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  virtual SIZE ScreenSize() const = 0;
  // Feeds pending input to the window manager (ui::Inject...). Never blocks.
  virtual void PumpEvents() {}
  // A descriptor that becomes readable when input is pending, or -1.
  virtual int EventFd() const { return -1; }
  // The loop is about to wait: show the screen if it changed.
  virtual void Idle() {}
  // Called after a wait, for backends that cannot offer a descriptor.
  virtual int MaxWaitMs() const { return -1; }
  // Starts playing a whole RIFF WAVE image (already checked), replacing any sound that plays.
  virtual void PlayWave(const std::vector<std::uint8_t>& wave, bool loop) = 0;
  virtual void StopSound() = 0;
  virtual void SetCursorShape(HCURSOR) {}
  // The part of the screen that maximised windows fill: the screen less the desktop's panels.
  virtual RECT WorkArea() const {
    SIZE s = ScreenSize();
    return RECT{0, 0, s.cx, s.cy};
  }
  // A drag of the caption (SC_MOVE) handed to the windowing system, which moves the window with the
  // pointer and reports where it went; false when the loop is to follow the pointer itself.
  virtual bool BeginWindowMove(HWND) { return false; }
};

// The backend in use (not owned), or null before one is installed; the screen size is 1024x768 then.
void SetBackend(Backend* backend);
Backend* GetBackend();

}  // namespace ui
