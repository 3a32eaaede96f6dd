// The dialog window class, dialog templates and the dialog keyboard.
#include <algorithm>
#include <cctype>
#include <map>

#include "platform/controls/ControlBase.h"
#include "platform/controls/Controls.h"
#include "platform/controls/DialogKeys.h"
#include "platform/controls/DialogTemplate.h"
#include "platform/ui/EventLoop.h"

namespace controls {

namespace {

// The window behind the dialog class. It answers the default-button messages, passes the focus on
// to its controls, and keeps several messages away from Control::Proc, whose repainting and edge
// drawing suit a control's face but not a dialog.
class DialogWindow : public Control {
 public:
  LRESULT Proc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    switch (msg) {
      case WM_ERASEBKGND: {
        // The dialog asks itself for its brush, so code that handles its messages can choose the
        // background; the button face colour stands in when the answer is null.
        HDC dc = reinterpret_cast<HDC>(wParam);
        HBRUSH b = reinterpret_cast<HBRUSH>(
            SendMessage(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
        if (!b) b = GetSysColorBrush(COLOR_BTNFACE);
        RECT rc = Client();
        FillRect(dc, &rc, b);
        return 1;
      }
      // Posted, so WM_CLOSE has returned before the cancel handler runs and perhaps destroys the
      // window.
      case WM_CLOSE:
        // The close request of a dialog is its Cancel.
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
      case DM_GETDEFID:
        // The high word marks a valid answer: id 1 gives 0x534B0001, while 0 means no default was
        // set.
        return m_defId ? MAKELRESULT(static_cast<WORD>(m_defId), DC_HASDEFID) : 0;
      case DM_SETDEFID:
        m_defId = static_cast<int>(wParam);
        return TRUE;
      case WM_SETFOCUS: {
        // The focus goes on to the control that had it last, else to the first tab stop.
        HWND to = (m_lastFocus && IsChild(hwnd, m_lastFocus) && IsWindowVisible(m_lastFocus) &&
                   IsWindowEnabled(m_lastFocus))
                      ? m_lastFocus
                      : NextTabStop(hwnd, nullptr, false);
        // Without a target the dialog keeps the focus and handles keys in its own WM_KEYDOWN.
        if (to) SetFocus(to);
        return 0;
      }
      case WM_COMMAND:
        // The last focus is learned from these two codes, so a control that sends neither is not
        // remembered here.
        if (HIWORD(wParam) == EN_SETFOCUS || HIWORD(wParam) == CBN_SETFOCUS)
          m_lastFocus = reinterpret_cast<HWND>(lParam);
        return 0;
      // Swallowed because the base would repaint the whole window, though a dialog looks the same
      // in either state.
      case WM_KILLFOCUS:
      case WM_ENABLE:
        return 0;
      // The dialog's frame and caption are DefWindowProc's work; the base would add its own edges
      // and shrink the client area.
      case WM_SETTEXT:
      case WM_NCCALCSIZE:
      case WM_NCPAINT:
        return DefWindowProc(hwnd, msg, wParam, lParam);
      case WM_KEYDOWN:
        HandleDialogKey(hwnd, hwnd, static_cast<UINT>(wParam));
        return 0;
      case WM_PAINT:
        return DefWindowProc(hwnd, msg, wParam, lParam);
      default:
        return Control::Proc(msg, wParam, lParam);
    }
  }
  // Pixels per 4 horizontal and 8 vertical dialog units. CreateDialogFromTemplate stores the real
  // values after the window exists, so messages during creation still see 8 x 16.
  SIZE baseUnits{8, 16};
  bool modeless = true;
  // May outlive the control it names, so WM_SETFOCUS checks it before use.
  HWND m_lastFocus = nullptr;

 private:
  // 0 means none set; DefaultButtonId then searches by style.
  int m_defId = 0;
};

std::map<int, DialogTemplate>& Templates() {
  static std::map<int, DialogTemplate> templates;
  return templates;
}

bool IsClass(HWND hwnd, const char* name) {
  char buf[64] = {};
  GetClassName(hwnd, buf, sizeof buf);
  std::string a(buf), b(name);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool CanFocus(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)); }

bool IsRadio(HWND h) {
  // The button types are numbers within BS_TYPEMASK, not single flags, so the masked value has to
  // be compared as a whole.
  return IsClass(h, kButtonClass) &&
         ((StyleOf(h) & BS_TYPEMASK) == BS_AUTORADIOBUTTON || (StyleOf(h) & BS_TYPEMASK) == BS_RADIOBUTTON);
}

std::vector<HWND> ChildrenInOrder(HWND dialog) {
  // New children go to the bottom of the z-order, so GW_CHILD order is creation order.
  std::vector<HWND> out;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) out.push_back(c);
  return out;
}

// The radio buttons of the group that holds `radio`.
std::vector<HWND> GroupOf(HWND dialog, HWND radio) {
  auto all = ChildrenInOrder(dialog);
  auto at = std::find(all.begin(), all.end(), radio);
  if (at == all.end()) return {};
  auto start = at;
  while (start != all.begin() && !(StyleOf(*start) & WS_GROUP)) --start;
  std::vector<HWND> group;
  for (auto it = start; it != all.end(); ++it) {
    if (it != start && (StyleOf(*it) & WS_GROUP)) break;
    if (IsRadio(*it)) group.push_back(*it);
  }
  return group;
}

// An id set by DM_SETDEFID wins over a button with the default style; IDOK is the answer even if
// no such button exists.
int DefaultButtonId(HWND dialog) {
  LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
  if (HIWORD(def) == DC_HASDEFID) return LOWORD(def);
  for (HWND c : ChildrenInOrder(dialog))
    if (IsClass(c, kButtonClass) && (StyleOf(c) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return GetDlgCtrlID(c);
  return IDOK;
}

// Runs the dialog's handler before returning, so the dialog may be gone afterwards; `from` is null
// when no control has the id.
void Command(HWND dialog, int id, HWND from) {
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(from));
}

}  // namespace

void RegisterDialogClass() { RegisterControl<DialogWindow>(kDialogClass, CS_DBLCLKS | CS_SAVEBITS); }

HWND DialogOf(HWND hwnd) {
  for (HWND h = hwnd; h; h = GetParent(h)) {
    if (IsClass(h, kDialogClass)) return h;
    // Only child windows are climbed through; beyond a popup, GetParent would lead to its owner
    // and to a dialog that does not contain hwnd.
    if (!(StyleOf(h) & WS_CHILD)) break;
  }
  return nullptr;
}

HWND NextTabStop(HWND dialog, HWND from, bool previous) {
  auto all = ChildrenInOrder(dialog);
  std::vector<HWND> stops;
  for (HWND c : all)
    if ((StyleOf(c) & WS_TABSTOP) && CanFocus(c)) stops.push_back(c);
  if (stops.empty()) return nullptr;
  // From a control that is no tab stop (a radio button off the group's stop), go by creation order.
  auto at = std::find(stops.begin(), stops.end(), from);
  if (at == stops.end()) {
    // A null origin means the focus comes from the dialog itself: start at one end of the order.
    if (!from) return previous ? stops.back() : stops.front();
    auto pos = std::find(all.begin(), all.end(), from);
    for (auto it = pos; it != all.end(); ++it)
      if (std::find(stops.begin(), stops.end(), *it) != stops.end() && *it != from) return *it;
    return stops.front();
  }
  std::size_t i = static_cast<std::size_t>(at - stops.begin());
  // Adding the size first keeps the unsigned index from going below zero: i = 0 of 3 gives 2. A
  // lone stop leads back to itself.
  if (previous) return stops[(i + stops.size() - 1) % stops.size()];
  return stops[(i + 1) % stops.size()];
}

void FocusControl(HWND control) {
  if (!control) return;
  SetFocus(control);
  // 0 to -1 selects the whole text, so typing replaces it.
  if (IsClass(control, kEditClass)) SendMessage(control, EM_SETSEL, 0, -1);
  // The checked radio button of a group stands for the group.
}

// True means the key was consumed, even if nothing changed, such as Enter on a disabled button.
// The commands are sent directly, so callers must expect the dialog or `from` to be destroyed on
// return.
bool HandleDialogKey(HWND dialog, HWND from, UINT vk) {
  if (!dialog || !IsWindow(dialog)) return false;
  switch (vk) {
    case VK_TAB: {
      bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
      HWND origin = (from == dialog) ? nullptr : from;
      // Inside a radio group, Tab leaves from the group's checked button.
      HWND next = NextTabStop(dialog, origin, back);
      if (next && IsRadio(next)) {
        // A radio button stands for its group, so the focus lands on the checked one; with none
        // checked, the stop itself is used. The group is collected once, before the loop changes
        // next.
        for (HWND r : GroupOf(dialog, next))
          if (SendMessage(r, BM_GETCHECK, 0, 0) == BST_CHECKED && CanFocus(r)) next = r;
      }
      FocusControl(next);
      return true;
    }
    case VK_RETURN: {
      HWND focus = GetFocus();
      int id = 0;
      // Covers the types 0 and 1, the push buttons. Check boxes, radio buttons and group boxes
      // have higher values and leave Enter to the default button.
      if (focus && IsChild(dialog, focus) && IsClass(focus, kButtonClass) &&
          (StyleOf(focus) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON)
        id = GetDlgCtrlID(focus);
      else
        id = DefaultButtonId(dialog);
      HWND button = GetDlgItem(dialog, id);
      // A disabled button blocks its command but still uses up the key. If there is no control
      // with the id, the command goes out with a null handle.
      if (button && !IsWindowEnabled(button)) return true;
      Command(dialog, id, button);
      return true;
    }
    case VK_ESCAPE:
      Command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      // Outside radio buttons the arrows are no dialog keys.
      if (!IsRadio(from)) return false;
      auto group = GroupOf(dialog, from);
      auto at = std::find(group.begin(), group.end(), from);
      if (group.size() < 2 || at == group.end()) return true;
      bool back = vk == VK_LEFT || vk == VK_UP;
      std::size_t i = static_cast<std::size_t>(at - group.begin());
      // Tries the others in turn, wrapping and passing over those that cannot take the focus. In a
      // group of 3, going back from index 0 tries 2, then 1.
      for (std::size_t step = 1; step < group.size(); ++step) {
        std::size_t j = back ? (i + group.size() - step) % group.size() : (i + step) % group.size();
        if (!CanFocus(group[j])) continue;
        SetFocus(group[j]);
        // Only the automatic type is clicked, which checks it and notifies; a plain radio button
        // just gets the focus.
        if ((StyleOf(group[j]) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) SendMessage(group[j], BM_CLICK, 0, 0);
        break;
      }
      return true;
    }
    default:
      return false;
  }
}

// ---- templates ----

void RegisterDialogTemplate(const DialogTemplate& t) { Templates()[t.id] = t; }

// The pointer stays valid while other templates are added, since map entries do not move;
// registering the same id again changes the template it points to.
const DialogTemplate* FindDialogTemplate(int id) {
  auto it = Templates().find(id);
  return it == Templates().end() ? nullptr : &it->second;
}

namespace {

// Points to pixels at 96 per inch, where adding 36 rounds to the nearest: 11 points give (1056 +
// 36) / 72 = 15.
int PixelHeightOf(int pointSize) { return (pointSize * 96 + 36) / 72; }

// Null means no font of the template's own, and controls then fall back to DefaultGuiFont. Fonts
// are cached by face and size, so callers must not delete them.
HFONT TemplateFont(const DialogTemplate& t) {
  if (!(t.style & DS_SETFONT) || t.face.empty() || t.face == "System") return nullptr;
  static std::map<std::pair<std::string, int>, HFONT> fonts;  // shared by every dialog, never freed
  auto key = std::make_pair(t.face, t.pointSize);
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  // A negative height asks for the character height without the internal leading, as point sizes
  // are meant.
  HFONT f = CreateFont(-PixelHeightOf(t.pointSize), 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0,
                       t.face.c_str());
  fonts[key] = f;
  return f;
}

// Rounds the edges, not the width and height, so that items touching in dialog units also touch in
// pixels. With 6 pixels per 4 units, x = 1 and cx = 1 give edges (6 + 2) / 4 = 2 and (12 + 2) / 4
// = 3.
RECT ToPixels(SIZE base, short x, short y, short cx, short cy) {
  auto mx = [&](int v) { return (v * base.cx + 2) / 4; };
  auto my = [&](int v) { return (v * base.cy + 4) / 8; };
  return RECT{mx(x), my(y), mx(x + cx), my(y + cy)};
}

// The window size for a client size, by the same frame rules as the window manager's.
SIZE WindowSizeFor(DWORD style, DWORD exStyle, int cx, int cy) {
  int border = 0;
  // One frame kind counts, the widest style first; WS_CAPTION is made of two bits, so it is tested
  // as a whole below.
  if (style & WS_THICKFRAME)
    border = GetSystemMetrics(SM_CXFRAME);
  else if (style & WS_DLGFRAME)
    border = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER)
    border = GetSystemMetrics(SM_CXBORDER);
  if (exStyle & WS_EX_CLIENTEDGE) border += 2;
  int caption = ((style & WS_CAPTION) == WS_CAPTION) ? GetSystemMetrics(SM_CYCAPTION) : 0;
  // With a border of 3 and a caption of 20, a 300 x 200 client needs 306 x 226.
  return SIZE{cx + 2 * border, cy + 2 * border + caption};
}

}  // namespace

SIZE DialogBaseUnits(const std::string& face, int pointSize) {
  if (face.empty() || face == "System") return SIZE{8, 16};
  DialogTemplate t;
  t.style = DS_SETFONT;
  t.face = face;
  t.pointSize = pointSize;
  // Taken from the same cache as the items' font, so the units match the text that will be drawn.
  HFONT f = TemplateFont(t);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, f);
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE s{0, 0};
  GetTextExtentPoint32(dc, kLetters, 52, &s);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // The average width of the 52 letters, rounded in two steps: 338 pixels give 338 / 26 = 13, then
  // (13 + 1) / 2 = 7.
  return SIZE{(s.cx / 26 + 1) / 2, tm.tmHeight};
}

