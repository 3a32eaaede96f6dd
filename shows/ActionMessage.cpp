/*
 * Reads and writes the text field of an action record and searches CP936 text for a bar. Both
 * directions go through CleanText, which steps by whole characters, so neither leaves half of a
 * double-byte one.
 */
#include "shows/ActionMessage.h"

#include <cstring>
#include <string>

namespace {

constexpr size_t kTextField = sizeof(ActionMessage{}.m_szText);

// At most `limit` bytes of text, whole characters only, control bytes dropped.
std::string CleanText(const char* text, size_t length, size_t limit) {
  std::string out;
  size_t i = 0;
  while (i < length && text[i]) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t n = IsDBCSLeadByte936(c) && i + 1 < length && text[i + 1] ? 2 : 1;
    if (n == 1 && IsDBCSLeadByte936(c)) break;  // a lead byte without its trail byte
    // With 198 of 199 bytes filled, a double-byte character ends the copy here.
    if (out.size() + n > limit) break;
    if (n == 2 || (c >= 0x20 && c != 0x7F)) out.append(text + i, n);
    i += n;
  }
  return out;
}

}  // namespace

CString GetActionText(const ActionMessage& action) {
  const size_t length = std::min<size_t>(action.m_nTextLength, kTextField - 1);
  return CString(CleanText(action.m_szText, length, kTextField - 1).c_str());
}

void SetActionText(ActionMessage& action, const char* text) {
  // Clearing first removes the rest of a longer old text and supplies the terminating zero, as at
  // most 199 bytes follow.
  std::memset(action.m_szText, 0, kTextField);
  const std::string kept = text ? CleanText(text, std::strlen(text), kTextField - 1) : std::string();
  std::memcpy(action.m_szText, kept.data(), kept.size());
  action.m_nTextLength = static_cast<std::uint16_t>(kept.size());
}

bool HasBarCharacter(const char* text) {
  if (!text) return false;
  for (size_t i = 0; text[i];) {
    if (text[i] == '|') return true;
    // A trail byte can have the value of "|", so it is stepped over together with its lead byte.
    i += IsDBCSLeadByte936(static_cast<unsigned char>(text[i])) && text[i + 1] ? 2 : 1;
  }
  return false;
}
