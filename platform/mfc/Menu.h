// Menus: the Win32 menu calls over a handle table, menu resources (C++ tables registered as RT_MENU),
// TrackPopupMenu as a modal loop over a popup window, owner-drawn items, and CMenu.
//
// A popup menu is tracked in a window of class "#32768" whose text is its items' texts joined by
// "|" (so a test finds it by an item's text). Owner-drawn items are measured and drawn by the CMenu
// bound to the menu (its virtual MeasureItem and DrawItem) or, for a menu without one, by the
// owner window through WM_MEASUREITEM and WM_DRAWITEM.
#pragma once

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/Geometry.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/Object.h"
#include "platform/sys/Resources.h"
#include "platform/ui/WinUser.h"

#define RT_MENU MAKEINTRESOURCE(4)

// Item flags.
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_END = 0x0080;  // resource tables: the last item of a (sub)menu
constexpr UINT MF_HILITE = 0x0080;

// TrackPopupMenu flags.
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

// Owner drawing.
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT ODT_MENU = 1;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;

struct MEASUREITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemWidth = 0;
  UINT itemHeight = 0;
  ULONG_PTR itemData = 0;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem = nullptr;  // for menus: the HMENU
  HDC hDC = nullptr;
  RECT rcItem{};
  ULONG_PTR itemData = 0;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// One entry of a menu resource table. A popup entry (MF_POPUP) is followed by its items; MF_END
// marks the last entry of each level.
struct MENUTEMPLATEITEM {
  UINT flags;
  UINT id;
  const char* text;
};
// Registers a menu resource table of `count` entries.
void RegisterMenuResource(UINT id, const MENUTEMPLATEITEM* items, size_t count);

HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu);  // with its submenus
BOOL IsMenu(HMENU menu);
HMENU LoadMenu(HINSTANCE instance, LPCSTR name);
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
// Rewrites the item; with MF_OWNERDRAW `text` is the item data (the text is kept).
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);  // -1 (as UINT) for a submenu or no item
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int max, UINT flags);
// The item's flags (MF_CHECKED, MF_GRAYED, MF_POPUP, MF_OWNERDRAW ...); -1 as UINT for no item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
// Shows the popup at the screen point and runs a modal loop until an item is chosen or the menu is
// dismissed (a click outside it, Esc, the owner's destruction). With TPM_RETURNCMD the chosen id is
// returned (0 for none); otherwise WM_COMMAND goes to the owner and the result is whether an item
// was chosen.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);

class CDC;

class CMenu : public CObject {
 public:
  CMenu() = default;
  ~CMenu() override;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }
  // The CMenu attached to the handle, or null.
  static CMenu* FromHandlePermanent(HMENU menu);

  BOOL Attach(HMENU menu);
  HMENU Detach();
  BOOL LoadMenu(UINT id);
  BOOL CreatePopupMenu();
  BOOL DestroyMenu();
  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) {
    return ::AppendMenu(m_hMenu, flags, id, text);
  }
  BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCSTR text = nullptr) {
    return ::ModifyMenu(m_hMenu, position, flags, id, text);
  }
  int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
  UINT GetMenuItemID(int position) const { return ::GetMenuItemID(m_hMenu, position); }
  UINT GetMenuState(UINT item, UINT flags) const { return ::GetMenuState(m_hMenu, item, flags); }
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  HMENU GetSubMenu(int position) const { return ::GetSubMenu(m_hMenu, position); }
  UINT CheckMenuItem(UINT item, UINT check) { return ::CheckMenuItem(m_hMenu, item, check); }
  UINT EnableMenuItem(UINT item, UINT enable) { return ::EnableMenuItem(m_hMenu, item, enable); }
  BOOL TrackPopupMenu(UINT flags, int x, int y, class CWnd* owner, LPCRECT rect = nullptr);

  // Owner drawing of this menu's MF_OWNERDRAW items.
  virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
};
