/*
 * Runs the application from start to exit around the one CWinApp object. AfxWinMain stores the
 * arguments in that object, starts the backend, calls InitInstance and then Run, whose loop offers
 * each message to the windows for translation before dispatching it. The global functions reach
 * the application through g_app, which its constructor sets, so the object must be constructed
 * before AfxWinMain is called. Losing the main window posts the quit message that ends the loop.
 */
#include "platform/mfc/WinApp.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "platform/backend/Backends.h"
#include "platform/backend/ControlChannel.h"
#include "platform/mfc/Document.h"
#include "platform/sys/Resources.h"
#include "platform/ui/MessageBox.h"

namespace {
// Not owned; the application object enters itself here and takes itself out when destroyed.
CWinApp* g_app = nullptr;

// Since paths also begin with a slash, a slash argument is a switch only if it holds no second
// slash: "/Automation" is one, "/home/a.txt" is a file. A lone "-" or "/" is too short to be a
// switch.
bool IsSwitch(const std::string& arg) {
  if (arg.size() < 2) return false;
  if (arg[0] == '-') return true;
  return arg[0] == '/' && arg.find('/', 1) == std::string::npos;
}

// WM_CLOSE is posted rather than the window destroyed, so the window's own close handling still
// decides.
void CloseMainWindow() {
  CWnd* main = AfxGetMainWnd();
  if (main && main->m_hWnd) {
    main->PostMessage(WM_CLOSE);
    return;
  }
  PostQuitMessage(0);
}
}  // namespace

// Switch names are compared without regard to case, and unknown ones are ignored. Only the first
// file name is kept; later ones change nothing.
void CCommandLineInfo::ParseParam(const char* param, BOOL flag, BOOL) {
  if (flag) {
    if (strcasecmp(param, "Embedding") == 0) {
      m_bRunEmbedded = TRUE;
      m_bShowSplash = FALSE;
    } else if (strcasecmp(param, "Automation") == 0) {
      m_bRunAutomated = TRUE;
      m_bShowSplash = FALSE;
    } else if (strcasecmp(param, "Unregserver") == 0 || strcasecmp(param, "Unregister") == 0) {
      m_nShellCommand = AppUnregister;
    } else if (strcasecmp(param, "Regserver") == 0) {
      m_nShellCommand = AppRegister;
    }
    return;
  }
  if (m_strFileName.IsEmpty()) {
    m_strFileName = param;
    m_nShellCommand = FileOpen;
  }
}

CWinApp::CWinApp(LPCTSTR appName) {
  g_app = this;
  if (appName) {
    m_appName = appName;
    // Points into m_appName, so it must be set again whenever that string is changed.
    m_pszAppName = m_appName.c_str();
  }
}

// The application owns the templates given to AddDocTemplate. The global is cleared only if it
// still refers to this object, as a later one may have replaced it.
CWinApp::~CWinApp() {
  for (CDocTemplate* t : m_templates) delete t;
  m_templates.clear();
  if (g_app == this) g_app = nullptr;
}

int CWinApp::ExitInstance() { return m_nExitCode; }

BOOL CWinApp::OnIdle(LONG) { return FALSE; }

// Offers the message to the target window first, then to each parent in turn, until one consumes
// it. Handles without an attached CWnd are passed over.
BOOL CWinApp::PreTranslateMessage(MSG* msg) {
  for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
    CWnd* w = CWnd::FromHandlePermanent(h);
    if (w && w->PreTranslateMessage(msg)) return TRUE;
    // Stops at the first window that is not a child, because GetParent would go on to the owner of
    // a popup.
    if (!(::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD)) break;
  }
  return FALSE;
}

