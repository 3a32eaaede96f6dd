/*
 * Turns mouse and timer messages into a frame number and paints from it. The handlers choose
 * m_nCurFrame; OnPaint looks it up in the frame map, draws the image according to its kind and
 * then adds the caption. The image kind has to be set before frames are added, because it decides
 * both how a resource is loaded and how its handle is cast when painting. The window has to exist
 * before the tooltip is set or a timer started.
 */
#include "looks/BitmapViewer.h"

#include <stdexcept>

#include "looks/DrawRoutines.h"
#include "looks/ResourceImages.h"
#include "looks/WaveResource.h"
#include "model/GlobalState.h"
#include "platform/mfc/Dc.h"
#include "res/ResourceIds.h"

int g_nButtonTick = 0;

namespace {

const char* const kClassName = "MFCBitmapViewerCtrl";

// The common tooltip control's class and the messages the button sends it.
namespace tip {
const char* const kClassName = "tooltips_class32";
constexpr DWORD TTS_ALWAYSTIP = 0x01;
constexpr UINT TTF_IDISHWND = 0x0001;
constexpr UINT TTM_ADDTOOL = WM_USER + 4;
constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
struct TOOLINFO {
  // The control reads the structure's size first to learn which layout it was given, so the fields
  // must keep this order and these types.
  UINT cbSize = sizeof(TOOLINFO);
  UINT uFlags = 0;
  HWND hwnd = nullptr;
  UINT_PTR uId = 0;
  RECT rect{};
  HINSTANCE hinst = nullptr;
  LPSTR lpszText = nullptr;
  LPARAM lParam = 0;
};
}  // namespace tip

// Kinds that fail this test are painted as icons.
bool IsBitmapKind(short kind) { return kind == 1 || kind == 3; }

// Runs in each constructor, so the class is known before Create names it; a failure throws and no
// button object comes into being. The redraw styles repaint the whole client area on a size
// change, which a centred caption needs.
void RegisterViewerClass() {
  if (!AfxRegisterNamedClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                             GetSysColorBrush(COLOR_BTNFACE)))
    throw std::runtime_error("cannot register the bitmap button's window class");
}

}  // namespace

CBitmapViewer::CBitmapViewer() {
  RegisterViewerClass();
  m_Font.CreateFont(12, 6, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "宋体");
}

CBitmapViewer::~CBitmapViewer() {
  // The tooltip was created without a parent, so its window does not go away with the button's and
  // is destroyed here, while its CWnd still exists.
  if (m_pToolTip) m_pToolTip->DestroyWindow();
  m_pToolTip.reset();
  // The images are not the button's: dialog frames are shared process-wide.
  m_Frames.clear();
  m_Font.DeleteObject();
}

BOOL CBitmapViewer::Create(CWnd* parent, const RECT& rect, UINT id, DWORD style) {
  return CWnd::Create(kClassName, "", style, rect, parent, id);
}

// Kinds 3 and 4 give null here, since their images arrive as ready handles through AddFrameHandle.
HGDIOBJ CBitmapViewer::LoadImageResource(UINT id) const {
  if (m_nImageKind == 1) return LoadResourceBitmap(static_cast<int>(id));
  if (m_nImageKind == 2) return LoadResourceIcon(static_cast<int>(id));
  return nullptr;
}

void CBitmapViewer::AddFrame(UINT resourceId) {
  if (m_nImageKind != 1 && m_nImageKind != 2) return;
  AddFrameHandle(LoadImageResource(resourceId));
}

// The current size is the next free key, so frames are numbered 0, 1, 2 in the order added. A null
// image takes a number too.
void CBitmapViewer::AddFrameHandle(HGDIOBJ image) { m_Frames[static_cast<short>(m_Frames.size())] = image; }

void CBitmapViewer::SetDisabledImage(UINT resourceId) {
  if (m_nImageKind != 1 && m_nImageKind != 2) return;
  m_hDisabledImage = LoadImageResource(resourceId);
}

