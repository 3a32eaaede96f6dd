/*
 * Holds the process-wide protocol values: built-in defaults, overridden by the settings file when
 * it has the section. Loading edits a copy and installs it whole. The tail constant is read at
 * each digest, but the start values reach the live counters through ResetLinkCounters, so a later
 * load does not touch a running link's numbering.
 */
#include "net/ProtocolValues.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/IniFile.h"
#include "app/Settings.h"
#include "model/GlobalState.h"
#include "platform/base/Debug.h"

namespace {

ProtocolValues g_protocolValues = DefaultProtocolValues();

bool ParseU32(const char* text, DWORD& out) {
  while (*text == ' ') ++text;
  // Refuses empty text and signs; strtoull alone would accept "-1" and wrap it to a huge number.
  if (*text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  // Decimal, or hexadecimal after 0x; a leading zero does not make the number octal.
  const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const char* digits = hex ? text + 2 : text;
  // Matters after the prefix: "0x" alone or "0x-1" is refused here.
  if (!std::isxdigit(static_cast<unsigned char>(*digits))) return false;
  const unsigned long long v = std::strtoull(digits, &end, hex ? 16 : 10);
  while (*end == ' ') ++end;
  // Trailing spaces pass, other trailing text does not. 4294967295 is the largest value accepted;
  // errno catches numbers too large even for 64 bits.
  if (errno || *end || v > 0xFFFFFFFFull) return false;
  out = static_cast<DWORD>(v);
  return true;
}

}  // namespace

ProtocolValues DefaultProtocolValues() {
  ProtocolValues v{};
  // Four bytes without a terminator, so the field cannot be used as a C string.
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
    // One to four characters fit; a shorter text is padded with zero bytes, so "AB" is stored as
    // A, B, 0, 0.
    if (len == 0 || len > 4) return false;
    std::memset(values.m_szDigestHeaderText, 0, 4);
    std::memcpy(values.m_szDigestHeaderText, text, len);
    return true;
  }
  DWORD* target = nullptr;
  if (std::strcmp(key, PROTOCOL_KEY_TAILCONSTANT) == 0) target = &values.m_nDigestTailConstant;
  if (std::strcmp(key, PROTOCOL_KEY_CLIENTSTART) == 0) target = &values.m_nSequenceClientStart;
  if (std::strcmp(key, PROTOCOL_KEY_COMMSTART) == 0) target = &values.m_nSequenceCommStart;
  DWORD parsed;
  // An unknown key fails like a malformed number, and values stays as it was.
  if (!target || !ParseU32(text, parsed)) return false;
  *target = parsed;
  return true;
}

void ResetLinkCounters() {
  g_nSequenceClient = g_protocolValues.m_nSequenceClientStart;
  g_nSequenceComm = g_protocolValues.m_nSequenceCommStart;
  g_nSequenceServer = 0;
  // Frames go out unnumbered until the server's sequence message sets this again.
  g_bSequenced = 0;
}

namespace {
bool g_bProtocolFromFile = false;
}

bool LoadProtocolValues(CIniFile& ini) {
  if (!ini.IsOpen() || !ini.FindLine(CString("[") + PROTOCOL_SECTION + "]")) return false;
  // Worked on as a copy: a missing or malformed key keeps its present value while the good ones
  // take effect together.
  ProtocolValues values = g_protocolValues;
  for (const char* key : {PROTOCOL_KEY_HEADERTEXT, PROTOCOL_KEY_TAILCONSTANT, PROTOCOL_KEY_CLIENTSTART,
                          PROTOCOL_KEY_COMMSTART}) {
    CString text;
    if (!ini.ReadString(PROTOCOL_SECTION, key, &text)) continue;
    if (!ApplyProtocolSetting(values, key, text))
      DebugPrintf("protocol setting %s ignored: malformed\n", key);
  }
  g_protocolValues = values;
  g_bProtocolFromFile = true;
  return true;
}

bool LoadProtocolValues() {
  CIniFile ini;
  ini.SetDirectory(SettingsFolder());
  ini.SetName("Tavelo");
  if (!ini.OpenRead()) return false;
  const bool found = LoadProtocolValues(ini);
  ini.Close();
  return found;
}

void SaveProtocolSection(CIniFile& ini) {
  // A file that did not supply the section does not gain one on saving.
  if (!g_bProtocolFromFile || !ini.IsOpen()) return;
  const ProtocolValues& v = g_protocolValues;
  // The fifth byte ends the text when all four characters are used.
  char text[5] = {};
  std::memcpy(text, v.m_szDigestHeaderText, 4);
  ini.WriteSection(PROTOCOL_SECTION);
  ini.WriteString(PROTOCOL_KEY_HEADERTEXT, text);
  for (auto [key, value] : {std::pair{PROTOCOL_KEY_TAILCONSTANT, v.m_nDigestTailConstant},
                            std::pair{PROTOCOL_KEY_CLIENTSTART, v.m_nSequenceClientStart},
                            std::pair{PROTOCOL_KEY_COMMSTART, v.m_nSequenceCommStart}}) {
    char number[16];
    // Numbers are written in decimal whatever their form was: 0x10 comes back as 16, which
    // ParseU32 reads as the same value.
    std::snprintf(number, sizeof number, "%u", value);
    ini.WriteString(key, number);
  }
}
