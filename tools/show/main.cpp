// tavelo-show: plays one magic action over the screen. The game window starts it with one argument
// (see ShowCommand.h): a borderless topmost window covers the show rectangle, runs the show file's
// animation twice (at least two seconds, at most ten) with the message text under it, and tells the
// anchor window that the show has ended (WM_COPYDATA through the starter's channel) before it ends.
#include <cstdio>
#include <string>

#include "platform/backend/Backends.h"
#include "platform/gdi/Gdi.h"
#include "platform/media/WinExec.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/ui/Message.h"
#include "shows/AnimationImage.h"
#include "tools/show/ShowCommand.h"

namespace {

constexpr UINT_PTR kFrameTimer = 1;
constexpr UINT_PTR kEndTimer = 2;

class CShowWnd : public CWnd {
 public:
  explicit CShowWnd(const ShowCommand& command) : m_Command(command) {}

  bool Open() {
    m_Picture.Load(m_Command.file.c_str());
    const RECT r{m_Command.left, m_Command.top, m_Command.right, m_Command.bottom};
    if (!CreateEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | (m_Command.windowless ? WS_EX_LAYERED : 0), nullptr, "tavelo-show",
                  WS_POPUP | WS_VISIBLE, r, nullptr, 0))
      return false;
    // Windowless: the picture's white background lets the game window show through.
    if (m_Command.windowless) SetLayeredWindowAttributes(RGB(255, 255, 255), 255, LWA_COLORKEY);
    std::uint32_t loop = 0;
    for (int i = 0; i < m_Picture.GetFrameCount(); ++i) loop += m_Picture.GetFrameDelay(i);
    const std::uint32_t duration = std::min<std::uint32_t>(10000, std::max<std::uint32_t>(2000, loop * 2));
    SetTimer(kFrameTimer, 100);
    SetTimer(kEndTimer, duration);
    return true;
  }

 protected:
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnPaint() override {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
    RECT client;
    GetClientRect(&client);
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const int textHeight = m_Command.text.empty() ? 0 : 20;
    m_Picture.Render(dc, 0, 0, client.right, client.bottom - textHeight);
    if (textHeight) {
      RECT band{0, client.bottom - textHeight, client.right, client.bottom};
      HBRUSH brush = ::CreateSolidBrush(RGB(255, 246, 214));
      ::FillRect(dc, &band, brush);
      ::DeleteObject(brush);
      ::SetBkMode(dc, TRANSPARENT);
      ::SetTextColor(dc, RGB(150, 30, 30));
      ::DrawText(dc, m_Command.text.c_str(), static_cast<int>(m_Command.text.size()), &band,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    ::EndPaint(GetSafeHwnd(), &ps);
  }
  void OnTimer(UINT_PTR id) override {
    if (id == kFrameTimer) {
      if (m_Picture.Advance()) Invalidate(FALSE);
      return;
    }
    DestroyWindow();
  }
  void PostNcDestroy() override { ::PostQuitMessage(0); }

 private:
  ShowCommand m_Command;
  CAnimationImage m_Picture;
};

}  // namespace

int main(int argc, char** argv) {
  ShowCommand command;
  if (argc != 2 || !ParseShowCommand(argv[1], &command)) {
    std::fprintf(stderr, "usage: tavelo-show /FILE#LEFT#TOP#RIGHT#BOTTOM#ANCHOR#TEXT#WINDOWLESS\n");
    return 2;
  }
  std::string error;
  if (!backend::StartBackend(&error)) {
    std::fprintf(stderr, "tavelo-show: %s\n", error.c_str());
    SendCopyDataToStarter(command.anchor, 0, nullptr, 0);
    return 1;
  }
  {
    CShowWnd window(command);
    if (window.Open()) {
      MSG msg;
      while (::GetMessage(&msg, nullptr, 0, 0) > 0) ::DispatchMessage(&msg);
    }
  }
  SendCopyDataToStarter(command.anchor, 0, nullptr, 0);
  return 0;
}