int CWinApp::Run() {
  // A start that opened no window and was not made by COM ends at once.
  bool byCom = false;
  for (std::size_t i = 1; i < m_argv.size(); ++i) {
    const std::string& a = m_argv[i];
    if (IsSwitch(a) &&
        (strcasecmp(a.c_str() + 1, "Embedding") == 0 || strcasecmp(a.c_str() + 1, "Automation") == 0))
      byCom = true;
  }
  // The quit message is only queued here; the loop below picks it up and leaves through
  // ExitInstance like any other exit.
  if (!m_pMainWnd && !byCom) AfxPostQuitMessage(0);
  MSG msg;
  for (;;) {
    if (!::GetMessage(&msg, nullptr, 0, 0)) {
      // GetMessage gives 0 for WM_QUIT, whose wParam is the code passed to PostQuitMessage.
      m_nExitCode = static_cast<int>(msg.wParam);
      return ExitInstance();
    }
    if (!PreTranslateMessage(&msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
}

// Only the first template is asked; without one the result is null.
CDocument* CWinApp::OpenDocumentFile(LPCTSTR fileName) {
  CDocTemplate* t = GetFirstDocTemplate();
  return t ? t->OpenDocumentFile(fileName) : nullptr;
}

// Starts at 1 to skip the program name, and strips the leading dash or slash from switches.
void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
  for (std::size_t i = 1; i < m_argv.size(); ++i) {
    const std::string& a = m_argv[i];
    BOOL last = i + 1 == m_argv.size();
    if (IsSwitch(a))
      info.ParseParam(a.c_str() + 1, TRUE, last);
    else
      info.ParseParam(a.c_str(), FALSE, last);
  }
}

void CWinApp::AddDocTemplate(CDocTemplate* tmpl) {
  if (tmpl) m_templates.push_back(tmpl);
}

void CWinApp::OnFileNew() {
  if (CDocTemplate* t = GetFirstDocTemplate()) t->OpenDocumentFile(nullptr);
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

HINSTANCE AfxGetInstanceHandle() { return g_app ? g_app->m_hInstance : nullptr; }
HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

void AfxPostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

LPCTSTR AfxGetAppName() {
  if (g_app && g_app->m_pszAppName) return g_app->m_pszAppName;
  return "tavelo";
}

// Windows other than the main one are ignored. The pointer is cleared first so that AfxGetMainWnd
// no longer returns the window that is gone.
void AfxNotifyWindowGone(CWnd* wnd) {
  if (g_app && g_app->m_pMainWnd == wnd) {
    g_app->m_pMainWnd = nullptr;
    AfxPostQuitMessage(0);
  }
}

// The owner is the visible main window, or else the active window. It is then raised to its root,
// so that the box blocks the whole top-level window and not just a child.
int AfxMessageBox(LPCTSTR text, UINT type, UINT) {
  HWND owner = nullptr;
  if (CWnd* main = AfxGetMainWnd(); main && ::IsWindow(main->m_hWnd) && ::IsWindowVisible(main->m_hWnd))
    owner = main->m_hWnd;
  if (!owner) owner = ::GetActiveWindow();
  if (owner) owner = ::GetAncestor(owner, GA_ROOT);
  return ::MessageBox(owner, text, AfxGetAppName(), type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId) {
  CString text = LoadResourceString(promptId);
  return AfxMessageBox(text, type, helpId);
}

// Without an application object only the classes and the close handler are set up. The command
// line is the arguments after the first joined by single spaces, without restoring quotes: "-x"
// and "a b" become "-x a b".
void AfxWinInit(const std::vector<std::string>& args) {
  AfxRegisterFrameworkClasses();
  ui::SetCloseRequestHandler(&CloseMainWindow);
  CWinApp* app = g_app;
  if (!app) return;
  app->m_argv = args;
  app->m_cmdLine.clear();
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (i > 1) app->m_cmdLine += ' ';
    app->m_cmdLine += args[i];
  }
  // Points into m_cmdLine and is therefore taken only once the string is complete.
  app->m_lpCmdLine = app->m_cmdLine.data();
  if (!args.empty()) {
    std::string exe = args[0];
    std::size_t slash = exe.find_last_of('/');
    if (slash != std::string::npos) exe = exe.substr(slash + 1);
    app->m_exeName = exe;
    app->m_pszExeName = app->m_exeName.c_str();
    // A name given to the constructor wins; otherwise the executable's name without its directory
    // is used, so "/opt/bin/app" gives "app".
    if (!app->m_pszAppName) {
      app->m_appName = exe;
      app->m_pszAppName = app->m_appName.c_str();
    }
  }
}

void AfxWinInit(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) args.emplace_back(argv[i] ? argv[i] : "");
  AfxWinInit(args);
}

// Returns 2 when the backend fails to start, 1 when there is no application object, and otherwise
// the code from Run or ExitInstance.
int AfxWinMain(int argc, char** argv) {
  AfxWinInit(argc, argv);
  std::string error;
  if (!backend::StartBackend(&error)) {
    const char* name = argc > 0 && argv[0] ? argv[0] : "";
    if (const char* slash = std::strrchr(name, '/')) name = slash + 1;
    std::fprintf(stderr, "%s: %s\n", name, error.c_str());
    return 2;
  }
  int code = 1;
  if (CWinApp* app = AfxGetApp()) {
    if (app->InitInstance()) {
      code = app->Run();
    } else {
      // InitInstance may have made a window before it gave up; that window is destroyed here, and
      // ExitInstance still runs though the loop never did.
      if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
      code = app->ExitInstance();
    }
  }
  // A test's control socket goes with the run, whether it showed a window or only registered.
  backend::StopControlChannel();
  return code;
}
