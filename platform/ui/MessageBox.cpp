/*
 * MessageBox measures the text, lays out the buttons, creates the window, stores a Box under its
 * handle and runs a modal loop until a button is chosen. BoxProc looks the Box up for every
 * message, draws from it and turns clicks and keys into a result. Finish records that result and
 * ends the loop, after which MessageBox enables the owner again, drops the Box and destroys the
 * window.
 */
#include "platform/ui/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/gdi/Gdi.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace {

constexpr int kMargin = 14;
constexpr int kIcon = 32;
constexpr int kButtonW = 75;
constexpr int kButtonH = 23;
constexpr int kButtonGap = 8;
constexpr int kMaxTextWidth = 380;

// Everything BoxProc needs to draw and answer for one window. ids and rects run in parallel, so
// one index names a button in both; pressed is -1 while no button is held down.
struct Box {
  std::string text;
  std::string caption;
  UINT type = 0;
  std::vector<int> ids;
  std::vector<RECT> rects;  // client coordinates
  RECT textRect{};
  int defaultIndex = 0;
  int pressed = -1;
  int result = 0;
  bool done = false;
};

// Several boxes can be open at once, one nested in the loop of another. BoxProc keeps a reference
// to its entry while it works, and a std::map leaves that reference valid when other entries are
// added or erased.
std::map<HWND, Box>& Boxes() {
  static std::map<HWND, Box> boxes;
  return boxes;
}

const char* Label(int id) {
  switch (id) {
    case IDOK:
      return "确定";
    case IDCANCEL:
      return "取消";
    case IDYES:
      return "是(Y)";
    case IDNO:
      return "否(N)";
    default:
      return "";
  }
}

std::vector<int> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    default:
      return {IDOK};
  }
}

// The result of Esc or a close request; 0 when the box cannot be dismissed that way.
int CancelResult(const Box& b) {
  // OK/Cancel and Yes/No/Cancel give IDCANCEL and a lone OK gives IDOK. Yes/No gives 0, which
  // Finish ignores, so that box stays open.
  for (int id : b.ids)
    if (id == IDCANCEL) return IDCANCEL;
  if (b.ids.size() == 1) return b.ids[0];
  return 0;
}

