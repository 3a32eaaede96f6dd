#include "app/MirevoApp.h"

#include "app/Settings.h"
#include "app/StartGame.h"

CMirevoApp theApp;

CMirevoApp::CMirevoApp() = default;
CMirevoApp::~CMirevoApp() = default;

void CMirevoApp::ShowGameWindow() {
  if (!m_bWindowCreated) {
    LoadSettings();
    m_bWindowCreated = true;
  }
}

bool CMirevoApp::ConfirmJoinTeam(const char* question) {
  if (GetStartGameHooks().confirmJoinTeam) return GetStartGameHooks().confirmJoinTeam(question);
  return false;
}
