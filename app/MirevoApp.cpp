#include "app/MirevoApp.h"

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <map>

#include "app/ExeModule.h"
#include "app/GameDocument.h"
#include "app/Registration.h"
#include "app/StartGame.h"
#include "app/StartImages.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/DialogVerify.h"
#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "net/MainFrame.h"
#include "platform/base/Clock.h"
#include "platform/com/ComApi.h"
#include "platform/com/LocalServer.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/sys/ModulePath.h"
#include "platform/sys/Registry.h"
#include "platform/sys/Resources.h"
#include "platform/ui/Backend.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Message.h"
#include "platform/ui/Sound.h"
#include "res/ProgramResources.h"
#include "shows/ShowSkins.h"
#include "table/ProtocolSettings.h"
#include "table/Settings.h"
#include "window/MainView.h"

// The frame class of the game window.
using CGameFrame = CMainFrame;

CMirevoApp theApp;

CMirevoApp::CMirevoApp() = default;
CMirevoApp::~CMirevoApp() = default;

void CMirevoApp::RegisterDocTemplate() {
  if (LoadResourceString(IDR_MAINFRAME).IsEmpty()) RegisterResourceString(IDR_MAINFRAME, "翠岫围棋");
  AddDocTemplate(new CSingleDocTemplate(IDR_MAINFRAME, RuntimeClass<CMirevoDoc>(), RuntimeClass<CGameFrame>(),
                                        RuntimeClass<CBaseRepeatView>()));
  // The frame makes the game window's main view as its child.
  CMainView::RegisterWithMainFrame([] { return theApp.m_nRoomId; });
  // The skin manager's first load also loads the magic-action skin.
  CSkinManager::SetActionSkinLoader([] { g_ActionSkin.Load(); });
}

void CMirevoApp::HandComSocketsToTheLoop() {
  // The local server's sockets are served between window messages, on this thread.
  static std::map<int, int> registrations;
  ComFdWatcher watcher;
  watcher.add = [](int fd, std::function<void()> onReady) {
    registrations[fd] = ui::RegisterFd(fd, POLLIN, [onReady](int, short) { onReady(); });
  };
  watcher.remove = [](int fd) {
    auto it = registrations.find(fd);
    if (it == registrations.end()) return;
    ui::UnregisterFd(it->second);
    registrations.erase(it);
  };
  // A peer's socket is watched for room too while frames wait for it.
  watcher.writes = [](int fd, bool writes) {
    if (auto it = registrations.find(fd); it != registrations.end())
      ui::SetFdEvents(it->second, static_cast<short>(POLLIN | (writes ? POLLOUT : 0)));
  };
  ComLocalServer::Instance().SetFdWatcher(std::move(watcher));
}

