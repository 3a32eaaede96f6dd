/*
 * Runs the user interface inside a test without a display: input is injected, messages are pumped
 * until none are left, and time is a clock that the driver moves itself. When a message loop has
 * nothing to do, the idle hook calls OnIdle(), which answers the topmost modal window from the
 * queue in m_answers, polls descriptors or moves the clock on. Answers must therefore be queued
 * before the action that opens the modal window, since that action returns only after the window
 * has closed. An unexpected modal window or an endless wait becomes a test failure instead of a
 * hang.
 */
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>
#include <strings.h>

#include <algorithm>

#include "platform/backend/Backends.h"
#include "platform/base/Cp936.h"
#include "platform/controls/Controls.h"
#include "platform/mfc/Wnd.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Message.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {
// Bounds both the messages of one pump and the timer steps of one Advance(), so that a loop that
// feeds itself fails the test instead of running forever.
constexpr int kPumpLimit = 2000000;

std::string Readable(const std::string& cp936) { return Cp936ToUtf8(cp936); }
}  // namespace

UiDriver::UiDriver(SIZE screen) : m_clock(1000) {
  m_prevClock = SetClock(&m_clock);
  m_backend = backend::CreateHeadlessBackend(screen);
  ui::SetBackend(m_backend.get());
  ui::ClearPlayedSounds();
  AfxRegisterFrameworkClasses();
  ui::SetIdleHook([this](int timeoutMs) { OnIdle(timeoutMs); });
}

UiDriver::~UiDriver() {
  // Goes first, while the backend, the idle hook and the driver's clock are still installed.
  ui::ResetWindowManager();
  ui::SetIdleHook(nullptr);
  ui::SetBackend(nullptr);
  ui::ClearPlayedSounds();
  SetClock(m_prevClock);
  // An answer left over means that an expected modal window never came up, which fails the test.
  if (!m_answers.empty()) {
    ADD_FAILURE() << m_answers.size() << " modal answer(s) never used, the first for \""
                  << Readable(m_answers.front().match) << "\"";
  }
}

int UiDriver::PumpUntilIdle() {
  MSG msg;
  int n = 0;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // Quitting is only recorded and the pump goes on with the remaining messages; WM_QUIT is not
    // part of the returned count.
    if (msg.message == WM_QUIT) {
      m_quit = true;
      m_quitCode = static_cast<int>(msg.wParam);
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
    if (++n > kPumpLimit) {
      ADD_FAILURE() << "the message loop never became idle (last message " << msg.message << ")";
      break;
    }
  }
  return n;
}

// Stops at each timer on the way, so that handlers see the time their timer was due and not the
// end time. From 1000, Advance(250) with a 100 ms timer pumps at 1100 and 1200, finds 1300 too
// late and ends at 1250.
void UiDriver::Advance(std::uint64_t ms) {
  std::uint64_t target = m_clock.NowMs() + ms;
  PumpUntilIdle();
  for (int guard = 0; guard < kPumpLimit; ++guard) {
    int t = ui::TimeUntilNextTimer();
    if (t < 0) break;
    std::uint64_t next = m_clock.NowMs() + static_cast<std::uint64_t>(t);
    if (next > target) break;
    m_clock.SetNow(next);
    if (PumpUntilIdle() == 0 && t == 0) break;  // a due timer that nothing takes (filtered out)
  }
  m_clock.SetNow(target);
  PumpUntilIdle();
}

// Measures real time, for work such as sockets that the driver's clock cannot hurry. The condition
// is checked at least once, even with a timeout of 0, and again after each wait of at most 50 ms.
bool UiDriver::PumpUntil(const std::function<bool()>& done, int realTimeoutMs) {
  std::uint64_t start = SteadyClock().NowMs();
  for (;;) {
    PumpUntilIdle();
    if (done()) return true;
    std::uint64_t elapsed = SteadyClock().NowMs() - start;
    if (elapsed >= static_cast<std::uint64_t>(realTimeoutMs)) return done();
    ui::PollForEvents(static_cast<int>(std::min<std::uint64_t>(50, realTimeoutMs - elapsed)));
  }
}

// ---- input ----

POINT UiDriver::ToScreen(HWND hwnd, POINT client) {
  ClientToScreen(hwnd, &client);
  return client;
}

void UiDriver::MoveTo(POINT screen) {
  ui::InjectMouseMove(screen);
  PumpUntilIdle();
}

void UiDriver::MoveTo(HWND hwnd, POINT client) { MoveTo(ToScreen(hwnd, client)); }

void UiDriver::MouseDown(POINT screen, ui::MouseButton button) {
  ui::InjectMouseButton(button, true, screen);
  PumpUntilIdle();
}

void UiDriver::MouseUp(POINT screen, ui::MouseButton button) {
  ui::InjectMouseButton(button, false, screen);
  PumpUntilIdle();
}

