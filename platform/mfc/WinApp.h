// The application object. One CWinApp-derived object exists (made at static initialisation); the
// program's main calls AfxWinMain, which installs a backend, runs InitInstance, then Run until
// WM_QUIT, and returns ExitInstance's result.
#pragma once

#include <string>
#include <vector>

#include "platform/base/CString.h"
#include "platform/mfc/Wnd.h"

class CDocTemplate;
class CDocument;

class CCommandLineInfo : public CObject {
 public:
  enum { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister, AppUnregister, FileNothing = -1 };
  // One argument: flag = it started with '-' or '/' (which is not part of `param`).
  virtual void ParseParam(const char* param, BOOL flag, BOOL last);
  BOOL m_bShowSplash = TRUE;
  BOOL m_bRunEmbedded = FALSE;
  BOOL m_bRunAutomated = FALSE;
  int m_nShellCommand = FileNew;
  CString m_strFileName;
};

class CWinApp : public CCmdTarget {
 public:
  explicit CWinApp(LPCTSTR appName = nullptr);
  ~CWinApp() override;

  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance();
  virtual int Run();
  virtual BOOL OnIdle(LONG count);
  virtual BOOL PreTranslateMessage(MSG* msg);
  virtual CDocument* OpenDocumentFile(LPCTSTR fileName);

  // Each argument after the program name goes to ParseParam. A switch is an argument that starts
  // with '-', or with '/' when no further '/' follows (so "/tmp/x.gor" is a path).
  void ParseCommandLine(CCommandLineInfo& info);
  void AddDocTemplate(CDocTemplate* tmpl);
  CDocTemplate* GetFirstDocTemplate() const { return m_templates.empty() ? nullptr : m_templates.front(); }
  void OnFileNew();

  CWnd* m_pMainWnd = nullptr;
  HINSTANCE m_hInstance = nullptr;
  LPTSTR m_lpCmdLine = nullptr;  // the arguments after the program name, joined by blanks
  int m_nCmdShow = SW_SHOWNORMAL;
  const char* m_pszAppName = nullptr;
  const char* m_pszExeName = nullptr;
  std::vector<std::string> m_argv;  // the whole command line, argv[0] first
  int m_nExitCode = 0;

 private:
  std::vector<CDocTemplate*> m_templates;
  std::string m_cmdLine;
  std::string m_appName;
  std::string m_exeName;
  friend void AfxWinInit(int argc, char** argv);
  friend void AfxWinInit(const std::vector<std::string>& args);
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxPostQuitMessage(int exitCode);
int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = -1);

// Fills the application object from the command line and binds the framework to the window
// manager (window classes, the creation hook, the close request). No backend is installed.
void AfxWinInit(int argc, char** argv);
void AfxWinInit(const std::vector<std::string>& args);
// The whole program: AfxWinInit, the backend of TAVELO_BACKEND, InitInstance, Run, ExitInstance.
int AfxWinMain(int argc, char** argv);
