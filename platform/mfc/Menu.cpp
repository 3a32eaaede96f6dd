/*
 * Implements menus without system menu objects: handles are keys into a process-wide map whose
 * entries hold the items. Menus are built item by item or from registered tables, and a parent
 * menu owns its submenus, so destroying or deleting from it destroys them too. TrackPopupMenu
 * shows one level as a popup window, runs a modal loop and turns the loop's result into a command
 * id. During that loop PopupProc finds its state through a shared list of trackers. A CMenu and
 * its menu point at each other, and both links must be cleared together.
 */
#include "platform/mfc/Menu.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/mfc/Wnd.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Input.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace {

// For a popup item, sub is set and id is -1. For an owner-drawn item, data holds the caller's
// value, passed on when the item is measured and drawn.
struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  CString text;
  HMENU sub = nullptr;
  ULONG_PTR data = 0;
};

struct MenuData {
  bool popup = true;
  std::vector<MenuItem> items;
  // The CMenu attached to this menu, not owned. When set, its MeasureItem and DrawItem handle
  // owner-drawn items; otherwise the owner window gets the messages.
  CMenu* bound = nullptr;
};

// Entries are held by pointer, so a MenuData stays at its address while other menus are added or
// destroyed.
std::map<HMENU, std::unique_ptr<MenuData>>& Menus() {
  static std::map<HMENU, std::unique_ptr<MenuData>> menus;
  return menus;
}

MenuData* Find(HMENU menu) {
  auto it = Menus().find(menu);
  return it == Menus().end() ? nullptr : it->second.get();
}

HMENU NewMenu(bool popup) {
  static std::uintptr_t next = 0x4000;
  // Handles rise by 4, the first being 0x4004, and are not reused, so a stale handle fails the
  // lookup rather than reaching a newer menu.
  HMENU h = reinterpret_cast<HMENU>(next += 4);
  auto data = std::make_unique<MenuData>();
  data->popup = popup;
  Menus()[h] = std::move(data);
  return h;
}

// The item by position or by command id (searched through submenus, as the original does).
MenuItem* FindItem(HMENU menu, UINT item, UINT flags, HMENU* holder = nullptr) {
  MenuData* data = Find(menu);
  if (!data) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= data->items.size()) return nullptr;
    if (holder) *holder = menu;
    return &data->items[item];
  }
  for (MenuItem& it : data->items) {
    if (it.sub) {
      if (MenuItem* found = FindItem(it.sub, item, flags, holder)) return found;
    } else if (it.id == item && !(it.flags & MF_SEPARATOR)) {
      if (holder) *holder = menu;
      return &it;
    }
  }
  return nullptr;
}

void SetFromFlags(MenuItem& item, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  // These two bits say how to find an item and where a table level ends; they are not item state,
  // so they are not stored.
  item.flags = flags & ~(MF_BYPOSITION | MF_END);
  item.sub = (flags & MF_POPUP) ? reinterpret_cast<HMENU>(idOrPopup) : nullptr;
  item.id = (flags & MF_POPUP) ? static_cast<UINT>(-1) : static_cast<UINT>(idOrPopup);
  if (flags & MF_OWNERDRAW) {
    // For owner-drawn items the text argument is an opaque value, not a string, and must not be
    // read as one.
    item.data = reinterpret_cast<ULONG_PTR>(text);
  } else if (!(flags & MF_SEPARATOR)) {
    item.text = text ? text : "";
  }
}

// Refers to the registered array without copying it, so the array must stay alive as long as menus
// may be loaded from it.
struct MenuTable {
  const MENUTEMPLATEITEM* items;
  size_t count;
};
std::map<UINT, MenuTable>& MenuTables() {
  static std::map<UINT, MenuTable> tables;
  return tables;
}

// Builds one level from the table; returns the index after it.
size_t BuildLevel(HMENU menu, const MENUTEMPLATEITEM* items, size_t count, size_t i) {
  while (i < count) {
    const MENUTEMPLATEITEM& e = items[i++];
    if (e.flags & MF_POPUP) {
      HMENU sub = NewMenu(true);
      i = BuildLevel(sub, items, count, i);
      ::AppendMenu(menu, e.flags & ~MF_END, reinterpret_cast<UINT_PTR>(sub), e.text);
    } else {
      ::AppendMenu(menu, e.flags & ~MF_END, e.id, e.text);
    }
    // Here e is still the popup entry itself, not its last child, so a popup can also be the last
    // of its level.
    if (e.flags & MF_END) break;
  }
  return i;
}

