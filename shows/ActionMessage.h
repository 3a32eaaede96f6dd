// The body of TYPE_ACTION (3040), 228 bytes, the same record in both directions: one magic action
// from a sender to a receiver (0 = everybody). In memory in host order; on the wire big-endian.
//
//   offset size field
//        0    2 serial, a pseudo-random number drawn by the sender
//        2    2 padding
//        4    4 type index of the item
//        8    4 item ID
//       12    2 reserved, 0
//       14    2 padding
//       16    4 sender user id
//       20    4 receiver user id; 0 = everybody
//       24    2 reserved, 0
//       26    2 length of the text in bytes, without the terminating zero
//       28  200 text, CP936, zero-terminated, zero-filled
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/WireBody.h"

struct ActionMessage : WireBody<ActionMessage, 228> {
  std::uint16_t m_nSerial = 0;
  BYTE m_Pad2[2] = {};
  std::uint32_t m_nTypeIndex = 0;
  std::uint32_t m_nItemId = 0;
  std::uint16_t m_nReserved12 = 0;
  BYTE m_Pad14[2] = {};
  std::uint32_t m_nSenderId = 0;
  std::uint32_t m_nReceiverId = 0;
  std::uint16_t m_nReserved24 = 0;
  std::uint16_t m_nTextLength = 0;
  char m_szText[200] = {};

  template <class V>
  void Fields(V&& v) {
    v(m_nSerial), v(m_nTypeIndex), v(m_nItemId), v(m_nReserved12), v(m_nSenderId), v(m_nReceiverId),
        v(m_nReserved24), v(m_nTextLength);
  }
};
static_assert(sizeof(ActionMessage) == 228);
static_assert(offsetof(ActionMessage, m_nSenderId) == 16 && offsetof(ActionMessage, m_nReceiverId) == 20 &&
              offsetof(ActionMessage, m_nTextLength) == 26 && offsetof(ActionMessage, m_szText) == 28);

// The text of an action as it may be shown or passed on: at most the field's 199 bytes (whatever the
// length field says), ending at a CP936 character boundary, without control bytes.
CString GetActionText(const ActionMessage& action);
// Puts a text into the field the same way and sets the length field to what was kept.
void SetActionText(ActionMessage& action, const char* text);
// True when the text holds the character "|" (a trail byte of a double-byte character is none).
bool HasBarCharacter(const char* text);
