/*
 * Gives each show test its own platform folder and points process-wide state at it: the registry
 * location, the module path, the AppPath value and the skin manager. SetUp loads the skins before
 * it makes the main view's window; TearDown destroys that window and pumps its messages before it
 * frees them. The helpers add people to the show tool's map and write files and GIFs below the
 * folder, creating parent folders on the way.
 */
#include "tests/shows/ShowsFixture.h"

#include <cstdlib>
#include <filesystem>

#include "looks/SkinManager.h"
#include "platform/base/FixedString.h"
#include "platform/base/MessageBuffer.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/sys/ModulePath.h"
#include "platform/sys/Registry.h"
#include "platform/sys/ShellExecute.h"

namespace showtest {

RECT RecordingListener::GetUserRect(std::uint32_t userId) {
  return userId == bottomId ? RECT{20, 400, 110, 500} : RECT{20, 40, 110, 140};
}

// Derived from the user's box: the top moves up 20 and the size becomes 120 by 170, so {20, 40,
// 110, 140} gives {20, 20, 140, 190}.
RECT RecordingListener::GetAvatarRect(std::uint32_t userId) {
  const RECT r = GetUserRect(userId);
  return RECT{r.left, r.top - 20, r.left + 120, r.top + 150};
}

Surface Filled(int w, int h, std::uint32_t argb) { return Surface(w, h, argb); }

void ShowsFixture::SetUp() {
  if (!AfxGetApp()) app = std::make_unique<CWinApp>("tavelo");
  ::setenv("TAVELO_REGISTRY", (lobby / "reg").c_str(), 1);
  SetModulePathForTesting((std::string(TAVELO_SKIN_ROOT) + "/tavelo").c_str());
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "SoftWare\\Brivanto", &key), ERROR_SUCCESS);
  const std::string value = lobby.path();
  // The size counts the terminating NUL, which a REG_SZ value stores with its text.
  RegSetValueEx(key, "AppPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
  std::filesystem::create_directories(lobby / "config");
  delete g_pSkinManager;
  g_pSkinManager = new CSkinManager;
  g_pSkinManager->LoadFrom(CString(TAVELO_SKIN_ROOT "/"), 1024);
  view.CreateEx(0, nullptr, "view", WS_POPUP | WS_VISIBLE, CRect(0, 0, 800, 600), nullptr, 0);
  SetWebLauncherForTesting([](const std::string&) { return true; });
}

void ShowsFixture::TearDown() {
  if (view.GetSafeHwnd()) view.DestroyWindow();
  ui.PumpUntilIdle();
  delete g_pSkinManager;
  g_pSkinManager = nullptr;
  SetWebLauncherForTesting(nullptr);
  SetModulePathForTesting(nullptr);
}

PersonRecord* ShowsFixture::AddPerson(std::uint32_t id, std::int16_t sex, bool seated, const char* nickname) {
  auto p = std::make_unique<PersonRecord>();
  p->id = id;
  p->sex = sex;
  p->watchno = seated ? -1 : 1;
  p->status = seated ? 4 : 5;
  CopyToFixed(p->nickname, nickname);
  // The tool gets the bare pointer while persons keeps ownership; moving the unique_ptr leaves the
  // record at the same address, so the pointer stays good.
  tool.AddPerson(p.get());
  persons.push_back(std::move(p));
  return persons.back().get();
}

void ShowsFixture::WriteFile(const std::string& relative, const std::string& bytes) const {
  const std::filesystem::path path = lobby / relative;
  std::filesystem::create_directories(path.parent_path());
  TempDir::Write(path.string(), bytes);
}

void ShowsFixture::WriteGif(const std::string& relative, int frames, int delayCs, int w, int h) const {
  const std::filesystem::path path = lobby / relative;
  std::filesystem::create_directories(path.parent_path());
  std::vector<Surface> surfaces;
  const std::uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};
  // The four colours repeat, so a fifth frame (i = 4) is red again.
  for (int i = 0; i < frames; ++i) surfaces.push_back(Filled(w, h, colours[i % 4]));
  ASSERT_TRUE(SaveSurfacesGif(surfaces, {delayCs}, path.string()));
}

}  // namespace showtest
