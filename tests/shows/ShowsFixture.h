// A platform folder of its own for show tests: the registry's AppPath points at a fresh folder with
// config\ and the show folders, the show skins are the ones the build drew, the main view is a plain
// parent window, and the listener records what the managers ask of the view.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/base/MessageBuffer.h"
#include "shows/ActionListion.h"
#include "shows/ActionMessage.h"
#include "shows/BaseTool.h"
#include "table/PersonRecord.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiDriver.h"

namespace showtest {

class RecordingListener : public CActionListion {
 public:
  RECT GetAvatarRect(std::uint32_t userId) override;
  RECT GetUserRect(std::uint32_t userId) override;
  void ShowActionBoard(int x, int y, std::uint32_t userId) override {
    boards.push_back({x, y, static_cast<int>(userId)});
  }
  void SendAction(ActionMessage* action) override {
    sent.push_back(*action);
    MessageBuffer out;
    action->Write(out);
    wire.emplace_back(out.GetData(), out.GetData() + ActionMessage::Size());
  }
  struct Board {
    int x, y, user;
  };
  std::vector<Board> boards;
  std::vector<ActionMessage> sent;
  std::vector<std::vector<BYTE>> wire;
  std::uint32_t bottomId = 0;
};

class ShowsFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A person of the show tool's map: seated (watcher number -1) or watching.
  PersonRecord* AddPerson(std::uint32_t id, std::int16_t sex, bool seated = true, const char* nickname = "");
  // Writes a file of the platform folder (a path below it with slashes).
  void WriteFile(const std::string& relative, const std::string& bytes) const;
  void WriteGif(const std::string& relative, int frames, int delayCs, int w = 120, int h = 150) const;
  std::string Folder() const { return lobby.path(); }

  UiDriver ui;
  std::unique_ptr<CWinApp> app;
  TempDir lobby;
  CBaseTool tool;
  RecordingListener listener;
  CWnd view;
  std::vector<std::unique_ptr<PersonRecord>> persons;
};

// Surfaces of one colour, for pictures.
Surface Filled(int w, int h, std::uint32_t argb);

}  // namespace showtest
