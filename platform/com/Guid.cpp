/*
 * Converts GUIDs to and from their braced text form, checking length, braces, dashes and digits
 * when parsing.
 */
#include "platform/com/Guid.h"

#include <cstdio>

std::string GuidToString(REFGUID g) {
  // The text takes 38 characters plus the terminator.
  char buf[40];
  std::snprintf(buf, sizeof(buf), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2,
                g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6],
                g.Data4[7]);
  return buf;
}

namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

bool GuidFromString(const char* text, GUID* guid) {
  if (!text || std::strlen(text) != 38 || text[0] != '{' || text[37] != '}') return false;
  // Positions of the 32 hex digits in the braced form.
  std::uint8_t bytes[16];
  int b = 0;
  for (int i = 1; i < 37;) {
    // The pairs before each dash end exactly here: from 1, four pairs lead to 9.
    if (i == 9 || i == 14 || i == 19 || i == 24) {
      if (text[i] != '-') return false;
      ++i;
      continue;
    }
    const int hi = Hex(text[i]), lo = Hex(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // Two digits make one byte: "C0" gives 12 * 16 + 0 = 192.
    bytes[b++] = static_cast<std::uint8_t>(hi * 16 + lo);
    i += 2;
  }
  if (b != 16) return false;
  GUID g;
  // The text has the highest byte first, so shifts build these fields whatever the host's byte
  // order.
  g.Data1 = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
            (std::uint32_t{bytes[2]} << 8) | bytes[3];
  g.Data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
  g.Data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
  std::memcpy(g.Data4, bytes + 8, 8);
  // Written only after a full parse; a null guid just checks the text.
  if (guid) *guid = g;
  return true;
}

GUID MakeGuid(const char* text) {
  GUID g;
  // The result can be ignored, because a failed parse leaves g at its zero defaults.
  GuidFromString(text, &g);
  return g;
}
