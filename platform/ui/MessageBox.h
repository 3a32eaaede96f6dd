// MessageBox: a modal box drawn by the platform with a caption, the text wrapped to lines, an icon
// (information, question, warning, error) and one of the button sets OK, OK/Cancel, Yes/No,
// Yes/No/Cancel (others fall back to OK). It disables its owner's top-level window and pumps the one
// queue while it is up, so posted messages and timers keep running. Enter takes the default button,
// Esc (and the close request) Cancel where there is one, or OK for a box with only OK.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/WinUser.h"

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

namespace ui {

struct MessageBoxButton {
  int id = 0;         // IDOK, IDCANCEL, IDYES, IDNO
  RECT screenRect{};  // where it is on the screen
};
struct MessageBoxInfo {
  std::string text;     // CP936
  std::string caption;  // CP936
  UINT type = 0;
  std::vector<MessageBoxButton> buttons;
};
// What a message box window shows; false when hwnd is not a message box.
bool GetMessageBoxInfo(HWND hwnd, MessageBoxInfo* out);
// The window class of message boxes.
constexpr const char* kMessageBoxClass = "TaveloMessageBox";

}  // namespace ui
