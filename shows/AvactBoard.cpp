/*
 * Shows a player's avatar, as a picture or a Flash movie, above a bar of five buttons. Create
 * loads the skin and chooses the kind of display; UpdateAvatar makes the same choice again when a
 * changed record arrives by message. Pictures are stepped by a window timer and painted through a
 * memory bitmap, while Flash runs in its own child control. OnSize lays out the buttons, and the
 * mouse handlers and DrawButtons work from those rectangles. Button numbers run from 1 to 5, with
 * 0 for none.
 */
#include "shows/AvactBoard.h"

#include <cstdlib>
#include <stdexcept>

#include "looks/DrawRoutines.h"
#include "looks/SkinManager.h"
#include "platform/base/Debug.h"
#include "platform/base/WideChar.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ToolTip.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/ShellExecute.h"
#include "platform/ui/Input.h"
#include "shows/ActionListion.h"
#include "shows/AvactAdvWnd.h"
#include "shows/BaseTool.h"

namespace {

constexpr const char* kClassName = "AvactBoard";
// Period of the picture timer. Advance moves one frame at most per tick, so a frame with a 50 ms
// delay still stays for about 100 ms.
constexpr UINT kFrameMs = 100;

void RegisterBoardClass() {
  if (!AfxRegisterNamedClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                             GetSysColorBrush(COLOR_BTNFACE)))
    throw std::runtime_error("cannot register the avatar window's class");
}

bool FileExists(const CString& path) {
  const DWORD a = GetFileAttributes(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// A path the window can show: long enough to be one, and a file that exists.
bool IsUsable(const CString& path) { return path.GetLength() >= 3 && FileExists(path); }

// Null when the file does not open; DrawButtons then leaves the strip's buttons out.
std::unique_ptr<Gdiplus::Image> LoadImageFile(const CString& path) {
  const std::u16string wide = Cp936ToUtf16(static_cast<const char*>(path));
  std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromFile(reinterpret_cast<const WCHAR*>(wide.c_str())));
  if (image && image->GetLastStatus() != Gdiplus::Ok) image.reset();
  return image;
}

// Right and bottom edges are outside, so touching rectangles share no point and an empty one holds
// none.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// Indexed by button number minus 1. The first entry is null because the size button's tip depends
// on the current size and is chosen in OnMouseMove.
const char* const kTips[5] = {nullptr, "购买形象秀", "刷新形象秀", "魔法动作", "充值"};

}  // namespace

CAvactBoard::CAvactBoard(CAvactManager* manager, const AvatarRecord* record) : m_pManager(manager) {
  if (record) {
    m_Record.m_nUserId = record->m_nUserId;
    m_Record.m_strPath = record->m_strPath;
    m_Record.m_Numbers = record->m_Numbers;
    m_Record.m_nKind = record->m_nKind;
  }
  RegisterBoardClass();
}

// The tooltip is created without an owner window, so it does not go away with the board and has to
// be destroyed separately.
CAvactBoard::~CAvactBoard() {
  if (m_hToolTip && ::IsWindow(m_hToolTip)) ::DestroyWindow(m_hToolTip);
  if (GetSafeHwnd()) DestroyWindow();
  if (m_Skin.m_hbmButtons) ::DeleteObject(m_Skin.m_hbmButtons);
  if (m_Skin.m_hbmButtonsHover) ::DeleteObject(m_Skin.m_hbmButtonsHover);
}

// The skin comes first because layout and painting depend on its button size. A path that cannot
// be shown, or a Flash control that cannot be created, falls back to the default avatar as kind 0.
// With Flash running the frame timer is not started, since it serves pictures.
BOOL CAvactBoard::Create(CWnd* parent) {
  m_Skin.Load();
  m_pButtons = LoadImageFile(m_Skin.m_strButtonsImage);
  m_pButtonsHover = LoadImageFile(m_Skin.m_strButtonsHoverImage);
  m_nBarHeight = m_Skin.m_szButton[1];
  if (!CreateEx(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, RECT{0, 0, 0, 0},
                parent, static_cast<UINT>(std::rand())))
    return FALSE;
  if (!IsUsable(m_Record.m_strPath)) {
    m_Record.m_nKind = 0;
    LoadDefaultAvatar();
  } else if (m_Record.m_nKind == 1) {
    if (CreateFlash()) return TRUE;
    m_Record.m_nKind = 0;
    LoadDefaultAvatar();
  } else {
    LoadPicture(m_Record.m_strPath);
  }
  SetTimer(IDT_AVATARFRAME, kFrameMs);
  return TRUE;
}