BOOL CMirevoApp::InitInstance() {
  // The tick count of the program's start (the board takes it again as messages arrive).
  g_dwStartTick = ::GetTickCount();
  // The program's own bitmaps, icons, sounds and strings.
  RegisterProgramResources();
  // 1. GDI+.
  Gdiplus::GdiplusStartupInput gdiplusInput;
  m_bGdiplusStarted = Gdiplus::GdiplusStartup(&m_gdiplusToken, &gdiplusInput, nullptr) == Gdiplus::Ok;
  // 2. The sockets need no start-up here: the byte-order functions are all that is used of them.
  // 3. COM for this thread (a single-threaded apartment); control containment needs nothing more.
  if (FAILED(CoInitialize(nullptr))) {
    AfxMessageBox("OLE Initialization Failed!");
    return FALSE;
  }
  m_bComStarted = true;
  // 4. The server module: the main thread gets WM_QUIT when the monitor ends the program.
  _Module.dwThreadID = GetCurrentThreadId();
  _Module.SetQuitAction([] { PostThreadMessage(_Module.dwThreadID, WM_QUIT, 0, 0); });
  // 5. The single-document template.
  RegisterDocTemplate();
  // 6. The command line.
  std::vector<CString> args;
  for (size_t i = 1; i < m_argv.size(); ++i) args.emplace_back(m_argv[i]);
  m_cmdInfo = ParseMirevoCommandLine(args);
  // A start with nothing to do says how the program is started rather than running unseen.
  if (const int code = AnswerUsage(m_cmdInfo, "tavelo"); code >= 0) {
    m_nExitCode = code;
    return FALSE;
  }
  // 7. The idle monitor.
  _Module.StartMonitor();
  // 8. The program's keys and the record association, at every start. The registry writes of steps
  // 8 to 10 go to the store together, and only when a value changed.
  const CString modulePath = GetModulePath();
  {
    RegistryBatch batch;
    RegisterProgramKeys(modulePath);
    // 9. Registration runs end here.
    if (m_cmdInfo.serverSwitch == ServerSwitch::UnregServer) {
      UpdateStartGameRegistry(false, modulePath);
      UnregisterServer();
      return FALSE;
    }
    if (m_cmdInfo.serverSwitch == ServerSwitch::RegServer) {
      UpdateStartGameRegistry(true, modulePath);
      RegisterServer(modulePath);
      return FALSE;
    }
    // 10. Register the server and serve the class object to other processes.
    RegisterServer(modulePath);
  }
  HandComSocketsToTheLoop();
  CoRegisterClassObject(CLSID_StartGame, GetStartGameClassFactory(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                        &m_dwClassCookie);
  // 11. A COM start waits for the lobby's ShowWindow.
  if (m_cmdInfo.StartedByCom()) return TRUE;
  // 12. A stand-alone start is single-instance.
  if (CNamedMutex::Exists("tavelo")) return FALSE;
  m_hMutex = std::make_unique<CNamedMutex>();
  if (!m_hMutex->Create("tavelo")) {
    m_hMutex.reset();
    return FALSE;  // another copy took it meanwhile
  }
  LoadSettings();
  StartFromRecordFile();
  return TRUE;
}

int CMirevoApp::ExitInstance() {
  if (m_bGdiplusStarted) Gdiplus::GdiplusShutdown(m_gdiplusToken);
  m_bGdiplusStarted = false;
  // Only settings read in this run are written back: a run that never read them has only defaults.
  if (SettingsWereLoaded()) SaveSettings();
  ForgetSettingsLoaded();
  m_hMutex.reset();
  // The frame hosts its own main view, so no view closes the document with the window.
  if (auto* tmpl = dynamic_cast<CSingleDocTemplate*>(GetFirstDocTemplate()))
    if (CDocument* doc = tmpl->GetOnlyDocument(); doc && doc->m_bAutoDelete) delete doc;
  if (m_dwClassCookie) CoRevokeClassObject(m_dwClassCookie);
  m_dwClassCookie = 0;
  ComLocalServer::Instance().Shutdown();
  _Module.StopMonitor();
  if (m_bComStarted) CoUninitialize();
  m_bComStarted = false;
  return CWinApp::ExitInstance();
}

void CMirevoApp::ShowGameWindow() {
  if (m_pMainWnd && m_pMainWnd->m_hWnd) {
    // A second ShowWindow shows the window again; it makes no second frame and no second link.
    m_pMainWnd->ShowWindow(SW_SHOW);
    m_pMainWnd->UpdateWindow();
  } else {
    if (g_nGameType != GAMETYPE_GO) {
      CString text;
      text.Format("不支持的游戏类型：%d", g_nGameType);
      AfxMessageBox(text, MB_OK | MB_ICONSTOP);
      return;
    }
    // The settings come first, so that the frame is made with them (showontop).
    LoadSettings();
    LoadHeadPictures();
    // The template makes the document and its frame, which becomes the main window, and runs
    // the frame's initial update.
    CDocTemplate* tmpl = GetFirstDocTemplate();
    if (!tmpl || !tmpl->OpenDocumentFile(nullptr)) return;
    auto* frame = dynamic_cast<CGameFrame*>(m_pMainWnd);
    if (!frame) return;
    // The frame read the [protocol] settings as it was made: a malformed value is the user's to hear.
    if (!ProtocolSettingsError().IsEmpty()) {
      AfxMessageBox(ProtocolSettingsError(), MB_OK | MB_ICONSTOP);
      if (m_pMainWnd != frame) return;  // closed meanwhile
    }
    frame->ConnectServer();
  }
  m_pMainWnd->UpdateWindow();
  m_pMainWnd->ShowWindow(SW_SHOWMAXIMIZED);
  m_pMainWnd->SetForegroundWindow();
  KeepStartImages();
}

bool CMirevoApp::ConfirmJoinTeam(const char* question) {
  if (GetStartGameHooks().confirmJoinTeam) return GetStartGameHooks().confirmJoinTeam(question);
  // Without a screen nobody can answer: a headless run takes its answer from TAVELO_ANSWER
  // (yes or no) when it is given, for unattended runs.
  const ui::Backend* backend = ui::GetBackend();
  const char* answer = std::getenv("TAVELO_ANSWER");
  if (backend && std::strcmp(backend->Name(), "headless") == 0 && answer && *answer)
    return std::strcmp(answer, "yes") == 0;
  CDialogVerify dialog(nullptr);
  dialog.SetPrompt(question);
  dialog.DoModal();
  return dialog.m_nResult == 1;
}

void CMirevoApp::OnAppAbout() {
  CAboutDlg about;
  about.DoModal();
}

void CMirevoApp::PlayWaveResource(UINT id) {
  HRSRC res = FindResource(AfxGetResourceHandle(), id, "WAVE");
  if (!res) return;
  const void* data = LockResource(LoadResource(AfxGetResourceHandle(), res));
  if (data) PlaySound(static_cast<LPCSTR>(data), nullptr, SND_MEMORY | SND_ASYNC);
}
