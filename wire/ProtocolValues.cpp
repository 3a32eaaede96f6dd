/*
 * Holds the protocol values in force and turns setting texts into them. ApplyProtocolSetting edits
 * a ProtocolValues the caller supplies, and SetProtocolValues puts such a set in force. The header
 * text then counts from the next digest, but the start values reach the running counters only
 * through ResetLinkCounters.
 */
#include "wire/ProtocolValues.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "model/GlobalState.h"

namespace {

ProtocolValues g_protocolValues = DefaultProtocolValues();

bool ParseU32(const char* text, DWORD& out) {
  while (*text == ' ') ++text;
  // Requiring a digit first keeps out signs, which strtoull would accept: "-1" would otherwise be
  // negated into a huge unsigned number.
  if (*text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  // Decimal, or hexadecimal after 0x; a leading zero does not make the number octal.
  const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* digits = hex ? text + 2 : text;
  if (!std::isxdigit(static_cast<unsigned char>(*digits))) return false;
  const unsigned long long v = std::strtoull(digits, &end, hex ? 16 : 10);
  while (*end == ' ') ++end;
  // Rejects trailing characters and values beyond 32 bits, such as 4294967296; out is still
  // untouched then.
  if (errno || *end || v > 0xFFFFFFFFull) return false;
  out = static_cast<DWORD>(v);
  return true;
}

}  // namespace

ProtocolValues DefaultProtocolValues() {
  ProtocolValues v{};
  // Four characters fill the array, leaving no terminator, so it must not be read as a C string.
  std::memcpy(v.m_szDigestHeaderText, "WQ06", 4);
  v.m_nDigestTailConstant = 0x5A17C3E1;
  v.m_nSequenceClientStart = 1;
  v.m_nSequenceCommStart = 0x13579BDF;
  return v;
}

const ProtocolValues& GetProtocolValues() { return g_protocolValues; }
void SetProtocolValues(const ProtocolValues& values) { g_protocolValues = values; }

bool ApplyProtocolSetting(ProtocolValues& values, const char* key, const char* text) {
  if (!key || !text) return false;
  if (std::strcmp(key, PROTOCOL_KEY_HEADERTEXT) == 0) {
    const size_t len = std::strlen(text);
    if (len == 0 || len > 4) return false;
    // Clearing first keeps bytes of a longer old text from surviving behind a shorter new one.
    std::memset(values.m_szDigestHeaderText, 0, 4);
    std::memcpy(values.m_szDigestHeaderText, text, len);
    return true;
  }
  DWORD* target = nullptr;
  if (std::strcmp(key, PROTOCOL_KEY_TAILCONSTANT) == 0) target = &values.m_nDigestTailConstant;
  if (std::strcmp(key, PROTOCOL_KEY_CLIENTSTART) == 0) target = &values.m_nSequenceClientStart;
  if (std::strcmp(key, PROTOCOL_KEY_COMMSTART) == 0) target = &values.m_nSequenceCommStart;
  DWORD parsed;
  if (!target || !ParseU32(text, parsed)) return false;
  *target = parsed;
  return true;
}

void ResetLinkCounters() {
  g_nSequenceClient = g_protocolValues.m_nSequenceClientStart;
  g_nSequenceComm = g_protocolValues.m_nSequenceCommStart;
  g_nSequenceServer = 0;
  g_bSequenced = 0;
}
