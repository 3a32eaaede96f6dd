// The four fixed values that make a frame genuine. They must equal the game server's, so they are
// configuration: read from the settings file's [protocol] section (table/ProtocolSettings.h), with
// built-in defaults.
// They are never written to the debug output.
#pragma once

#include "platform/base/WinTypes.h"

struct ProtocolValues {
  char m_szDigestHeaderText[4];  // DIGEST_HEADER_TEXT: 4 bytes of text, no terminator in the digest
  DWORD m_nDigestTailConstant;   // DIGEST_TAIL_CONSTANT
  DWORD m_nSequenceClientStart;  // SEQUENCE_CLIENT_START
  DWORD m_nSequenceCommStart;    // SEQUENCE_COMM_START
};

// The built-in values, used until a settings file says otherwise.
ProtocolValues DefaultProtocolValues();
// The values in force.
const ProtocolValues& GetProtocolValues();
void SetProtocolValues(const ProtocolValues& values);

// Section and keys of the settings file. Each key is optional; a missing or malformed one keeps the
// current value. The text is taken as its first 4 bytes (shorter texts are padded with zeros); the
// numbers are decimal or 0x-hexadecimal unsigned 32-bit values.
constexpr const char* PROTOCOL_SECTION = "protocol";
constexpr const char* PROTOCOL_KEY_HEADERTEXT = "digestheadertext";
constexpr const char* PROTOCOL_KEY_TAILCONSTANT = "digesttailconstant";
constexpr const char* PROTOCOL_KEY_CLIENTSTART = "sequenceclientstart";
constexpr const char* PROTOCOL_KEY_COMMSTART = "sequencecommstart";

// Applies one key's text to the values; false (and nothing changed) when the text is malformed.
bool ApplyProtocolSetting(ProtocolValues& values, const char* key, const char* text);

// The link counters at their start values, as whenever the link is (re)built.
void ResetLinkCounters();
