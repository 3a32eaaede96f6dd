// The lobby's outside bytes: a head-picture library file, and a received table chat line.
#include <cstdint>
#include <vector>

#include "platform/sys/ResourceFile.h"
#include "social/InDeskChat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::vector<ResourceFileEntry> entries;
  if (ReadResourceFile(data, size, &entries)) {
    // What was read writes back to the same bytes.
    if (WriteResourceFile(entries) != std::vector<std::uint8_t>(data, data + size)) __builtin_trap();
  }
  CPexChatMessage_InDesk line;
  if (line.Parse(data, static_cast<DWORD>(size))) {
    if (line.m_nTextLength < 0 || static_cast<size_t>(line.m_nTextLength) + 49 > size) __builtin_trap();
    ChatInfo info = line.m_Header.ToChatInfo();
    if (info.m_szFontFace[sizeof(info.m_szFontFace) - 1] != '\0') __builtin_trap();
  }
  return 0;
}
