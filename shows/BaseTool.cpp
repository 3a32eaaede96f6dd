/*
 * Reads the platform folder from the registry and number lists from ini files, and creates folder
 * paths. The ini readers differ just in how many numbers they expect and how much text they
 * accept; ReadIniList fetches the text and ParseList splits it. Failures give zeros or an empty
 * text, so callers get defined values either way.
 */
#include "shows/BaseTool.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/base/HostPath.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/Profile.h"
#include "platform/sys/Registry.h"

CBaseTool* g_pBaseTool = nullptr;

namespace {

// The numbers of a comma list, read from the left: each comma ends one; the rest is the last.
void ParseList(const char* text, std::int32_t* values, int count) {
  const char* rest = text;
  for (int i = 0; i < count - 1; ++i) {
    const char* comma = std::strchr(rest, ',');
    if (!comma) {
      // A missing comma zeroes this place but leaves the text for the last one: "1,2,3" read as
      // four numbers gives 1, 2, 0, 3. With too many numbers the extra ones are lost: as a pair it
      // gives 1, 2.
      values[i] = 0;
      continue;
    }
    values[i] = std::atoi(std::string(rest, comma).c_str());
    rest = comma + 1;
  }
  values[count - 1] = std::atoi(rest);
}

void ReadIniList(const char* section, const char* key, std::int32_t* values, int count, DWORD bufferSize,
                 const char* iniPath) {
  std::vector<char> text(bufferSize, '\0');
  GetPrivateProfileString(section, key, "", text.data(), bufferSize, iniPath);
  ParseList(text.data(), values, count);
}

bool IsFolder(const CString& path) { return GetFileAttributes(path) == FILE_ATTRIBUTE_DIRECTORY; }

}  // namespace

bool CBaseTool::ReadAppPath(char* buffer, int size) {
  if (!buffer || size <= 0) return false;
  std::memset(buffer, 0, static_cast<size_t>(size));
  HKEY key = nullptr;
  if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto", 0, nullptr, REG_OPTION_NON_VOLATILE,
                     KEY_READ | KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  DWORD type = 0;
  DWORD bytes = static_cast<DWORD>(size);
  const LSTATUS status =
      RegQueryValueEx(key, "AppPath", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ) {
    // The query may already have written data of another type here, so the buffer is emptied again
    // to keep the promise of an empty text on failure.
    std::memset(buffer, 0, static_cast<size_t>(size));
    return false;
  }
  // Registry strings can be stored without their terminating zero; one that fills the buffer would
  // otherwise run past its end.
  buffer[size - 1] = '\0';
  return true;
}

std::int32_t CBaseTool::CheckMySelf() {
  if (m_nMyId == 0) AfxMessageBox("动作管理器没有调用setMySelf!");
  return m_nMyId;
}

bool CBaseTool::MakeDirPath(const CString& path) {
  if (IsFolder(path)) return false;
  // The leading parts: the text before each separator, then the whole path. The first is the root
  // (or drive) and is never made.
  std::vector<CString> parts;
  const char* text = path;
  const int length = path.GetLength();
  // For "C:\a\b\" the parts are "C:", "C:\a", "C:\a\b" and the whole path. The second byte of a
  // code page 936 character can equal a backslash, so it is skipped together with its lead byte
  // and never splits a name.
  for (int i = 0; i < length; ++i) {
    if (IsPathSeparator(text[i]))
      parts.push_back(path.Left(i));
    else if (IsDBCSLeadByte936(static_cast<unsigned char>(text[i])) && i + 1 < length)
      ++i;
  }
  parts.push_back(path);
  // Results are ignored because a part that exists already also fails; the check of the full path
  // decides.
  for (size_t i = 1; i < parts.size(); ++i) CreateDirectory(parts[i]);
  return IsFolder(path);
}

void CBaseTool::ReadIniInt(const char* section, const char* key, std::int32_t* value, const char* iniPath) {
  if (value) ReadIniList(section, key, value, 1, 10, iniPath);
}

void CBaseTool::ReadIniPair(const char* section, const char* key, std::int32_t value[2],
                            const char* iniPath) {
  if (value) ReadIniList(section, key, value, 2, 12, iniPath);
}

void CBaseTool::ReadIniRect(const char* section, const char* key, RECT* rect, const char* iniPath) {
  if (!rect) return;
  std::int32_t v[4];
  ReadIniList(section, key, v, 4, 25, iniPath);
  *rect = RECT{v[0], v[1], v[2], v[3]};
}