void UiDriver::Click(POINT screen, ui::MouseButton button) {
  // Press and release are both injected before the pump, so a handler that runs its own loop on
  // the press does not wait for a release that only comes after it returns.
  ui::InjectMouseMove(screen);
  ui::InjectMouseButton(button, true, screen);
  ui::InjectMouseButton(button, false, screen);
  PumpUntilIdle();
}

void UiDriver::Click(HWND hwnd, POINT client, ui::MouseButton button) {
  Click(ToScreen(hwnd, client), button);
}

void UiDriver::ClickCenter(HWND hwnd) {
  RECT r;
  // A failed ASSERT leaves only this method; the calling test goes on unless it checks for the
  // failure itself.
  ASSERT_TRUE(GetWindowRect(hwnd, &r)) << "no such window";
  Click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

void UiDriver::DoubleClick(POINT screen) {
  // The driver does not move its clock between the two clicks, so they cannot drift apart beyond
  // the double-click time.
  ui::InjectMouseMove(screen);
  for (int i = 0; i < 2; ++i) {
    ui::InjectMouseButton(ui::MouseButton::Left, true, screen);
    ui::InjectMouseButton(ui::MouseButton::Left, false, screen);
  }
  PumpUntilIdle();
}

void UiDriver::DoubleClick(HWND hwnd, POINT client) { DoubleClick(ToScreen(hwnd, client)); }

void UiDriver::Drag(POINT from, POINT to, int steps) {
  // At least one step, as the count is a divisor below. The last step lands exactly on the target:
  // x from 10 to 25 in 4 steps gives 13, 17, 21, 25.
  steps = std::max(1, steps);
  MoveTo(from);
  MouseDown(from);
  for (int i = 1; i <= steps; ++i) {
    POINT p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
    MoveTo(p);
  }
  MouseUp(to);
}

void UiDriver::Drag(HWND hwnd, POINT fromClient, POINT toClient, int steps) {
  Drag(ToScreen(hwnd, fromClient), ToScreen(hwnd, toClient), steps);
}

void UiDriver::Key(UINT vk) {
  ui::InjectKey(vk, true);
  ui::InjectKey(vk, false);
  PumpUntilIdle();
}

void UiDriver::Type(const std::string& cp936) {
  ui::InjectCp936Text(cp936);
  PumpUntilIdle();
}

void UiDriver::ClickChild(HWND parent, int id) {
  HWND child = FindById(parent, id);
  ASSERT_NE(child, nullptr) << "no child with id " << id;
  ClickCenter(child);
}

void UiDriver::TypeInto(HWND parent, int id, const std::string& cp936) {
  HWND child = FindById(parent, id);
  ASSERT_NE(child, nullptr) << "no child with id " << id;
  SetFocus(child);
  // Selects the whole old text, so that the typed text replaces it.
  SendMessage(child, EM_SETSEL, 0, -1);
  Type(cp936);
}

// ---- finding ----

std::vector<HWND> UiDriver::Find(const std::function<bool(HWND)>& pred) const {
  std::vector<HWND> out;
  for (HWND h : ui::AllWindows())
    if (pred(h)) out.push_back(h);
  return out;
}

HWND UiDriver::FindByClass(const char* className, int nth) const {
  auto all = Find([&](HWND h) {
    char buf[128];
    GetClassName(h, buf, sizeof buf);
    // Window class names are compared without regard to case, as Windows does.
    return strcasecmp(buf, className) == 0;
  });
  return nth >= 0 && static_cast<std::size_t>(nth) < all.size() ? all[static_cast<std::size_t>(nth)]
                                                                : nullptr;
}

HWND UiDriver::FindByText(const char* text) const {
  auto all = Find([&](HWND h) { return GetWindowTextString(h).find(text) != std::string::npos; });
  return all.empty() ? nullptr : all.front();
}

HWND UiDriver::FindById(HWND parent, int id) const {
  // With a null parent all windows are searched; otherwise nested descendants count as well as
  // direct children.
  auto all = Find([&](HWND h) { return GetDlgCtrlID(h) == id && (!parent || IsChild(parent, h)); });
  return all.empty() ? nullptr : all.front();
}

HWND UiDriver::FindTopLevel(const char* captionPart) const {
  HWND found = nullptr;
  for (HWND h : ui::AllWindows()) {
    if (GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD) continue;
    if (GetWindowTextString(h).find(captionPart) != std::string::npos) {
      found = h;
      break;
    }
  }
  return found;
}

// ---- modal windows ----

void UiDriver::AnswerMessageBox(const std::string& match, int buttonId) {
  // Only queues the answer; the lambda runs later from HandleModal(). It clicks the middle of the
  // button, so the box closes by the same input path as for a user. If the window is no message
  // box or lacks the button, the test fails and the modal loop is ended with IDCANCEL so that it
  // can go on.
  m_answers.push_back(Answer{match, [this, buttonId](HWND box) {
                               ui::MessageBoxInfo info;
                               if (!ui::GetMessageBoxInfo(box, &info)) {
                                 ADD_FAILURE() << "the modal window is not a message box";
                                 ui::EndModalLoop(box, IDCANCEL);
                                 return;
                               }
                               for (const auto& b : info.buttons) {
                                 if (b.id != buttonId) continue;
                                 Click(POINT{(b.screenRect.left + b.screenRect.right) / 2,
                                             (b.screenRect.top + b.screenRect.bottom) / 2});
                                 return;
                               }
                               ADD_FAILURE() << "the message box \"" << Readable(info.text)
                                             << "\" has no button " << buttonId;
                               ui::EndModalLoop(box, IDCANCEL);
                             }});
}

void UiDriver::OnModal(const std::string& match, std::function<void(HWND)> action) {
  // Each answer serves once, and the oldest one that matches wins. If the action leaves the window
  // open, the next idle moment looks for another answer for it.
  m_answers.push_back(Answer{match, std::move(action)});
}

bool UiDriver::Matches(HWND hwnd, const std::string& match) const {
  // Looks in the caption, then in a message box's text, then in the texts of all descendants. An
  // empty match fits every window.
  if (GetWindowTextString(hwnd).find(match) != std::string::npos) return true;
  ui::MessageBoxInfo info;
  if (ui::GetMessageBoxInfo(hwnd, &info) && info.text.find(match) != std::string::npos) return true;
  for (HWND h : ui::AllWindows())
    if (IsChild(hwnd, h) && GetWindowTextString(h).find(match) != std::string::npos) return true;
  return false;
}

void UiDriver::HandleModal(HWND hwnd) {
  ui::MessageBoxInfo info;
  bool isBox = ui::GetMessageBoxInfo(hwnd, &info);
  // A box that is still open can come here again at a later idle moment; comparing it with the
  // last entry keeps it from being recorded twice.
  if (isBox && (m_boxes.empty() || m_boxes.back().text != info.text ||
                m_boxes.back().caption != info.caption || !ui::IsInModalLoop(hwnd)))
    m_boxes.push_back(info);
  for (auto it = m_answers.begin(); it != m_answers.end(); ++it) {
    if (!Matches(hwnd, it->match)) continue;
    // Taken out of the queue before it runs: the pump or the action can open another modal window,
    // which re-enters this method and changes m_answers.
    auto action = std::move(it->action);
    m_answers.erase(it);
    PumpUntilIdle();  // let the window paint before the answer looks at it
    action(hwnd);
    return;
  }
  ++m_unanswered;
  std::string caption = GetWindowTextString(hwnd);
  ADD_FAILURE() << "a modal window came up that no test answered: caption \"" << Readable(caption) << "\""
                << (isBox ? ", text \"" + Readable(info.text) + "\"" : std::string());
  ui::EndModalLoop(hwnd, IDCANCEL);
}

void UiDriver::OnIdle(int timeoutMs) {
  auto modals = ui::GetModalWindows();
  if (!modals.empty()) {
    m_idleWaits = 0;
    HandleModal(modals.back());
    return;
  }
  // A loop that waits outside any modal window (a test that runs the application's own loop).
  if (ui::HasRegisteredFds()) {
    ui::PollForEvents(timeoutMs < 0 ? 50 : std::min(timeoutMs, 50));
    // After 200 waits of at most 50 ms, about 10 seconds, the descriptors are no longer waited for
    // and the cases below decide.
    if (++m_idleWaits < 200) return;
  }
  if (timeoutMs >= 0) {
    m_idleWaits = 0;
    // A timed wait passes at once by moving the clock, by at least 1 ms so that a zero timeout
    // still makes progress.
    m_clock.Advance(static_cast<std::uint64_t>(std::max(timeoutMs, 1)));
    return;
  }
  ADD_FAILURE() << "the message loop waits for something that can never come";
  // Ends the waiting loop, which would otherwise never return to the test.
  PostQuitMessage(0);
}

// ---- output ----

const Surface& UiDriver::Screen() const { return ui::GetScreen(); }

// The top byte is masked off, leaving the three colour bytes. A point outside the screen gives 0,
// the same value as a black pixel.
std::uint32_t UiDriver::ScreenPixel(int x, int y) const {
  const Surface& s = Screen();
  if (!s.Contains(x, y)) return 0;
  return s.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) +
                  static_cast<std::size_t>(x)] &
         0x00FFFFFFu;
}

bool UiDriver::Screenshot(const std::string& utf8Path) const { return ui::WriteScreenshot(utf8Path); }
