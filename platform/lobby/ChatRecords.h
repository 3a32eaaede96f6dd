// The records the lobby's chat control takes and gives (host order, in-process only).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/FixedString.h"
#include "platform/base/WinTypes.h"

struct HWND__;
using HWND = HWND__*;

// One chat line's look: 44 bytes.
//
//   offset size field
//        0    4 sender user id
//        4    4 owner id: my user id for my own lines, 0 for received lines
//        8   20 font face, NUL-terminated
//       28    4 text colour (COLORREF)
//       32    2 font size (points)
//       34   10 five style words (0 = plain; the first two set: bold)
struct ChatInfo {
  std::uint32_t m_nSenderId = 0;
  std::uint32_t m_nOwnerId = 0;
  char m_szFontFace[20] = {};
  COLORREF m_crColor = 0;
  std::int16_t m_nFontSize = 9;
  std::int16_t m_nStyle[5] = {};

  ChatInfo() { CopyToFixed(m_szFontFace, "宋体"); }
};
static_assert(sizeof(ChatInfo) == 44);
static_assert(offsetof(ChatInfo, m_szFontFace) == 8 && offsetof(ChatInfo, m_crColor) == 28 &&
              offsetof(ChatInfo, m_nFontSize) == 32 && offsetof(ChatInfo, m_nStyle) == 34);

// A line whose click replays something: clicking it fires the control's event 7 with the stored
// pointer and the window to notify.
struct ChatActionLine {
  BYTE m_nKind = 1;
  HWND m_hNotify = nullptr;
  BYTE m_Reserved[8] = {};
  char m_szText[512] = {};
  std::int16_t m_nFirstLength = -1;  // length of the first part of the text, UTF-16 characters
  std::int16_t m_nTotalLength = -1;  // total length of the text, UTF-16 characters
  void* m_pAction = nullptr;         // handed back with the click
};
