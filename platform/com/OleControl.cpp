/*
 * Turns a UTF-16 program id into a CP936 registry key name and parses the GUID text stored there.
 */
#include "platform/com/OleControl.h"

#include <string>

#include "platform/base/WideChar.h"
#include "platform/sys/Registry.h"

const IID IID_IOleControlWindow = MakeGuid("{5E0B2C31-7A84-4C1B-9F0A-6B1D2E3F4A51}");

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  *clsid = GUID_NULL;
  std::u16string_view wide(progId);
  const std::string name = Utf16ToCp936(wide);
  // A backslash would make the name reach into a nested key.
  if (name.empty() || name.find('\\') != std::string::npos) return CO_E_CLASSSTRING;
  CString text;
  if (!RegGetString(HKEY_CLASSES_ROOT, (name + "\\CLSID").c_str(), "", &text)) return CO_E_CLASSSTRING;
  return GuidFromString(text, clsid) ? S_OK : CO_E_CLASSSTRING;
}
