// The records that describe chat lines to the lobby's chat control (host order, in-process only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/base/FixedString.h"
#include "platform/base/WinTypes.h"

struct HWND__;
using HWND = HWND__*;
struct ActionMessage;

// One chat line's look: 44 bytes.
//
//   offset size field
//        0    4 sender user id
//        4    4 owner id: my user id for my own lines, 0 for received lines
//        8   20 font face, NUL-terminated
//       28    4 text colour (COLORREF)
//       32    2 font size
//       34   10 five style words (0 = plain)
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
static_assert(offsetof(ChatInfo, m_crColor) == 28 && offsetof(ChatInfo, m_nStyle) == 34);

// A received magic action's line: clicking it tells the window to notify, which replays the action.
struct ChatActionLine {
  BYTE m_nKind = 1;
  HWND m_hNotify = nullptr;
  BYTE m_Reserved[8] = {};
  char m_szText[512] = {};
  std::int16_t m_nFirstLength = -1;    // length of the first part of the text, UTF-16 characters
  std::int16_t m_nTotalLength = -1;    // total length of the text, UTF-16 characters
  ActionMessage* m_pAction = nullptr;  // the stored copy the line replays
};
