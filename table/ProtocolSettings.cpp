/*
 * Moves the protocol values between the settings file and the values in force. Loading changes a
 * copy and puts it in force only after every key present has been accepted. A successful load also
 * sets a flag, and SaveProtocolSection writes nothing without it, so built-in values do not get
 * into the file by a mere save.
 */
#include "table/ProtocolSettings.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "table/IniFile.h"
#include "table/Settings.h"
#include "wire/ProtocolValues.h"

namespace {
bool g_bProtocolFromFile = false;
CString g_strProtocolError;
}  // namespace

const CString& ProtocolSettingsError() { return g_strProtocolError; }

bool LoadProtocolValues(CIniFile& ini) {
  g_strProtocolError.Empty();
  // The section is looked up separately because ReadString returns false for a missing key as
  // well.
  if (!ini.IsOpen() || !ini.FindLine(CString("[") + PROTOCOL_SECTION + "]")) return false;
  // Starting from the current values lets a key that is absent from the section keep its value.
  ProtocolValues values = GetProtocolValues();
  for (const char* key : {PROTOCOL_KEY_HEADERTEXT, PROTOCOL_KEY_TAILCONSTANT, PROTOCOL_KEY_CLIENTSTART,
                          PROTOCOL_KEY_COMMSTART}) {
    CString text;
    if (!ini.ReadString(PROTOCOL_SECTION, key, &text)) continue;
    if (!ApplyProtocolSetting(values, key, text)) {
      g_strProtocolError.Format("Tavelo.ini [%s] %s: 值无效，整节未用，连接用内置的值", PROTOCOL_SECTION,
                                key);
      std::fprintf(stderr, "tavelo: Tavelo.ini [%s] %s: malformed value; the section is not used\n",
                   PROTOCOL_SECTION, key);
      // True means the section was found, not that it was used; the values in force and the flag
      // are left untouched.
      return true;
    }
  }
  SetProtocolValues(values);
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

bool SaveProtocolSection(CIniFile& ini) {
  if (!g_bProtocolFromFile || !ini.IsOpen()) return false;
  const ProtocolValues& v = GetProtocolValues();
  // The header text is four bytes without a terminator; the fifth, zeroed byte ends the string.
  char text[5] = {};
  std::memcpy(text, v.m_szDigestHeaderText, 4);
  ini.WriteSection(PROTOCOL_SECTION);
  ini.WriteString(PROTOCOL_KEY_HEADERTEXT, text);
  for (auto [key, value] : {std::pair{PROTOCOL_KEY_TAILCONSTANT, v.m_nDigestTailConstant},
                            std::pair{PROTOCOL_KEY_CLIENTSTART, v.m_nSequenceClientStart},
                            std::pair{PROTOCOL_KEY_COMMSTART, v.m_nSequenceCommStart}}) {
    char number[16];
    std::snprintf(number, sizeof number, "%u", value);
    ini.WriteString(key, number);
  }
  return true;
}

void ResetProtocolSettingsForTesting() {
  SetProtocolValues(DefaultProtocolValues());
  g_bProtocolFromFile = false;
  g_strProtocolError.Empty();
}
