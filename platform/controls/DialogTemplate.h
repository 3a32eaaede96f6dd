// Dialog templates as data, and the dialog windows made from them. A template gives the dialog's
// styles, its place and size in dialog units, its caption and font, and its items: a class name, a
// text, an id, a rectangle in dialog units, styles and, for combo boxes, the initial list entries.
// Dialog units follow the template font's base units: x units are a quarter of the font's average
// character width, y units an eighth of its height; the face "System" has the fixed base units 8 x 16.
//
//   const controls::DialogTemplate kAsk{
//       100, WS_POPUP | WS_BORDER | DS_SETFONT, 0, 0, 0, 160, 60, "", "宋体", 10,
//       {{controls::kStaticClass, "名字：", 1001, 8, 8, 40, 10, SS_LEFT},
//        {controls::kEditClass, "", 1002, 50, 6, 100, 12, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_STATICEDGE}}};
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/WinUser.h"

struct HFONT__;
using HFONT = HFONT__*;

// Dialog styles.
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_CENTER = 0x0800;

// Dialog messages.
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

namespace controls {

struct DialogItem {
  DialogItem() = default;
  DialogItem(const char* cls, std::string txt, int itemId, short ix, short iy, short icx, short icy, DWORD st,
             DWORD ex = 0, bool hide = false, std::vector<std::string> data = {})
      : className(cls), text(std::move(txt)), id(itemId), x(ix), y(iy), cx(icx), cy(icy), style(st), exStyle(ex),
        hidden(hide), initialData(std::move(data)) {}

  const char* className = nullptr;  // one of the class names of Controls.h, or any registered class
  std::string text;
  int id = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  DWORD style = 0;                     // WS_CHILD and WS_VISIBLE are implied unless hidden is set
  DWORD exStyle = 0;
  bool hidden = false;
  std::vector<std::string> initialData;  // combo box entries, added in order
};

struct DialogTemplate {
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;  // dialog units; cx, cy: the client area
  std::string caption;
  std::string face;   // with DS_SETFONT
  int pointSize = 0;  // with DS_SETFONT
  std::vector<DialogItem> items;
};

// The templates a program offers; a later registration under the same id replaces the earlier one.
void RegisterDialogTemplate(const DialogTemplate& t);
const DialogTemplate* FindDialogTemplate(int id);

// The base units of a face at a size; the face "System" (or an empty face) gives 8 x 16.
SIZE DialogBaseUnits(const std::string& face, int pointSize);
// Dialog units into pixels for a dialog window (its base units).
BOOL MapDialogRect(HWND dialog, LPRECT rc);

// Creates the dialog window (class "#32770") and its items, sets the template font on every item and
// sends WM_INITDIALOG; a TRUE result gives the focus to the first control with WS_TABSTOP. The window
// is shown only when the template has WS_VISIBLE. `beforeCreate` runs just before the dialog window
// is created (a framework binds its object there). Null when the window cannot be made.
HWND CreateDialogFromTemplate(const DialogTemplate& t, HWND owner, LPARAM initParam,
                              const std::function<void()>& beforeCreate = {});

// Ends a modal dialog's loop with `result`; a modeless dialog is hidden. The window stays.
BOOL EndDialog(HWND dialog, int result);
// The font of a dialog window (the template's), null when none.
HFONT DialogFont(HWND dialog);

}  // namespace controls
