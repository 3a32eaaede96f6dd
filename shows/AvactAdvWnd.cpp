/*
 * Runs the rotation on two one-shot timers that start each other. ShowCurrent displays the current
 * item and starts the show timer; when that fires, the window hides, the next item becomes current
 * and the next timer is started to bring it up. The current item is held as an id, looked up in
 * the list when needed.
 */
#include "shows/AvactAdvWnd.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/sys/FileApi.h"
#include "platform/sys/ShellExecute.h"
#include "platform/ui/Input.h"

namespace {

constexpr const char* kClassName = "AvactAdvWnd";

bool FileExists(const CString& path) {
  const DWORD a = GetFileAttributes(path);
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

CAvactAdvWnd::CAvactAdvWnd() {
  if (!AfxRegisterNamedClass(kClassName, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW),
                             GetSysColorBrush(COLOR_3DFACE)))
    throw std::runtime_error("cannot register the advertisement window's class");
}

CAvactAdvWnd::~CAvactAdvWnd() {
  if (GetSafeHwnd()) DestroyWindow();  // its timers go with it
}

// Created empty and without WS_VISIBLE: ShowCurrent sizes the window and shows it.
BOOL CAvactAdvWnd::Create(CWnd* parent) {
  return CreateEx(0, kClassName, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, RECT{0, 0, 0, 0}, parent,
                  static_cast<UINT>(std::rand()));
}

const AdItem* CAvactAdvWnd::Current() const {
  for (const AdItem& item : m_Items)
    if (item.m_nId == m_nCurrent) return &item;
  return nullptr;
}

// Appending can move the list's storage, so a pointer from Current must not be kept across this
// call. Before Create, the first item becomes current but does not show; Restart can start it
// later.
void CAvactAdvWnd::AddItem(const AdItem& item) {
  for (const AdItem& listed : m_Items)
    if (listed.m_nId == item.m_nId) return;
  m_Items.push_back(item);
  if (m_nCurrent == -1) {
    m_nCurrent = item.m_nId;
    ShowCurrent();
  }
}

void CAvactAdvWnd::Restart() {
  KillTimer(kNextTimer);
  ShowCurrent();
}

void CAvactAdvWnd::ShowCurrent() {
  const AdItem* item = Current();
  if (!item || !GetSafeHwnd()) return;
  // An item without a usable file is passed over: the show timer fires after 100 ms and moves the
  // rotation on.
  if (item->m_strFile.GetLength() < 3 || !FileExists(item->m_strFile)) {
    Hide();
    SetTimer(kShowTimer, 100);
    return;
  }
  // Over the parent's client area but its bottom 20 pixels (the avatar's button bar).
  if (CWnd* parent = GetParent()) {
    RECT r;
    parent->GetClientRect(&r);
    MoveWindow(0, 0, r.right, r.bottom > 20 ? r.bottom - 20 : 0);
  }
  // Flash advertisements (type 1) have no player here: every kind shows as a picture.
  m_Picture.Load(item->m_strFile);
  ShowWindow(SW_SHOW);
  RECT client;
  GetClientRect(&client);
  m_Picture.Draw(GetSafeHwnd(), client);
  Invalidate();
  SetTimer(kShowTimer, static_cast<UINT>((item->m_nShowLen < 1 ? 30 : item->m_nShowLen) * 1000));
}

// Leaves the timers running, so an advertisement closed by a click does not end the rotation.
void CAvactAdvWnd::Hide() {
  m_Picture.Stop();
  if (GetSafeHwnd()) ShowWindow(SW_HIDE);
}

void CAvactAdvWnd::OnTimer(UINT_PTR id) {
  switch (id) {
    case kShowTimer: {
      KillTimer(kShowTimer);
      Hide();
      if (m_Items.empty()) break;
      size_t at = 0;
      while (at < m_Items.size() && m_Items[at].m_nId != m_nCurrent) ++at;
      // The last item is followed by the first, and a single item by itself. An id no longer found
      // leaves at equal to the size, which also gives index 0.
      const AdItem& next = m_Items[at + 1 < m_Items.size() ? at + 1 : 0];
      m_nCurrent = next.m_nId;
      SetTimer(kNextTimer, static_cast<UINT>((next.m_nInterval <= 0 ? 60 : next.m_nInterval) * 1000));
      break;
    }
    case kNextTimer:
      KillTimer(kNextTimer);
      ShowCurrent();
      break;
    default:
      break;
  }
}

// The white fill is needed because OnEraseBkgnd leaves the background alone.
void CAvactAdvWnd::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
  RECT client;
  GetClientRect(&client);
  ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  m_Picture.Paint(dc, client);
  ::EndPaint(GetSafeHwnd(), &ps);
}

void CAvactAdvWnd::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  m_Picture.SetPaintRect(RECT{0, 0, cx, cy});
}

void CAvactAdvWnd::OnLButtonDown(UINT, CPoint) {
  if (const AdItem* item = Current())
    if (!item->m_strUrl.IsEmpty()) ::ShellExecute(GetSafeHwnd(), "open", "IExplore.exe", item->m_strUrl, nullptr, SW_SHOWNORMAL);
  Hide();
}

void CAvactAdvWnd::OnRButtonDown(UINT, CPoint) { Hide(); }
