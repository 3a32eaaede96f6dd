// CMirevoApp: the application object. It starts the program as a COM local server or stand-alone,
// registers the program, keeps what the lobby hands over that is not process-wide game state, and
// opens the game window when the lobby calls ShowWindow.
#pragma once

#include <memory>
#include <vector>

#include "app/CommandLine.h"
#include "app/StartGameInterface.h"
#include "platform/base/CString.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/NamedMutex.h"
#include "social/HeadPictureLibrary.h"

// The lobby's person-list column titles (SetListHead); nothing reads them.
struct ListHead {
  char bytes[316];
};
static_assert(sizeof(ListHead) == 316);

// The document template's resource: its string is the window title.
constexpr UINT IDR_MAINFRAME = 128;
constexpr UINT IDD_ABOUTBOX = 100;

class CMirevoApp : public CWinApp {
 public:
  CMirevoApp();
  ~CMirevoApp() override;

  BOOL InitInstance() override;
  int ExitInstance() override;
  // The shell's document opening never makes documents here.
  CDocument* OpenDocumentFile(LPCTSTR) override { return nullptr; }

  // Commands of the application (ID_FILE_NEW and ID_APP_EXIT do nothing).
  void OnAppAbout();
  // Plays the "WAVE" resource `id` from memory, asynchronously (the board's sounds 501 to 504).
  void PlayWaveResource(UINT id);
  BOOL LoadHeadPictures() {
    GetHeadPictures().EnsureLoaded();
    return TRUE;
  }
  HeadPictureLibrary& GetHeadPictures() { return GetHeadPictureLibrary(); }

  // ShowWindow's work: shows the window when there is one; otherwise loads the settings, creates
  // the document, the main frame and its view, and has the frame connect.
  void ShowGameWindow();
  // Join_Team's question; true when the user accepts.
  bool ConfirmJoinTeam(const char* question);

  // The stand-alone start: opens the record file named on the command line as a local game.
  void StartFromRecordFile();

  // The command line of this run.
  const CMirevoCommandLine& CommandLine() const { return m_cmdInfo; }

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
  ULONG_PTR m_gdiplusToken = 0;

 private:
  void RegisterDocTemplate();
  void HandComSocketsToTheLoop();

  CMirevoCommandLine m_cmdInfo;
  DWORD m_dwClassCookie = 0;
  bool m_bComStarted = false;
  bool m_bGdiplusStarted = false;
};

extern CMirevoApp theApp;

// The record path of a stand-alone start's command line (UTF-8): without one pair of enclosing
// double quotes, in CP936.
CString RecordPathFromCommandLine(const CString& commandLine);