// The control starts with an empty rectangle; OnSize or UpdateAvatar gives it its place above the
// bar.
bool CAvactBoard::CreateFlash() {
  if (FAILED(m_Flash.CreateControl("ShockwaveFlash.ShockwaveFlash", GetSafeHwnd(), IDC_FLASHCTRL, RECT{0, 0, 0, 0})))
    return false;
  m_Flash.PutMovie(m_Record.m_strPath);
  return true;
}

void CAvactBoard::LoadPicture(const CString& path) {
  if (!m_pPicture) m_pPicture = std::make_unique<CAnimationImage>();
  m_pPicture->Load(path);
}

// Needs the manager, its tool and the person's record; when one is missing, the picture is left as
// it was.
void CAvactBoard::LoadDefaultAvatar() {
  CBaseTool* tool = m_pManager ? m_pManager->GetTool() : nullptr;
  const PersonRecord* person = tool ? tool->GetPerson(static_cast<std::int32_t>(m_Record.m_nUserId)) : nullptr;
  if (!person) return;
  LoadPicture(m_pManager->DefaultAvatarPath(person));
}

// Copies the fields it needs, so the record may go once the call returns. Null changes nothing.
void CAvactBoard::UpdateAvatar(const AvatarRecord* record) {
  if (!record) return;
  m_Record.m_nUserId = record->m_nUserId;
  m_Record.m_strPath = record->m_strPath;
  m_Record.m_nKind = record->m_nKind;
  m_Record.m_Numbers = record->m_Numbers;
  if (!IsUsable(m_Record.m_strPath)) {
    m_Record.m_nKind = 0;
    LoadDefaultAvatar();
  } else if (m_Record.m_nKind == 1) {
    if (m_Flash.HasControl()) {
      m_Flash.PutMovie(m_Record.m_strPath);
    } else if (!CreateFlash()) {
      m_Record.m_nKind = 0;
      LoadDefaultAvatar();
      SetTimer(IDT_AVATARFRAME, kFrameMs);
    }
    // A new control is still empty in size and an update brings no OnSize, so it is placed here.
    if (m_Flash.HasControl()) {
      RECT client;
      GetClientRect(&client);
      ::MoveWindow(m_Flash.GetSafeHwnd(), 0, 0, client.right, client.bottom - m_nBarHeight, TRUE);
    }
    Invalidate();
    return;
  } else {
    // The control is a child window and would cover the picture painted beneath it.
    if (m_Flash.HasControl()) m_Flash.DestroyControl();
    LoadPicture(m_Record.m_strPath);
  }
  SetTimer(IDT_AVATARFRAME, kFrameMs);
  Invalidate();
}

void CAvactBoard::SetBig(bool big) {
  m_bBig = big;
  if (!GetSafeHwnd()) return;
  const RECT r = GetCurrentRect();
  SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
  Invalidate();
}

// The client area without the button bar. Painting, frame updates and mouse tests share it, so
// they agree on where the avatar ends.
RECT CAvactBoard::AvatarArea() const {
  RECT client{};
  if (GetSafeHwnd()) GetClientRect(&client);
  client.bottom -= m_nBarHeight;
  return client;
}

// Top-left point of the picture part to draw. The big window starts at the corner; the small one
// centres the width and keeps the core rectangle in view. A picture 300 wide in an area of 140
// gives x = 80. With a core from 40 to 160, an area 140 high gives y = 40 - 20 / 2 = 30, while one
// 100 high gives y = 40 and cuts the core's lower part. A core too near the top is held at y = 0.
POINT CAvactBoard::PictureSource() const {
  if (m_bBig) return POINT{0, 0};
  const RECT area = AvatarArea();
  const int areaW = area.right - area.left, areaH = area.bottom - area.top;
  const int coreH = m_rcCore.bottom - m_rcCore.top;
  POINT s{0, 0};
  if (m_nOriginSize[0] > areaW) s.x = (m_nOriginSize[0] - areaW) / 2;
  if (areaH > coreH) {
    s.y = m_rcCore.top - (areaH - coreH) / 2;
    if (s.y < 0) s.y = 0;
  } else {
    s.y = m_rcCore.top;
  }
  return s;
}

