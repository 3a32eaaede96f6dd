/*
 * Converts a table chat line between its wire form and the fields the chat pane works with. Parse
 * fills the header in host order and takes the text behind it; ToChatInfo then yields the look for
 * display. For sending, CopyFormat sets the look, the caller fills in sender and text, and Write
 * lays out the body.
 */
#include "social/InDeskChat.h"

#include <cstring>
#include <vector>

#include "platform/base/FixedString.h"

InDeskChatHeader::InDeskChatHeader() { CopyToFixed(m_szFontFace, "宋体"); }

void InDeskChatHeader::CopyFormat(const ChatInfo& info) {
  // At most 20 bytes of the face, padded with NULs.
  std::memset(m_szFontFace, 0, sizeof(m_szFontFace));
  const void* nul = std::memchr(info.m_szFontFace, '\0', sizeof(info.m_szFontFace));
  const size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - info.m_szFontFace)
                       : sizeof(info.m_szFontFace);
  std::memcpy(m_szFontFace, info.m_szFontFace, n);
  m_nSenderId = info.m_nSenderId;
  m_nFontSize = info.m_nFontSize;
  m_crColor = info.m_crColor;
  std::memcpy(m_nStyle, info.m_nStyle, sizeof(m_nStyle));
}

ChatInfo InDeskChatHeader::ToChatInfo() const {
  ChatInfo info;
  info.m_nSenderId = m_nSenderId;
  info.m_nOwnerId = 0;
  CopyToFixed(info.m_szFontFace, FixedToString(m_szFontFace));
  info.m_crColor = m_crColor;
  info.m_nFontSize = m_nFontSize;
  std::memcpy(info.m_nStyle, m_nStyle, sizeof(m_nStyle));
  return info;
}

bool CPexChatMessage_InDesk::Parse(const BYTE* body, DWORD length) {
  if (!body || length < kMinBodyLength) return false;
  m_Header.ReadFrom(body, length);
  const char* text = reinterpret_cast<const char*>(body + InDeskChatHeader::Size());
  // A 52-byte body leaves 52 - 48 - 1 = 3 text bytes; the smallest, 49 bytes, leaves 0 and gives
  // an empty text.
  const size_t room = length - InDeskChatHeader::Size() - 1;  // the last byte counts as the NUL
  const void* nul = std::memchr(text, '\0', room);
  const size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : room;
  m_strText = CString(text, static_cast<int>(n));
  m_nTextLength = static_cast<int>(n);
  return true;
}

void CPexChatMessage_InDesk::Write(MessageBuffer& out, MessageHeader* header) {
  m_Header.m_nTextLength = static_cast<std::int16_t>(m_nTextLength);
  // Zero-filled, so the byte after the text is already the closing NUL.
  std::vector<BYTE> body(GetBodyLength(), 0);
  // The swap works in place, so it is done on a copy and m_Header stays in host order.
  InDeskChatHeader wire = m_Header;
  wire.Read();  // to network order
  std::memcpy(body.data(), &wire, InDeskChatHeader::Size());
  // m_nTextLength must not exceed the text's real length, as that many bytes are copied.
  std::memcpy(body.data() + InDeskChatHeader::Size(), m_strText.GetString(),
              static_cast<size_t>(m_nTextLength));
  if (!header) {
    out.Copy(body.data(), body.size());
    return;
  }
  MessageBuffer head;
  header->Write(head);
  out.Join(head.GetData(), MessageHeader::Size(), body.data(), body.size());
}
