#include <gtest/gtest.h>

#include "platform/mfc/Dc.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "tests/support/UiDriver.h"

namespace {

constexpr UINT WM_NOTIFYPARENT = WM_USER + 7;
constexpr UINT IDT_TICK = 1;

// A button-like child: paints itself and posts its id to the parent on a click, as the skinned
// buttons of the game window do.
class CTestButton : public CWnd {
 public:
  COLORREF m_colour = RGB(0, 0, 200);
  CString m_caption = "确定";

 protected:
  void OnPaint() override {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    dc.FillSolidRect(&rc, m_colour);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    CFont font;
    font.CreateFont(12, 6, 0, 0, 500, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
    CFont* old = dc.SelectObject(&font);
    dc.DrawText(m_caption, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SelectObject(old);
  }
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnLButtonDown(UINT, CPoint) override { GetParent()->PostMessage(WM_NOTIFYPARENT, GetDlgCtrlID(), 0); }
};

// A top-level window with three buttons and a clock tick; it counts what reaches its handlers.
class CTestFrame : public CWnd {
 public:
  std::vector<std::string> calls;
  std::vector<WPARAM> notified;
  int ticks = 0;
  CSize size;
  CTestButton buttons[3];

 protected:
  int OnCreate(LPCREATESTRUCT cs) override {
    if (CWnd::OnCreate(cs) == -1) return -1;
    calls.push_back("create");
    for (int i = 0; i < 3; ++i) {
      buttons[i].m_colour = RGB(40 * i, 120, 200 - 40 * i);
      buttons[i].Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(20 + 90 * i, 60, 100 + 90 * i, 90),
                        this, 8001 + i);
    }
    SetTimer(IDT_TICK, 1000);
    return 0;
  }
  void OnSize(UINT type, int cx, int cy) override {
    CWnd::OnSize(type, cx, cy);
    size = CSize(cx, cy);
  }
  void OnPaint() override {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    // Composed off screen, then one copy, as the game window paints.
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, rc.Width(), rc.Height());
    CBitmap* oldBmp = mem.SelectObject(&bmp);
    mem.FillSolidRect(&rc, RGB(236, 233, 216));
    CPen pen(PS_SOLID, 2, RGB(120, 60, 0));
    CPen* oldPen = mem.SelectObject(&pen);
    mem.MoveTo(10, 40);
    mem.LineTo(rc.right - 10, 40);
    mem.SelectObject(oldPen);
    CString text;
    text.Format("计时 %d 秒", ticks);
    mem.SetBkMode(TRANSPARENT);
    mem.TextOut(10, 12, text);
    dc.BitBlt(0, 0, rc.Width(), rc.Height(), &mem, 0, 0, SRCCOPY);
    mem.SelectObject(oldBmp);
  }
  void OnTimer(UINT_PTR id) override {
    if (id != IDT_TICK) return CWnd::OnTimer(id);
    ++ticks;
    CRect r(0, 0, 200, 40);
    InvalidateRect(&r, FALSE);
  }
  void OnDestroy() override {
    calls.push_back("destroy");
    CWnd::OnDestroy();
  }
  BOOL OnMessage(UINT msg, WPARAM wp, LPARAM, LRESULT* result) override {
    if (msg != WM_NOTIFYPARENT) return FALSE;
    notified.push_back(wp);
    *result = 0;
    return TRUE;
  }
};

TEST(Wnd, HandlersGetTheirMessagesAndChildrenNotifyTheParent) {
  UiDriver ui;
  CTestFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "对局", WS_POPUP | WS_VISIBLE | WS_BORDER, CRect(100, 100, 400, 260),
                             nullptr, 0));
  ui.PumpUntilIdle();
  EXPECT_EQ(frame.calls, (std::vector<std::string>{"create"}));
  EXPECT_EQ(frame.size, CSize(298, 158));
  EXPECT_EQ(CWnd::FromHandle(frame.m_hWnd), &frame);
  EXPECT_EQ(frame.GetDlgItem(8002), &frame.buttons[1]);
  ui.ClickCenter(frame.buttons[2].m_hWnd);
  ui.ClickCenter(frame.buttons[0].m_hWnd);
  EXPECT_EQ(frame.notified, (std::vector<WPARAM>{8003, 8001}));
  ui.Advance(3000);
  EXPECT_EQ(frame.ticks, 3);
  frame.DestroyWindow();
  EXPECT_EQ(frame.m_hWnd, nullptr);
  EXPECT_EQ(frame.calls.back(), "destroy");
}