void CAvactBoard::OnSize(UINT, int cx, int cy) {
  if (m_pAdWnd && m_pAdWnd->GetSafeHwnd()) m_pAdWnd->MoveWindow(0, 0, cx, cy - m_nBarHeight);
  if (m_Flash.HasControl()) {
    DebugPrintf("m_Flash CAvactBoard::OnSize(%d,%d)\n", cx, cy);
    ::MoveWindow(m_Flash.GetSafeHwnd(), 0, 0, cx, cy - m_nBarHeight, TRUE);
  }
  const int w = m_Skin.m_szButton[0];
  // Six equal gaps around five buttons. With cx = 140 and w = 20 the gap is 40 / 6 = 6: button 1
  // spans 6 to 26, button 2 spans 32 to 52, and the leftover pixels stay at the right. Below 5 * w
  // the gap turns negative and the buttons can overlap; ButtonAt then takes the lowest number.
  const int gap = (cx - 5 * w) / 6;
  for (int i = 1; i <= 5; ++i)
    m_rcButtons[i - 1] = RECT{(i - 1) * w + i * gap, cy - m_nBarHeight, i * (w + gap), cy};
}

// Each strip holds the five buttons side by side in cells of w by h, so button 3 is cut from x = 2
// * w. A hot value of 0 draws them in the normal state.
void CAvactBoard::DrawButtons(HDC dc, int hot) {
  const int w = m_Skin.m_szButton[0], h = m_Skin.m_szButton[1];
  Gdiplus::Graphics graphics(dc);
  for (int i = 1; i <= 5; ++i) {
    Gdiplus::Image* strip = (i == hot ? m_pButtonsHover : m_pButtons).get();
    if (!strip) continue;
    const RECT& r = m_rcButtons[i - 1];
    graphics.DrawImage(strip, r.left, r.top, (i - 1) * w, 0, w, h, Gdiplus::UnitPixel);
  }
}

void CAvactBoard::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
  RECT client;
  GetClientRect(&client);
  const int cx = client.right, cy = client.bottom;
  {
    // At least 1 by 1, as the window can be empty. The inner scope frees the memory DC and then
    // the bitmap before painting ends.
    OwnedBitmap picture(::CreateCompatibleBitmap(dc, cx > 0 ? cx : 1, cy > 0 ? cy : 1));
    MemoryDC memory(dc, picture.Get());
    HDC mem = memory.Get();
    CSkinManager* skin = g_pSkinManager;
    if (m_bBig || !skin || !skin->m_hbmFrameBack) {
      HBRUSH brush = ::CreateSolidBrush(RGB(245, 245, 245));
      ::FillRect(mem, &client, brush);
      ::DeleteObject(brush);
    }
    if (!m_bBig && skin && skin->m_hbmFrameBack) {
      // The part of the view's background under the window, so that it blends into the panel.
      const RECT source{m_rcSmall.left + skin->m_nViewLeft, m_rcSmall.top + skin->m_nViewTop,
                        m_rcSmall.right + skin->m_nViewLeft, m_rcSmall.bottom + skin->m_nViewTop};
      DrawBitmapToRect(mem, client, skin->m_hbmFrameBack, source, nullptr);
    }
    const RECT area = AvatarArea();
    if (m_pPicture) {
      // Drawn unscaled: the area's size decides how much of the picture is seen.
      const POINT s = PictureSource();
      m_pPicture->DrawClipped(mem, area.left, area.top, area.right, area.bottom, s.x, s.y);
    }
    DrawButtons(mem, 0);
    ::BitBlt(dc, 0, 0, cx, cy, mem, 0, 0, SRCCOPY);
  }
  ::EndPaint(GetSafeHwnd(), &ps);
}

void CAvactBoard::OnTimer(UINT_PTR) {
  // Advance is false for a still picture, so the running timer then causes no repaint.
  if (!m_pPicture || !m_pPicture->Advance()) return;
  // The bar is left out: painting is clipped to the avatar, so a highlighted button keeps its look
  // while frames change.
  const RECT area = AvatarArea();
  InvalidateRect(&area, TRUE);
}

int CAvactBoard::ButtonAt(POINT p) const {
  for (int i = 0; i < 5; ++i)
    if (Inside(m_rcButtons[i], p)) return i + 1;
  return 0;
}