// ---- tracking ----

constexpr const char* kPopupClass = "#32768";
constexpr int kTextItemHeight = 20;
constexpr int kSeparatorHeight = 8;

// State of one popup on screen. It lives on the stack of TrackPopupMenu and is listed in Trackers
// only while the menu is up.
struct Tracker {
  HMENU menu = nullptr;
  HWND owner = nullptr;
  HWND popup = nullptr;
  std::vector<RECT> rects;  // per item, client coordinates
  // Index of the highlighted item, or -1 for none.
  int hot = -1;
};
std::vector<Tracker*>& Trackers() {
  static std::vector<Tracker*> trackers;
  return trackers;
}
Tracker* TrackerOf(HWND popup) {
  for (Tracker* t : Trackers())
    if (t->popup == popup) return t;
  return nullptr;
}

// A popup item can pass this test and be highlighted, but Choose still ignores it.
bool Selectable(const MenuItem& item) { return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

// Works out each row's height and the common width, then stacks the rows from the top. Two text
// items with a separator between them get tops 0, 20 and 28 and a total height of 48. The
// rectangles are built in a second pass because each needs the final width, which is at least 80.
void Measure(Tracker& t, MenuData& data, HDC dc, SIZE* total) {
  int y = 0, width = 80;
  std::vector<int> heights;
  for (const MenuItem& item : data.items) {
    int w = 0, h = 0;
    if (item.flags & MF_OWNERDRAW) {
      MEASUREITEMSTRUCT mis;
      mis.CtlType = ODT_MENU;
      mis.itemID = item.id;
      mis.itemData = item.data;
      if (CMenu* bound = data.bound) {
        bound->MeasureItem(&mis);
      } else {
        ::SendMessage(t.owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
      }
      w = static_cast<int>(mis.itemWidth);
      h = static_cast<int>(mis.itemHeight);
    } else if (item.flags & MF_SEPARATOR) {
      h = kSeparatorHeight;
    } else {
      SIZE ext{};
      ::GetTextExtentPoint32(dc, item.text, item.text.GetLength(), &ext);
      // Allows 20 for the check mark column, where PaintItem starts the text, and 20 at the right.
      w = ext.cx + 40;
      h = kTextItemHeight;
    }
    width = std::max(width, w);
    heights.push_back(h);
  }
  t.rects.clear();
  for (int h : heights) {
    t.rects.push_back(RECT{0, y, width, y + h});
    y += h;
  }
  *total = SIZE{width, y};
}

void PaintItem(Tracker& t, MenuData& data, HDC dc, size_t index) {
  const MenuItem& item = data.items[index];
  const RECT rc = t.rects[index];
  const bool hot = static_cast<int>(index) == t.hot;
  if (item.flags & MF_OWNERDRAW) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_MENU;
    dis.itemID = (item.flags & MF_SEPARATOR) ? 0 : item.id;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (hot ? ODS_SELECTED : 0) | ((item.flags & MF_GRAYED) ? ODS_GRAYED : 0) |
                    ((item.flags & MF_DISABLED) ? ODS_DISABLED : 0) |
                    ((item.flags & MF_CHECKED) ? ODS_CHECKED : 0);
    // Menus have no item window, so by Win32 convention this field carries the menu handle.
    dis.hwndItem = reinterpret_cast<HWND>(t.menu);
    dis.hDC = dc;
    dis.rcItem = rc;
    dis.itemData = item.data;
    // Drawing code outside this function may change pens, fonts or colours; restoring the context
    // keeps that from reaching the next item.
    const int saved = ::SaveDC(dc);
    if (CMenu* bound = data.bound) {
      bound->DrawItem(&dis);
    } else {
      ::SendMessage(t.owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    }
    ::RestoreDC(dc, saved);
    return;
  }
  ::FillRect(dc, &rc, ::GetSysColorBrush(hot ? COLOR_HIGHLIGHT : COLOR_MENU));
  if (item.flags & MF_SEPARATOR) {
    HBRUSH line = ::GetSysColorBrush(COLOR_GRAYTEXT);
    // A line one pixel high in the middle of the row: a separator from 20 to 28 gets it at 24.
    RECT bar{rc.left + 2, (rc.top + rc.bottom) / 2, rc.right - 2, (rc.top + rc.bottom) / 2 + 1};
    ::FillRect(dc, &bar, line);
    return;
  }
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor((item.flags & MF_GRAYED) ? COLOR_GRAYTEXT
                                   : hot                    ? COLOR_HIGHLIGHTTEXT
                                                            : COLOR_MENUTEXT));
  if (item.flags & MF_CHECKED) {
    RECT mark{rc.left, rc.top, rc.left + 20, rc.bottom};
    ::DrawText(dc, "√", -1, &mark, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  RECT text{rc.left + 20, rc.top, rc.right, rc.bottom};
  ::DrawText(dc, item.text, item.text.GetLength(), &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
}

int ItemAt(const Tracker& t, POINT p) {
  for (size_t i = 0; i < t.rects.size(); ++i)
    if (::PtInRect(&t.rects[i], p)) return static_cast<int>(i);
  return -1;
}

void SetHot(Tracker& t, int hot) {
  // Mouse moves arrive often, so the popup is repainted only when the highlight really changes.
  if (t.hot == hot) return;
  t.hot = hot;
  ::InvalidateRect(t.popup, nullptr, FALSE);
}

// Ends the modal loop with the item's id as its result. An index of -1, a disabled item, a
// separator or a popup item leaves the menu open.
void Choose(Tracker& t, int index) {
  MenuData* data = Find(t.menu);
  if (!data || index < 0 || index >= static_cast<int>(data->items.size())) return;
  const MenuItem& item = data->items[static_cast<size_t>(index)];
  if (!Selectable(item) || item.sub) return;
  ui::EndModalLoop(t.popup, static_cast<int>(item.id));
}

void StepHot(Tracker& t, int step) {
  MenuData* data = Find(t.menu);
  if (!data || data->items.empty()) return;
  const int n = static_cast<int>(data->items.size());
  int i = t.hot;
  // At most one full round, so a menu with nothing selectable ends the loop with the highlight
  // unchanged.
  for (int k = 0; k < n; ++k) {
    // Adding n before the remainder makes the step wrap both ways: with 4 items, down from 3 gives
    // (3 + 1 + 4) % 4 = 0 and up from 0 gives (0 - 1 + 4) % 4 = 3.
    i = (i + step + n) % n;
    if (i < 0) i = step > 0 ? 0 : n - 1;
    if (Selectable(data->items[static_cast<size_t>(i)])) {
      SetHot(t, i);
      return;
    }
  }
}

LRESULT CALLBACK PopupProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Tracker* t = TrackerOf(hwnd);
  // Messages sent while the window is being created or destroyed arrive when no tracker is listed
  // for it, and get default handling.
  if (!t) return ::DefWindowProc(hwnd, message, wParam, lParam);
  MenuData* data = Find(t->menu);
  if (!data || !::IsWindow(t->owner)) {
    // The menu or its owner went while the popup was up.
    if (message != WM_PAINT) ui::EndModalLoop(hwnd, 0);
    return ::DefWindowProc(hwnd, message, wParam, lParam);
  }
  // The popup has the capture, so the mouse can be left of or above it. The casts through short
  // keep such coordinates negative: 0xFFFB becomes -5.
  const POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd, &ps);
      for (size_t i = 0; i < data->items.size() && i < t->rects.size(); ++i) PaintItem(*t, *data, dc, i);
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased, since the items fill their own rectangles; this avoids
      // flicker.
      return 1;
    case WM_MOUSEMOVE: {
      const int i = ItemAt(*t, p);
      SetHot(*t, i >= 0 && Selectable(data->items[static_cast<size_t>(i)]) ? i : -1);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (ItemAt(*t, p) < 0) ui::EndModalLoop(hwnd, 0);  // a press outside dismisses the menu
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      // A release outside the items gives -1 and does nothing, so letting go of the button that
      // opened the menu does not close it.
      Choose(*t, ItemAt(*t, p));
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) ui::EndModalLoop(hwnd, 0);
      if (wParam == VK_DOWN) StepHot(*t, 1);
      if (wParam == VK_UP) StepHot(*t, -1);
      if (wParam == VK_RETURN) Choose(*t, t->hot);
      return 0;
    case WM_CAPTURECHANGED:
      // Once another window takes the mouse, presses outside can no longer be seen here, so the
      // menu closes.
      if (reinterpret_cast<HWND>(lParam) != hwnd) ui::EndModalLoop(hwnd, 0);
      return 0;
    default:
      return ::DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void RegisterPopupClass() {
  WNDCLASS wc{};
  // The class is registered once; later popups find it and stop here.
  if (::GetClassInfo(nullptr, kPopupClass, &wc)) return;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &PopupProc;
  wc.lpszClassName = kPopupClass;
  wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
  ::RegisterClass(&wc);
}

}  // namespace

void RegisterMenuResource(UINT id, const MENUTEMPLATEITEM* items, size_t count) {
  MenuTables()[id] = MenuTable{items, count};
}

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }
BOOL IsMenu(HMENU menu) { return Find(menu) != nullptr; }

BOOL DestroyMenu(HMENU menu) {
  auto it = Menus().find(menu);
  if (it == Menus().end()) return FALSE;
  // The entry leaves the map before the submenus are destroyed, so the recursion can change the
  // map freely and this handle is already invalid.
  std::unique_ptr<MenuData> data = std::move(it->second);
  Menus().erase(it);
  // Clears the wrapper's handle, so a CMenu that outlives its menu does not try to destroy it
  // again.
  if (data->bound) data->bound->m_hMenu = nullptr;
  for (const MenuItem& item : data->items)
    if (item.sub) DestroyMenu(item.sub);
  return TRUE;
}

HMENU LoadMenu(HINSTANCE, LPCSTR name) {
  // Only numeric resource ids are supported; a real string name fails.
  if (!IS_INTRESOURCE(name)) return nullptr;
  auto it = MenuTables().find(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)));
  if (it == MenuTables().end()) return nullptr;
  HMENU menu = NewMenu(false);
  BuildLevel(menu, it->second.items, it->second.count, 0);
  return menu;
}

