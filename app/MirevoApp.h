// CMirevoApp: the application object. It starts the program as a COM local server or stand-alone,
// registers the program, keeps what the lobby hands over that is not process-wide game state, and
// opens the game window when the lobby calls ShowWindow.
#pragma once

#include <memory>
#include <vector>

#include "app/CommandLine.h"
#include "app/StartGameInterface.h"
#include "platform/base/CString.h"
#include "platform/sys/NamedMutex.h"

// The lobby's person-list column titles (SetListHead); nothing reads them.
struct ListHead {
  char bytes[316];
};
static_assert(sizeof(ListHead) == 316);

class CMirevoApp {
 public:
  CMirevoApp();
  virtual ~CMirevoApp();

  ListHead m_ListHead{};
  CString m_strComInfo;
  CString m_strReviewFileName;
  CString m_strDllFileName;
  CString m_strCurrentDirectory;
  SHORT m_nRoomId = 0;
  SHORT m_nSendTime = 0;
  BOOL m_bDoubleStyle = FALSE;
  std::unique_ptr<CNamedMutex> m_hMutex;  // held by a stand-alone start only
  LONG m_nScorePerLevel = 1;
  std::vector<CString> m_LevelNames;
  IStartGame* m_pStartGame = nullptr;  // the program's own StartGame (no reference while the lobby holds it)

  // ShowWindow's work: shows the window when there is one; otherwise loads the settings, creates
  // the document, the main frame and its view, and has the frame connect.
  void ShowGameWindow();
  // Join_Team's question; true when the user accepts.
  bool ConfirmJoinTeam(const char* question);
  BOOL LoadHeadPictures() { return TRUE; }

  // The command line this run was started with.
  const CMirevoCommandLine& CommandLine() const { return m_cmdInfo; }
  void SetCommandLine(const std::vector<CString>& args) { m_cmdInfo = ParseMirevoCommandLine(args); }

 protected:
  CMirevoCommandLine m_cmdInfo;
  bool m_bWindowCreated = false;
};

extern CMirevoApp theApp;