void CAvactBoard::OnMouseMove(UINT, CPoint point) {
  const RECT area = AvatarArea();
  // Moves within the avatar touch no button. m_ptLast may stay old here, since it still lies
  // inside the area; the first move in from outside goes on below and starts the leave tracking.
  if (Inside(area, point) && Inside(area, m_ptLast)) {
    Default();
    return;
  }
  const int hot = ButtonAt(point);
  const int last = ButtonAt(m_ptLast);
  if (HDC dc = ::GetDC(GetSafeHwnd())) {
    DrawButtons(dc, hot);
    ::ReleaseDC(GetSafeHwnd(), dc);
  }
  // The tip changes on entering another button, not on each move within it; moving off the buttons
  // closes it.
  if (hot && hot != last) {
    const char* tip = hot == 1 ? (m_bBig ? "小窗口显示" : "大窗口显示") : kTips[hot - 1];
    CreateToolTip(tip, point.x, point.y);
  } else if (last && !hot && m_hToolTip) {
    ::SendMessage(m_hToolTip, TTM_POP, 0, 0);
  }
  // Tracking ends with each leave message, so the flag cleared in OnMouseLeave lets the next move
  // ask again.
  if (!m_bTracking) {
    m_bTracking = ::TrackMouseLeave(GetSafeHwnd()) != FALSE;
  }
  m_ptLast = point;
}

// The point (-1, -1) lies in no button or avatar area, so the next move counts as an entry. The
// repaint draws the bar without a highlight.
void CAvactBoard::OnMouseLeave() {
  m_bTracking = false;
  m_ptLast = POINT{-1, -1};
  Invalidate();
}

void CAvactBoard::OnLButtonDown(UINT, CPoint point) {
  switch (ButtonAt(point)) {
    case 1:
      SetBig(!m_bBig);
      break;
    case 3:
      break;
    case 4:
      if (m_pManager && m_pManager->GetListener()) {
        POINT screen = point;
        ClientToScreen(&screen);
        m_pManager->GetListener()->ShowActionBoard(screen.x, screen.y, m_Record.m_nUserId);
      }
      break;
    case 5:
      OpenPage("/pexcom/finance/");
      break;
    default:  // the shop button, and anywhere outside the buttons
      OpenPage("/pexcom/show");
      break;
  }
}

// The path is appended as it is, so it must begin with a slash. Without a manager or a server
// name, nothing opens.
void CAvactBoard::OpenPage(const char* path) {
  if (!m_pManager || m_pManager->GetWebServer().IsEmpty()) return;
  const CString url = m_pManager->GetWebServer() + path;
  ::ShellExecute(GetSafeHwnd(), "open", "IExplore.exe", url, nullptr, SW_SHOWNORMAL);
}

// The data is not read: its arrival alone brings the window back to the small size.
BOOL CAvactBoard::OnCopyData(CWnd*, COPYDATASTRUCT*) {
  SetBig(false);
  return FALSE;
}

// wParam points to the sender's record and is read during the call, so the record must live until
// this returns. A null pointer still counts as handled.
BOOL CAvactBoard::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  if (message != WM_AVATARCHANGED) return FALSE;
  if (auto* record = reinterpret_cast<const AvatarRecord*>(wParam)) {
    if (m_pManager) m_pManager->RestartAdFor(static_cast<std::int32_t>(record->m_nUserId));
    UpdateAvatar(record);
  }
  *result = 0;
  return TRUE;
}

// One tooltip is made on first use and kept. The whole window is registered as a single tool, so
// another button means new text for the same tool. x and y are client coordinates; the mouse move
// built at the end is relayed by hand to let the tooltip show itself.
void CAvactBoard::CreateToolTip(const char* text, int x, int y) {
  TOOLINFO info{};
  info.uFlags = TTF_IDISHWND;
  info.hwnd = GetSafeHwnd();
  info.uId = reinterpret_cast<UINT_PTR>(GetSafeHwnd());
  info.lpszText = const_cast<LPSTR>(text);
  if (!m_hToolTip || !::IsWindow(m_hToolTip)) {
    m_hToolTip = ::CreateWindowEx(0, controls::kToolTipClass, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
    if (!m_hToolTip) return;
    ::SetWindowPos(m_hToolTip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SendMessage(m_hToolTip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&info));
  } else {
    ::SendMessage(m_hToolTip, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&info));
  }
  MSG msg{};
  msg.hwnd = GetSafeHwnd();
  msg.message = WM_MOUSEMOVE;
  msg.lParam = MAKELPARAM(x, y);
  ::SendMessage(m_hToolTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}