// A submenu passed with MF_POPUP belongs to this menu from now on and is destroyed with it.
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  MenuData* data = Find(menu);
  if (!data) return FALSE;
  MenuItem item;
  SetFromFlags(item, flags, idOrPopup, text);
  data->items.push_back(item);
  return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  MenuItem* item = FindItem(menu, position, flags);
  if (!item) return FALSE;
  const CString keep = item->text;
  SetFromFlags(*item, flags, idOrPopup, text);
  // An item turned owner-drawn keeps its earlier text, so GetMenuString can still return it.
  if (flags & MF_OWNERDRAW) item->text = keep;
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  HMENU holder = nullptr;
  MenuItem* item = FindItem(menu, position, flags, &holder);
  if (!item) return FALSE;
  if (item->sub) DestroyMenu(item->sub);
  // The item may sit in a submenu, so it is erased from the holder, not from menu. Destroying its
  // submenu did not touch this vector, so the item pointer still gives its index.
  auto& items = Find(holder)->items;
  items.erase(items.begin() + (item - items.data()));
  return TRUE;
}

int GetMenuItemCount(HMENU menu) {
  MenuData* data = Find(menu);
  return data ? static_cast<int>(data->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  MenuItem* item = position < 0 ? nullptr : FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return item && !item->sub ? item->id : static_cast<UINT>(-1);
}

HMENU GetSubMenu(HMENU menu, int position) {
  MenuItem* item = position < 0 ? nullptr : FindItem(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return item ? item->sub : nullptr;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int max, UINT flags) {
  MenuItem* it = FindItem(menu, item, flags);
  if (!it) return 0;
  const int length = it->text.GetLength();
  // Without a buffer the full length is returned, so a caller can size one first.
  if (!buffer || max <= 0) return length;
  // One place is kept for the terminating zero: "Paste" with max 5 is cut to "Past" and 4 is
  // returned.
  const int n = std::min(length, max - 1);
  std::copy_n(static_cast<const char*>(it->text), n, buffer);
  buffer[n] = '\0';
  return n;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = FindItem(menu, item, flags);
  return it ? it->flags : static_cast<UINT>(-1);
}

// The check argument carries both the lookup mode and the new state. The return value is the
// previous check bit, or -1 if the item is not found.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuItem* it = FindItem(menu, item, check);
  if (!it) return static_cast<DWORD>(-1);
  const DWORD before = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return before;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuItem* it = FindItem(menu, item, enable);
  if (!it) return -1;
  const BOOL before = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return before;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  MenuData* data = Find(menu);
  if (!data || data->items.empty() || !::IsWindow(owner)) return FALSE;
  RegisterPopupClass();
  Tracker t;
  t.menu = menu;
  t.owner = owner;
  CString caption;
  for (const MenuItem& item : data->items) {
    if (&item != &data->items.front()) caption += "|";
    caption += item.text;
  }
  // Created at 1 by 1 because measuring the items needs the window's device context; the real size
  // and position are set afterwards.
  t.popup = ::CreateWindowEx(WS_EX_TOPMOST, kPopupClass, caption, WS_POPUP | WS_BORDER, x, y, 1, 1, owner,
                             nullptr, nullptr, nullptr);
  if (!t.popup) return FALSE;
  // Must come before the window is shown, or PopupProc would not find the tracker and would not
  // paint the items.
  Trackers().push_back(&t);
  SIZE size{};
  HDC dc = ::GetDC(t.popup);
  Measure(t, *data, dc, &size);
  ::ReleaseDC(t.popup, dc);
  // Kept on the screen.
  const int sw = ::GetSystemMetrics(SM_CXSCREEN), sh = ::GetSystemMetrics(SM_CYSCREEN);
  // With a screen 1024 wide and a menu 100 wide, x = 1000 becomes 924. The outer maximum makes a
  // menu larger than the screen start at 0, so its beginning stays visible.
  x = std::max(0, std::min(x, sw - size.cx));
  y = std::max(0, std::min(y, sh - size.cy));
  ::SetWindowPos(t.popup, nullptr, x, y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(t.popup, SW_SHOWNA);
  const HWND oldFocus = ::GetFocus();
  ::SetFocus(t.popup);
  ::SetCapture(t.popup);
  // Blocks until PopupProc ends the loop with an item id, or with 0 on dismissal. The menu may be
  // destroyed meanwhile, so data is not used after this.
  const int chosen = ui::RunModalLoop(t.popup);
  // Removed before the capture is released, so the resulting WM_CAPTURECHANGED gets default
  // handling and does not end a loop that is already over.
  std::erase(Trackers(), &t);
  if (::GetCapture() == t.popup) ::ReleaseCapture();
  ::DestroyWindow(t.popup);
  if (oldFocus && ::IsWindow(oldFocus)) ::SetFocus(oldFocus);
  const UINT id = chosen > 0 ? static_cast<UINT>(chosen) : 0;
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
  // Posted, not sent, so the owner handles the command after this call has returned and the popup
  // is gone.
  if (id && !(flags & TPM_NONOTIFY)) ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  return id != 0;
}

// ---- CMenu ----

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandlePermanent(HMENU menu) {
  MenuData* data = Find(menu);
  return data ? data->bound : nullptr;
}

// Fails if this object already holds a menu; Detach or DestroyMenu must come first. On success the
// object owns the menu.
BOOL CMenu::Attach(HMENU menu) {
  MenuData* data = Find(menu);
  if (!data || m_hMenu) return FALSE;
  m_hMenu = menu;
  data->bound = this;
  return TRUE;
}

HMENU CMenu::Detach() {
  // The back link is cleared only if it still points here, since another CMenu may have attached
  // to the same menu since.
  if (MenuData* data = Find(m_hMenu); data && data->bound == this) data->bound = nullptr;
  return std::exchange(m_hMenu, nullptr);
}

BOOL CMenu::LoadMenu(UINT id) {
  HMENU menu = ::LoadMenu(nullptr, MAKEINTRESOURCE(id));
  if (!menu) return FALSE;
  // If attaching fails, the menu just loaded is destroyed, as nothing else refers to it.
  return Attach(menu) || (::DestroyMenu(menu), FALSE);
}

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }

BOOL CMenu::DestroyMenu() {
  // Detaching first clears both links, so the global DestroyMenu has no wrapper left to update.
  HMENU menu = Detach();
  return menu ? ::DestroyMenu(menu) : FALSE;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  // Texts longer than 255 characters are cut to fit.
  char buffer[256];
  const int n = ::GetMenuString(m_hMenu, item, buffer, sizeof(buffer), flags);
  text = n > 0 ? CString(buffer) : CString();
  return n;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect) {
  return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->GetSafeHwnd() : nullptr, rect);
}