// The whole road: a window with children, a click that notifies, a message box on top while the
// clock keeps ticking underneath, and a picture of it all.
TEST(Wnd, AMessageBoxOverARunningWindowAndAScreenshotOfIt) {
  UiDriver ui;
  CTestFrame frame;
  ASSERT_TRUE(frame.CreateEx(0, nullptr, "对局", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                             CRect(200, 150, 520, 330), nullptr, 0));
  ui.PumpUntilIdle();
  ui.ClickCenter(frame.buttons[1].m_hWnd);
  ASSERT_EQ(frame.notified.size(), 1u);
  int ticksWhileUp = 0;
  std::uint32_t framePixel = 0;
  ui.OnModal("不能连接服务器", [&](HWND) {
    ui.Advance(5000);
    ticksWhileUp = frame.ticks;
    framePixel = ui.ScreenPixel(480, 300);
    EXPECT_TRUE(ui.Screenshot(std::string(TAVELO_TEST_OUTPUT_DIR) + "/wnd_modal.png"));
    ui.Key(VK_RETURN);
  });
  int r = AfxMessageBox("不能连接服务器，游戏结束", MB_OK | MB_ICONINFORMATION);
  EXPECT_EQ(r, IDOK);
  EXPECT_EQ(ticksWhileUp, 5);
  EXPECT_EQ(framePixel, 0xECE9D8u);  // the frame's background is still painted beneath the box
}

}  // namespace

// ---- After a modal loop inside a handler the window may be gone ----

namespace guard {

enum class Under { Nothing, FrameClosed, ObjectDeleted, WindowDestroyed };

// A view inside a frame that opens a message box from its click handler, as the game window's views do
// when the server refuses an action. It deletes itself when its window goes, like a view.
class CBoxView : public CWnd {
 public:
  std::string* outcome = nullptr;
  int touched = 0;
  bool deleteWithWindow = true;

 protected:
  void OnLButtonDown(UINT, CPoint) override {
    CWndGuard alive(this);
    std::string* out = outcome;  // read before the box: after it the object may be gone
    MessageBox("对方离开了", "提示");
    *out = alive ? "alive" : "gone";
    if (!alive) return;
    EXPECT_EQ(alive.Get(), this);
    ++touched;
  }
  void PostNcDestroy() override {
    if (deleteWithWindow) delete this;
  }
};

}  // namespace guard

TEST(WndGuard, AHandlerLearnsWhetherItsWindowOutlivedTheModalLoop) {
  using guard::Under;
  for (Under under : {Under::Nothing, Under::FrameClosed, Under::ObjectDeleted, Under::WindowDestroyed}) {
    SCOPED_TRACE(static_cast<int>(under));
    UiDriver ui;
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "对局", WS_OVERLAPPED | WS_VISIBLE, CRect(100, 100, 400, 300), nullptr, 0));
    auto* view = new guard::CBoxView;
    std::string outcome;
    view->outcome = &outcome;
    view->deleteWithWindow = under != Under::WindowDestroyed;
    std::unique_ptr<guard::CBoxView> kept(under == Under::WindowDestroyed ? view : nullptr);
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 100), &frame, 1));
    HWND viewWnd = view->m_hWnd;
    ui.OnModal("对方离开了", [&](HWND) {
      switch (under) {
        case Under::Nothing: break;
        // The next message from the server closes the frame, and the box with it, while the box is up.
        case Under::FrameClosed: frame.PostMessage(WM_CLOSE); break;
        case Under::ObjectDeleted: delete view; break;
        case Under::WindowDestroyed: ::DestroyWindow(viewWnd); break;
      }
      ui.PumpUntilIdle();
      if (under != Under::FrameClosed) ui.Key(VK_RETURN);  // the box stays up until answered
    });
    ui.Click(viewWnd, {10, 10});
    EXPECT_EQ(outcome, under == Under::Nothing ? "alive" : "gone");
    if (under == Under::Nothing) {
      EXPECT_EQ(view->touched, 1);
    }
    if (under == Under::WindowDestroyed) {
      EXPECT_EQ(kept->touched, 0);
    }
    EXPECT_EQ(ui.Unanswered(), 0);
  }
}

TEST(WndGuard, AGuardOnNothingOrOnAWindowNotYetCreatedFollowsTheObject) {
  UiDriver ui;
  EXPECT_FALSE(CWndGuard(nullptr));
  auto wnd = std::make_unique<CWnd>();
  CWndGuard before(wnd.get());
  EXPECT_TRUE(before);
  ASSERT_TRUE(wnd->CreateEx(0, nullptr, "w", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
  CWndGuard after(wnd.get());
  EXPECT_TRUE(before);
  EXPECT_TRUE(after);
  wnd.reset();
  EXPECT_FALSE(before);
  EXPECT_FALSE(after);
  EXPECT_EQ(after.Get(), nullptr);
}

// A modal loop whose own object is deleted under it returns without touching the object.
TEST(WndGuard, AModalLoopWhoseObjectIsDeletedReturnsMinusOne) {
  UiDriver ui;
  auto* box = new CWnd;
  ASSERT_TRUE(box->CreateEx(0, nullptr, "设置", WS_POPUP | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
  ui.OnModal("设置", [&](HWND) { delete box; });
  HWND h = box->m_hWnd;
  ::PostMessage(h, WM_NULL, 0, 0);  // wakes the loop so the driver sees the modal window
  EXPECT_EQ(box->RunModalLoop(), -1);
  EXPECT_FALSE(::IsWindow(h));
}