// Created once and shared by measuring and painting, so the text wraps the same way in both.
// Callers must not delete it.
HFONT BoxFont() {
  static HFONT font = CreateFont(12, 6, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体");
  return font;
}

void FillTriangle(HDC dc, int cx, int top, int size, HBRUSH brush) {
  for (int y = 0; y < size; ++y) {
    // The rows widen from the tip down. For size 30, row 0 has half = 1 and is 2 pixels wide; row
    // 29 has half = 435 / 30 + 1 = 15 and is 30 wide.
    int half = (y * size / 2) / size + 1;
    RECT r{cx - half, top + y, cx + half, top + y + 1};
    FillRect(dc, &r, brush);
  }
}

// Changes the text colour and background mode of the DC without restoring them, so the caller sets
// its own afterwards. Icon values other than error, question and warning are drawn as the blue
// "i".
void DrawIcon(HDC dc, UINT type, int x, int y) {
  UINT icon = type & MB_ICONMASK;
  if (!icon) return;
  HPEN nullPen = static_cast<HPEN>(GetStockObject(NULL_PEN));
  HGDIOBJ oldPen = SelectObject(dc, nullPen);
  COLORREF fill = RGB(32, 96, 200);
  const char* glyph = "i";
  if (icon == MB_ICONERROR) {
    fill = RGB(200, 32, 32);
    glyph = "";
  } else if (icon == MB_ICONQUESTION) {
    glyph = "?";
  } else if (icon == MB_ICONWARNING) {
    fill = RGB(240, 200, 0);
    glyph = "!";
  }
  HBRUSH b = CreateSolidBrush(fill);
  if (icon == MB_ICONWARNING) {
    FillTriangle(dc, x + kIcon / 2, y + 1, kIcon - 2, b);
  } else {
    HGDIOBJ oldBrush = SelectObject(dc, b);
    Ellipse(dc, x, y, x + kIcon, y + kIcon);
    SelectObject(dc, oldBrush);
  }
  // The brush is no longer selected here; GDI objects must be out of the DC before they are
  // deleted.
  DeleteObject(b);
  SelectObject(dc, oldPen);
  // The error cross is two thick lines rather than a glyph, so the font part is skipped.
  if (icon == MB_ICONERROR) {
    HPEN white = CreatePen(PS_SOLID, 4, RGB(255, 255, 255));
    HGDIOBJ op = SelectObject(dc, white);
    MoveToEx(dc, x + 10, y + 10, nullptr);
    LineTo(dc, x + 22, y + 22);
    MoveToEx(dc, x + 22, y + 10, nullptr);
    LineTo(dc, x + 10, y + 22);
    SelectObject(dc, op);
    DeleteObject(white);
    return;
  }
  HFONT f = CreateFont(24, 12, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ of = SelectObject(dc, f);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, icon == MB_ICONWARNING ? RGB(0, 0, 0) : RGB(255, 255, 255));
  RECT r{x, y + (icon == MB_ICONWARNING ? 4 : 0), x + kIcon, y + kIcon};
  DrawText(dc, glyph, 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, of);
  DeleteObject(f);
}

// Draws with the font already selected in the DC. Swapping light and dark edges makes the pressed
// button look sunken, and the label moves by one pixel to match. Only dark is created here and
// deleted; the other brushes belong to the system.
void DrawButton(HDC dc, const RECT& r, const char* label, bool isDefault, bool pressed) {
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  HBRUSH dark = CreateSolidBrush(RGB(64, 64, 64));
  HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW);
  HBRUSH light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
  RECT top{r.left, r.top, r.right, r.top + 1}, left{r.left, r.top, r.left + 1, r.bottom};
  RECT bottom{r.left, r.bottom - 1, r.right, r.bottom}, right{r.right - 1, r.top, r.right, r.bottom};
  FillRect(dc, &top, pressed ? dark : light);
  FillRect(dc, &left, pressed ? dark : light);
  FillRect(dc, &bottom, pressed ? light : dark);
  FillRect(dc, &right, pressed ? light : dark);
  if (!pressed) {
    RECT b2{r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1},
        r2{r.right - 2, r.top + 1, r.right - 1, r.bottom - 1};
    FillRect(dc, &b2, shadow);
    FillRect(dc, &r2, shadow);
  }
  if (isDefault) {
    // The default frame lies one pixel outside the button rectangle.
    RECT f{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
    FrameRect(dc, &f, dark);
  }
  DeleteObject(dark);
  RECT t = r;
  if (pressed) OffsetRect(&t, 1, 1);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawText(dc, label, -1, &t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Only the first real result counts. A result of 0 means the request does not apply to this box,
// and later calls find done set.
void Finish(HWND hwnd, int result) {
  auto it = Boxes().find(hwnd);
  if (it == Boxes().end() || it->second.done || result == 0) return;
  it->second.done = true;
  it->second.result = result;
  ui::EndModalLoop(hwnd, result);
}

int ButtonAt(const Box& b, POINT p) {
  for (std::size_t i = 0; i < b.rects.size(); ++i) {
    const RECT& r = b.rects[i];
    if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom) return static_cast<int>(i);
  }
  return -1;
}

LRESULT CALLBACK BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  auto it = Boxes().find(hwnd);
  // Messages sent during creation arrive before the Box is stored, and those sent during
  // destruction after it is erased; both take the default handling.
  if (it == Boxes().end()) return DefWindowProc(hwnd, msg, wParam, lParam);
  Box& b = it->second;
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      RECT rc;
      GetClientRect(hwnd, &rc);
      FillRect(dc, &rc, GetSysColorBrush(COLOR_BTNFACE));
      HGDIOBJ of = SelectObject(dc, BoxFont());
      DrawIcon(dc, b.type, kMargin, kMargin);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      RECT tr = b.textRect;
      DrawText(dc, b.text.c_str(), static_cast<int>(b.text.size()), &tr,
               DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
      for (std::size_t i = 0; i < b.ids.size(); ++i)
        DrawButton(dc, b.rects[i], Label(b.ids[i]), static_cast<int>(i) == b.defaultIndex,
                   static_cast<int>(i) == b.pressed);
      SelectObject(dc, of);
      EndPaint(hwnd, &ps);
      return 0;
    }
    // WM_PAINT fills the whole client area itself, so erasing first would only add flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN: {
      int i = ButtonAt(b, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      if (i >= 0) {
        b.pressed = i;
        // Capture makes the button release arrive here even when the cursor has left the box, so
        // pressed does not stay set.
        SetCapture(hwnd);
        InvalidateRect(hwnd, &b.rects[static_cast<std::size_t>(i)], FALSE);
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      int pressed = b.pressed;
      b.pressed = -1;
      if (GetCapture() == hwnd) ReleaseCapture();
      if (pressed < 0) return 0;
      InvalidateRect(hwnd, &b.rects[static_cast<std::size_t>(pressed)], FALSE);
      // The press counts only if it is released over the same button; moving off before letting go
      // cancels it.
      if (ButtonAt(b, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == pressed)
        Finish(hwnd, b.ids[static_cast<std::size_t>(pressed)]);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN || wParam == VK_SPACE) {
        Finish(hwnd, b.ids[static_cast<std::size_t>(b.defaultIndex)]);
      } else if (wParam == VK_ESCAPE) {
        Finish(hwnd, CancelResult(b));
      } else if (wParam == 'Y' || wParam == 'N') {
        int want = wParam == 'Y' ? IDYES : IDNO;
        // The letter keys work only where the box has that button, so Y does nothing in an
        // OK/Cancel box.
        if (std::find(b.ids.begin(), b.ids.end(), want) != b.ids.end()) Finish(hwnd, want);
      }
      return 0;
    case WM_CLOSE:
      Finish(hwnd, CancelResult(b));
      return 0;
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

void RegisterBoxClass() {
  WNDCLASS wc;
  // The class is registered by the first box and found here by later ones.
  if (GetClassInfo(nullptr, ui::kMessageBoxClass, &wc)) return;
  wc = WNDCLASS{};
  wc.lpfnWndProc = BoxProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = ui::kMessageBoxClass;
  RegisterClass(&wc);
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  RegisterBoxClass();
  Box box;
  box.text = text ? text : "";
  box.caption = caption ? caption : "错误";
  box.type = type;
  box.ids = ButtonsOf(type);
  // The default button is a zero-based index in the second hex digit group: MB_DEFBUTTON2 is 0x100
  // and gives 1. An index beyond the button set, such as 2 with only two buttons, falls back to
  // the first.
  int def = static_cast<int>((type & MB_DEFMASK) >> 8);
  box.defaultIndex = def < static_cast<int>(box.ids.size()) ? def : 0;

  // Measure the text.
  HDC dc = GetDC(nullptr);
  HGDIOBJ of = SelectObject(dc, BoxFont());
  // DT_CALCRECT draws nothing; it wraps at this width and writes the size needed back into tr.
  RECT tr{0, 0, kMaxTextWidth, 0};
  DrawText(dc, box.text.c_str(), static_cast<int>(box.text.size()), &tr,
           DT_LEFT | DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
  SelectObject(dc, of);
  ReleaseDC(nullptr, dc);
  int tw = std::max(static_cast<int>(tr.right - tr.left), 1),
      th = std::max(static_cast<int>(tr.bottom - tr.top), 12);
  bool icon = (type & MB_ICONMASK) != 0;
  int textLeft = kMargin + (icon ? kIcon + kMargin : 0);
  int bodyH = std::max(icon ? kIcon : 0, th);
  int n = static_cast<int>(box.ids.size());
  int buttonsW = n * kButtonW + (n - 1) * kButtonGap;
  // For OK/Cancel without an icon and text of 100 by 12, buttonsW is 2 * 75 + 8 = 158, so the
  // width is max(128, 186) = 186 and the height 14 + 12 + 14 + 23 + 14 = 77. The buttons then
  // start at x = 14 and x = 97, with y = 40.
  int clientW = std::max(textLeft + tw + kMargin, buttonsW + 2 * kMargin);
  clientW = std::max(clientW, 120);
  int clientH = kMargin + bodyH + kMargin + kButtonH + kMargin;
  int textTop = kMargin + (bodyH - th) / 2;
  box.textRect = RECT{textLeft, textTop, textLeft + tw, textTop + th};
  int bx = (clientW - buttonsW) / 2, by = clientH - kMargin - kButtonH;
  for (int i = 0; i < n; ++i) {
    box.rects.push_back(RECT{bx, by, bx + kButtonW, by + kButtonH});
    bx += kButtonW + kButtonGap;
  }

  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  int frame = GetSystemMetrics(SM_CXDLGFRAME);
  int winW = clientW + 2 * frame, winH = clientH + 2 * frame + GetSystemMetrics(SM_CYCAPTION);
  HWND ownerTop = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  RECT around{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // A hidden or minimized owner has no useful place on the screen, so the box is centred on the
  // screen instead.
  if (ownerTop && IsWindowVisible(ownerTop) && !IsIconic(ownerTop)) GetWindowRect(ownerTop, &around);
  int x = around.left + ((around.right - around.left) - winW) / 2;
  int y = around.top + ((around.bottom - around.top) - winH) / 2;
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires; a box
  // wider than the screen starts at 0.
  x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - winW));
  y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - winH));

  DWORD ex = WS_EX_DLGMODALFRAME | ((type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0);
  HWND hwnd = CreateWindowEx(ex, ui::kMessageBoxClass, box.caption.c_str(), style, x, y, winW, winH, ownerTop,
                             nullptr, nullptr, nullptr);
  if (!hwnd) return 0;
  Boxes()[hwnd] = box;
  InvalidateRect(hwnd, nullptr, TRUE);
  // Only an owner that was enabled here is enabled again later. One already disabled by an outer
  // modal window has to stay so.
  bool ownerWasEnabled = ownerTop && IsWindowEnabled(ownerTop);
  if (ownerWasEnabled) EnableWindow(ownerTop, FALSE);
  ShowWindow(hwnd, SW_SHOWNORMAL);
  SetFocus(hwnd);
  int result = ui::RunModalLoop(hwnd);
  // Enabled before the box is destroyed, so that the owner can take activation back.
  if (ownerWasEnabled && IsWindow(ownerTop)) EnableWindow(ownerTop, TRUE);
  auto it = Boxes().find(hwnd);
  if (it != Boxes().end()) {
    // The loop returns -1 when the window dies or WM_QUIT arrives. The answer is then the recorded
    // result if there is one, else the cancel result, else the last button, which is IDNO for
    // Yes/No.
    if (result <= 0) result = it->second.done ? it->second.result : CancelResult(it->second);
    if (result <= 0) result = it->second.ids.back();
    Boxes().erase(it);
  }
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  // Back to the owner, or, while it stays disabled under another modal window, to that window.
  auto modals = ui::GetModalWindows();
  if (ownerTop && IsWindow(ownerTop) && IsWindowVisible(ownerTop) && IsWindowEnabled(ownerTop))
    SetActiveWindow(ownerTop);
  else if (!modals.empty() && IsWindow(modals.back()))
    SetActiveWindow(modals.back());
  return result;
}

namespace ui {

// A null out only asks whether hwnd is a message box. The IsWindow test covers the time between a
// window's death and the removal of its entry.
bool GetMessageBoxInfo(HWND hwnd, MessageBoxInfo* out) {
  auto it = Boxes().find(hwnd);
  if (it == Boxes().end() || !IsWindow(hwnd)) return false;
  if (!out) return true;
  const Box& b = it->second;
  out->text = b.text;
  out->caption = b.caption;
  out->type = b.type;
  out->buttons.clear();
  for (std::size_t i = 0; i < b.ids.size(); ++i) {
    POINT tl{b.rects[i].left, b.rects[i].top};
    ClientToScreen(hwnd, &tl);
    out->buttons.push_back(
        MessageBoxButton{b.ids[i], RECT{tl.x, tl.y, tl.x + (b.rects[i].right - b.rects[i].left),
                                        tl.y + (b.rects[i].bottom - b.rects[i].top)}});
  }
  return true;
}

}  // namespace ui
