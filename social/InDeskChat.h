// The table chat line on the wire (TYPE_CHAT 3021): a 48-byte header in network order, the text
// (CP936) and one NUL; the body is text length + 49 bytes.
//
//   offset size field
//        0    4 sender user id
//        4    2 sender's seat
//        6    2 sender's watch index (-1 for a player)
//        8   20 font face, NUL-padded
//       28    4 colour (COLORREF)
//       32    2 font size
//       34   10 five style words
//       44    2 text length in bytes, without the NUL
//       46    2 reserved (0)
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/MessageBuffer.h"
#include "platform/base/WireBody.h"
#include "platform/lobby/ChatRecords.h"
#include "wire/MessageHeader.h"

struct InDeskChatHeader : WireBody<InDeskChatHeader, 48> {
  std::uint32_t m_nSenderId = 0;
  std::int16_t m_nSeat = 0;
  std::int16_t m_nWatchIndex = 0;
  char m_szFontFace[20] = {};
  COLORREF m_crColor = 0;
  std::int16_t m_nFontSize = 9;
  std::int16_t m_nStyle[5] = {};
  std::int16_t m_nTextLength = 0;
  std::int16_t m_nReserved = 0;

  InDeskChatHeader();
  template <class V>
  void Fields(V&& v) {
    v(m_nSenderId), v(m_nSeat), v(m_nWatchIndex), v(m_crColor), v(m_nFontSize), v(m_nStyle), v(m_nTextLength);
  }
  // Font face, sender id, font size, colour and style words of a line's look.
  void CopyFormat(const ChatInfo& info);
  // The look of a received line (owner id 0); the font face is always terminated.
  ChatInfo ToChatInfo() const;
};
static_assert(sizeof(InDeskChatHeader) == 48);
static_assert(offsetof(InDeskChatHeader, m_szFontFace) == 8 && offsetof(InDeskChatHeader, m_crColor) == 28 &&
              offsetof(InDeskChatHeader, m_nFontSize) == 32 && offsetof(InDeskChatHeader, m_nStyle) == 34 &&
              offsetof(InDeskChatHeader, m_nTextLength) == 44);

// One chat line: its header (host order), its text and the text's length.
class CPexChatMessage_InDesk {
 public:
  static constexpr DWORD kMinBodyLength = 49;  // a header and the NUL

  virtual ~CPexChatMessage_InDesk() = default;
  virtual DWORD GetBodyLength() const { return static_cast<DWORD>(m_nTextLength) + kMinBodyLength; }

  // A received body: false (nothing taken) when it is shorter than a header and its NUL. The text
  // runs from offset 48 to the first NUL, never past the body.
  bool Parse(const BYTE* body, DWORD length);
  // The body (after the header's 32 bytes when one is given, which is written too).
  void Write(MessageBuffer& out, MessageHeader* header = nullptr);

  InDeskChatHeader m_Header;
  CString m_strText;
  int m_nTextLength = 0;
};