// Converts rc in place, going through 16-bit coordinates as templates do; fails for a window that
// is not a live dialog of this class.
BOOL MapDialogRect(HWND dialog, LPRECT rc) {
  auto* d = ControlFrom<DialogWindow>(dialog);
  if (!d || !rc) return FALSE;
  RECT r = ToPixels(d->baseUnits, static_cast<short>(rc->left), static_cast<short>(rc->top),
                    static_cast<short>(rc->right - rc->left), static_cast<short>(rc->bottom - rc->top));
  *rc = r;
  return TRUE;
}

HFONT DialogFont(HWND dialog) {
  if (!DialogOf(dialog)) return nullptr;
  // WM_GETFONT reports only a font that was set, so a dialog without a template font gives null,
  // not the default font.
  return reinterpret_cast<HFONT>(SendMessage(dialog, WM_GETFONT, 0, 0));
}

// Measures first, then creates the hidden window and its items, initialises them and shows the
// result last. The order of items becomes the child order and thus the order of Tab and of the
// radio groups.
HWND CreateDialogFromTemplate(const DialogTemplate& t, HWND owner, LPARAM initParam,
                              const std::function<void()>& beforeCreate) {
  // The window classes must exist before the first CreateWindowEx.
  RegisterControlClasses();
  SIZE base = DialogBaseUnits((t.style & DS_SETFONT) ? t.face : std::string(), t.pointSize);
  HFONT font = TemplateFont(t);
  RECT client = ToPixels(base, t.x, t.y, t.cx, t.cy);
  // Kept hidden until the items exist and WM_INITDIALOG has run, so no half-built dialog appears.
  DWORD style = t.style & ~WS_VISIBLE;
  SIZE size = WindowSizeFor(style, t.exStyle, client.right - client.left, client.bottom - client.top);
  int x = client.left, y = client.top;
  // DS_CENTER overrides the template's position, using the outer size with frame and caption.
  if (style & DS_CENTER) {
    x = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;
  }
  if (beforeCreate) beforeCreate();
  HWND dlg = CreateWindowEx(t.exStyle, kDialogClass, t.caption.c_str(), style, x, y, size.cx, size.cy, owner,
                            nullptr, nullptr, nullptr);
  if (!dlg) return nullptr;
  if (auto* d = ControlFrom<DialogWindow>(dlg)) d->baseUnits = base;
  if (font) SendMessage(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (const DialogItem& item : t.items) {
    RECT r = ToPixels(base, item.x, item.y, item.cx, item.cy);
    DWORD s = item.style | WS_CHILD | (item.hidden ? 0 : WS_VISIBLE);
    HWND c = CreateWindowEx(item.exStyle, item.className, item.text.c_str(), s, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, dlg,
                            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(item.id)), nullptr, nullptr);
    // An item that cannot be created is left out, and the rest of the dialog is still built.
    if (!c) continue;
    if (font) SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    for (const std::string& entry : item.initialData)
      SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    // Creating and filling an item can run handlers that destroy the dialog; the caller then gets
    // null rather than a dead handle.
    if (!IsWindow(dlg)) return nullptr;
  }
  if (!IsWindow(dlg)) return nullptr;
  HWND first = NextTabStop(dlg, nullptr, false);
  LRESULT focus = SendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
  if (!IsWindow(dlg)) return nullptr;
  // WM_INITDIALOG may have destroyed the control, so the handle is checked again; a zero result
  // means the handler has placed the focus itself.
  if (focus && first && IsWindow(first)) FocusControl(first);
  if (t.style & WS_VISIBLE) ShowWindow(dlg, SW_SHOWNORMAL);
  return dlg;
}

BOOL EndDialog(HWND dialog, int result) {
  if (!IsWindow(dialog)) return FALSE;
  // A modal dialog hands result to its loop; without a loop nobody waits for it, and it is
  // dropped.
  if (ui::IsInModalLoop(dialog)) {
    ui::EndModalLoop(dialog, result);
  } else {
    ShowWindow(dialog, SW_HIDE);
  }
  return TRUE;
}

}  // namespace controls
