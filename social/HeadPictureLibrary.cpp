/*
 * Reads the lobby's folder from the registry, opens its icon file and collects the small icons for
 * the person list. EnsureLoaded is the way in that does the work once; Load itself does not check
 * for an earlier load. The module handle marks the loaded state, so Unload empties that list along
 * with the icons.
 */
#include "social/HeadPictureLibrary.h"

#include <cstdlib>

#include "platform/gdi/GdiResources.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/Registry.h"
#include "platform/sys/ResourceFile.h"

HeadPictureLibrary::~HeadPictureLibrary() { Unload(); }

void HeadPictureLibrary::Unload() {
  for (HICON icon : m_HeadIcons) ::DestroyIcon(icon);
  for (HICON icon : m_StateIcons) ::DestroyIcon(icon);
  for (HMODULE library : m_Libraries) ::FreeLibrary(library);
  m_HeadIcons.clear();
  m_StateIcons.clear();
  m_Libraries.clear();
}

int HeadPictureLibrary::EnsureLoaded() { return IsLoaded() ? 1 : Load(); }

int HeadPictureLibrary::Load() {
  // The lobby's folder, read with read access only.
  char folder[201] = {};
  HKEY key = nullptr;
  bool found = false;
  if (::RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto", 0, KEY_READ, &key) == ERROR_SUCCESS) {
    // One byte is held back, so the zero-filled buffer still ends in a NUL when the value fills
    // it.
    DWORD type = 0, size = sizeof(folder) - 1;
    found = ::RegQueryValueEx(key, "AppPath", nullptr, &type, reinterpret_cast<BYTE*>(folder), &size) ==
                ERROR_SUCCESS &&
            type == REG_SZ && folder[0] != '\0';
    ::RegCloseKey(key);
  }
  if (!found) {
    AfxMessageBox("没有游戏安装大厅，不能单独运行该程序");
    return 0;
  }
  CString path(folder);
  path += "\\room\\facepool.dll";
  // A data file: nothing in it is run.
  HMODULE library = ::LoadLibraryEx(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!library) return 0;
  char count[5] = {};
  ::LoadString(library, 1, count, sizeof(count));
  // Five chars hold at most four digits and the NUL; text that is no number gives 0 and no icons.
  const int n = std::atoi(count);
  for (int i = 0; i < n; ++i) {
    CString name;
    name.Format("IDI_%d", i);
    if (HICON icon = ::LoadIconResource(library, name, 16, 16)) m_HeadIcons.push_back(icon);
  }
  // Stored even when no icon was found, since IsLoaded looks only at this list.
  m_Libraries.push_back(library);
  return 1;
}

HeadPictureLibrary& GetHeadPictureLibrary() {
  // Kept to the very end of the process, past the platform's own tables: never destroyed.
  static HeadPictureLibrary* library = new HeadPictureLibrary;
  return *library;
}
