// The head pictures of the person list, from the lobby's icon library: "room\facepool.dll" in the
// lobby's folder (the registry value "AppPath"), a data-only resource file whose string 1 holds the
// icon count and whose icons are named IDI_0, IDI_1 and on. Loaded once, kept for the process.
#pragma once

#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/sys/Resources.h"

class HeadPictureLibrary {
 public:
  // The list's colours and background, which nothing in the program sets.
  struct ListSettings {
    COLORREF colors[7] = {};
    DWORD unused = 0;
    HBITMAP background = nullptr;
  };

  HeadPictureLibrary() = default;
  ~HeadPictureLibrary();
  HeadPictureLibrary(const HeadPictureLibrary&) = delete;
  HeadPictureLibrary& operator=(const HeadPictureLibrary&) = delete;

  // Loads the library unless it is loaded; 1 when it is.
  int EnsureLoaded();
  // 1 on success; 0 (with the message "没有游戏安装大厅，不能单独运行该程序" when the lobby's folder
  // is unknown) otherwise.
  int Load();
  bool IsLoaded() const { return !m_Libraries.empty(); }
  // Frees the icons and the libraries: the next EnsureLoaded loads again.
  void Unload();

  ListSettings m_Settings;
  std::vector<HICON> m_HeadIcons;
  std::vector<HICON> m_StateIcons;
  std::vector<HMODULE> m_Libraries;
};

// The process-wide library (the application object's).
HeadPictureLibrary& GetHeadPictureLibrary();