// Needs the button's window, because its handle and its parent's go into the tool record. If the
// tooltip cannot be created the text is kept, and a later call tries again.
void CBitmapViewer::SetToolTip(const char* text) {
  m_strToolTip = text;
  if (!m_pToolTip) {
    auto tooltip = std::make_unique<CWnd>();
    if (!tooltip->CreateEx(0, tip::kClassName, nullptr, tip::TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr))
      return;
    m_pToolTip = std::move(tooltip);
  }
  ::SetWindowPos(m_pToolTip->m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  tip::TOOLINFO info;
  info.uFlags = tip::TTF_IDISHWND;
  info.hwnd = ::GetParent(m_hWnd);
  info.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
  info.lpszText = const_cast<LPSTR>(m_strToolTip.GetString());
  m_pToolTip->SendMessage(tip::TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
}

// Starts or stops only the timer; m_bAnimated decides whether a tick cycles the strip or paces the
// hover animation.
void CBitmapViewer::EnableAnimation(bool on) {
  if (on)
    SetTimer(IDT_FRAMEANIMATION, static_cast<UINT>(m_nInterval));
  else
    KillTimer(IDT_FRAMEANIMATION);
}

// Only wraps the number; callers add the one themselves. With 3 frames, 2 + 1 gives 0; with a
// single frame, the hover frame 1 falls back to 0.
short CBitmapViewer::NextFrame(int frame) const {
  const int count = static_cast<int>(m_Frames.size());
  return static_cast<short>(count > 0 ? frame % count : 0);
}

void CBitmapViewer::OnMouseMove(UINT flags, CPoint point) {
  if (m_bAnimated) return;
  // The tool is registered without subclassing, so the tooltip learns of the mouse only from these
  // relayed messages. This comes before the enabled test, so a disabled button relays them as
  // well.
  if (m_bToolTip && m_pToolTip) {
    MSG msg;
    msg.hwnd = m_hWnd;
    msg.message = WM_MOUSEMOVE;
    msg.wParam = flags;
    msg.lParam = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    m_pToolTip->SendMessage(tip::TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
  }
  // Passed only on entry: later moves skip the sound and the frame change until OnMouseLeave
  // clears the flag.
  if (!m_bMouseInside) {
    if (!m_bEnabled) {
      m_nCurFrame = 0;
      return;
    }
    // Windows drops a leave request once it has fired, so each entry makes a new one. The flag is
    // set only on success, as otherwise no leave message would come to clear it.
    TRACKMOUSEEVENT tme;
    tme.dwFlags = TME_LEAVE;
    tme.hwndTrack = m_hWnd;
    if (TrackMouseEvent(&tme)) m_bMouseInside = 1;
    if (g_bSound) PlayWaveResource(IDR_WAVE_HOVER);
    m_nCurFrame = NextFrame(1);
    Invalidate();
    if (m_bHoverAnimation) SetTimer(IDT_FRAMEANIMATION, static_cast<UINT>(m_nInterval));
  }
  CWnd::OnMouseMove(flags, point);
}

void CBitmapViewer::OnMouseLeave() {
  if (m_bAnimated) return;
  m_bMouseInside = 0;
  m_nCurFrame = 0;
  Invalidate();
}

void CBitmapViewer::OnLButtonDown(UINT, CPoint) {
  if (m_bAnimated || !m_bEnabled) return;
  // With hover animation on, a press changes no frame and makes no sound; the parent is still
  // told.
  if (!m_bHoverAnimation) {
    if (g_bSound) PlayWaveResource(IDR_WAVE_CLICK);
    if (m_Frames.size() > 2) {
      m_nCurFrame = 2;
      Invalidate();
    }
  }
  // The control id travels where the mouse flags normally are, and the position is 0. Posting
  // means the handler does not wait for the parent.
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_LBUTTONDOWN, static_cast<WPARAM>(m_nControlId), 0);
}

void CBitmapViewer::OnLButtonUp(UINT, CPoint) {
  if (m_bAnimated || !m_bEnabled) return;
  if (!m_bHoverAnimation && m_Frames.size() > 1) {
    m_nCurFrame = 1;
    Invalidate();
  }
  if (CWnd* parent = GetParent()) parent->PostMessage(WM_LBUTTONUP, static_cast<WPARAM>(m_nControlId), 0);
}

void CBitmapViewer::OnTimer(UINT_PTR id) {
  if (id != IDT_FRAMEANIMATION) {
    CWnd::OnTimer(id);
    return;
  }
  if (m_bAnimated) {
    m_nCurFrame = NextFrame(m_nCurFrame + 1);
    Invalidate();
    return;
  }
  // A lone button at 250 ms passes zero on each third tick, every 750 ms. Ticks of other buttons
  // advance the same count.
  g_nButtonTick = (g_nButtonTick + 1) % 3;
  if (g_nButtonTick == 0 && m_bHoverAnimation) m_nCurFrame = NextFrame(m_nCurFrame + 1);
}

// Reporting the background as erased keeps the class brush from being painted before each frame,
// which would flicker.
BOOL CBitmapViewer::OnEraseBkgnd(CDC*) { return TRUE; }

void CBitmapViewer::OnPaint() {
  if (m_Frames.empty()) {
    {
      // The inner block ends this paint before Default runs, so the default handling does not
      // start inside an open one.
      CPaintDC dc(this);
      CRect client;
      GetClientRect(&client);
      DrawCaption(dc, client, 0, false);
    }
    Default();
    return;
  }
  auto frame = m_Frames.find(m_nCurFrame);
  if (frame == m_Frames.end()) {
    Default();
    return;
  }
  // An animated strip ignores the enabled state. Without a disabled image, the bitmap kinds draw
  // nothing at all, while the icon kinds still draw the caption.
  HGDIOBJ image = (m_bAnimated || m_bEnabled) ? frame->second : m_hDisabledImage;
  if (IsBitmapKind(m_nImageKind) && !image) {
    Default();
    return;
  }
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  int imageHeight = 0;
  if (IsBitmapKind(m_nImageKind)) {
    HBITMAP bitmap = static_cast<HBITMAP>(image);
    SIZE size = GetBitmapSize(bitmap);
    MemoryDC mem(dc.GetSafeHdc(), bitmap);
    DrawTransparentStretch(dc.GetSafeHdc(), 0, 0, size.cx, size.cy, mem.Get(), 0, 0, size.cx, size.cy,
                           RGB(0, 0, 0));
    imageHeight = size.cy;
  } else {
    // Centred across and 2 pixels down: a client 100 wide puts the icon at x = 34. The height
    // counts as 32 even without an icon, so the caption stays in place.
    if (image)
      DrawIconEx(dc.GetSafeHdc(), (client.Width() - 32) / 2, 2, static_cast<HICON>(image), 32, 32, 0, nullptr,
                 DI_NORMAL);
    imageHeight = 32;
  }
  DrawCaption(dc, client, imageHeight, true);
}

void CBitmapViewer::DrawCaption(CDC& dc, const CRect& client, int imageHeight, bool withFrames) {
  CString caption = m_strCaption;
  caption.Trim(' ');
  if (caption.IsEmpty()) return;
  COLORREF colour = m_bMouseInside ? m_crHoverText : m_crText;
  if (!m_bEnabled) colour = m_crDisabledText;
  // Six pixels per byte of text: a Chinese caption is centred by its byte length.
  const int centred = (client.Width() - 6 * caption.GetLength()) / 2;
  int x = centred, y = 0;
  if (withFrames) {
    // Placement 1 centres the 12-pixel font on the client's middle; any other goes 4 pixels below
    // the image, at y = 36 for an icon.
    y = m_nTextPlacement == 1 ? client.Height() / 2 - 6 : imageHeight + 4;
  } else if (m_nTextPlacement == 1) {
    y = client.Height() / 2 - 6;
  } else if (m_nTextPlacement == 0) {
    y = client.Height() + 4;
  } else if (m_nTextPlacement == 3) {
    x = 0;
  } else {
    return;
  }
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(colour);
  CFont* old = dc.SelectObject(&m_Font);
  dc.TextOut(x, y, caption, caption.GetLength());
  dc.SelectObject(old);
}
