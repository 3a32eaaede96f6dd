// The driver of window-level tests. It starts the window layer headless with a virtual clock and
// lets a test pump the one queue, move time, give mouse and keyboard input at screen or client
// points, find windows, answer modal dialogs and message boxes, read the sounds played and take
// screenshots. A modal window that comes up with no answer waiting fails the test and is cancelled.
//
//   UiDriver ui;                                   // headless, 1024x768, clock at 1000 ms
//   CMyWnd w; w.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
//   ui.Click(w.m_hWnd, {10, 10});                  // move, press, release; pumps until idle
//   ui.AnswerMessageBox("确定要认输", IDYES);        // before the action that opens the box
//   ui.OnModal("设置", [&](HWND dlg) { ui.Advance(3000); ui.ClickChild(dlg, IDOK); });
//   ui.Advance(1000);                              // timers fire in deadline order on the way
//   ui.Screenshot("out.png");
//
// Texts are CP936, as narrow literals are.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/gdi/Surface.h"
#include "platform/ui/Backend.h"
#include "platform/ui/Input.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Sound.h"
#include "platform/ui/WinUser.h"

class UiDriver {
 public:
  explicit UiDriver(SIZE screen = SIZE{1024, 768});
  ~UiDriver();
  UiDriver(const UiDriver&) = delete;
  UiDriver& operator=(const UiDriver&) = delete;

  // Time.
  VirtualClock& Clock() { return m_clock; }
  std::uint64_t Now() const { return m_clock.NowMs(); }
  // Moves the clock ms forward, stopping at every timer deadline on the way to pump.
  void Advance(std::uint64_t ms);

  // Dispatches until nothing is left to do now: posted messages, input, painting, due timers and
  // ready descriptors. Returns the number of messages dispatched. WM_QUIT is taken and noted.
  int PumpUntilIdle();
  // Pumps, waiting for real on descriptors (sockets, child processes), until `done` or the real
  // time-out; the virtual clock does not move. Returns done().
  bool PumpUntil(const std::function<bool()>& done, int realTimeoutMs = 5000);
  bool QuitPosted() const { return m_quit; }
  int QuitCode() const { return m_quitCode; }

  // Mouse and keyboard, each followed by PumpUntilIdle.
  void MoveTo(POINT screen);
  void MoveTo(HWND hwnd, POINT client);
  void MouseDown(POINT screen, ui::MouseButton button = ui::MouseButton::Left);
  void MouseUp(POINT screen, ui::MouseButton button = ui::MouseButton::Left);
  void Click(POINT screen, ui::MouseButton button = ui::MouseButton::Left);
  void Click(HWND hwnd, POINT client, ui::MouseButton button = ui::MouseButton::Left);
  void ClickCenter(HWND hwnd);
  void DoubleClick(POINT screen);
  void DoubleClick(HWND hwnd, POINT client);
  void Drag(POINT fromScreen, POINT toScreen, int steps = 4);
  void Drag(HWND hwnd, POINT fromClient, POINT toClient, int steps = 4);
  void Key(UINT vk);
  void Type(const std::string& cp936);
  // Clicks the middle of the child with that id.
  void ClickChild(HWND parent, int id);
  // Gives the child with that id the focus with all its text selected (as Tab does), then types.
  void TypeInto(HWND parent, int id, const std::string& cp936);
  static POINT ToScreen(HWND hwnd, POINT client);

  // Finding windows (null when none). Class names ignore case; texts are substrings.
  HWND FindByClass(const char* className, int nth = 0) const;
  HWND FindByText(const char* text) const;
  HWND FindById(HWND parent, int id) const;  // any descendant of parent (null: of any window)
  HWND FindTopLevel(const char* captionPart) const;
  std::vector<HWND> Find(const std::function<bool(HWND)>& pred) const;

  // Modal windows. An answer waits for the next modal window whose caption, message-box text or any
  // child's text contains `match`, and is used once.
  void AnswerMessageBox(const std::string& match, int buttonId);
  void OnModal(const std::string& match, std::function<void(HWND)> action);
  // Every message box that came up, answered or not.
  const std::vector<ui::MessageBoxInfo>& MessageBoxes() const { return m_boxes; }
  int Unanswered() const { return m_unanswered; }
  std::size_t PendingAnswers() const { return m_answers.size(); }

  // Output.
  std::vector<ui::PlayedSound> PlayedSounds() const { return ui::GetPlayedSounds(); }
  const Surface& Screen() const;
  // The composed screen's pixel as 0xRRGGBB.
  std::uint32_t ScreenPixel(int x, int y) const;
  bool Screenshot(const std::string& utf8Path) const;
  ui::Backend& Backend() { return *m_backend; }

 private:
  struct Answer {
    std::string match;
    std::function<void(HWND)> action;
  };
  void OnIdle(int timeoutMs);
  void HandleModal(HWND hwnd);
  bool Matches(HWND hwnd, const std::string& match) const;

  VirtualClock m_clock;
  ::Clock* m_prevClock = nullptr;
  std::unique_ptr<ui::Backend> m_backend;
  std::vector<Answer> m_answers;
  std::vector<ui::MessageBoxInfo> m_boxes;
  int m_unanswered = 0;
  bool m_quit = false;
  int m_quitCode = 0;
  int m_idleWaits = 0;
};
