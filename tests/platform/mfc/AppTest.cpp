/*
 * Takes an application object through opening a document, reading its command line and running its
 * message loop. The tests share the global theApp, and each calls AfxWinInit before the step that
 * depends on the arguments.
 */
#include <gtest/gtest.h>

#include "platform/mfc/Document.h"
#include "platform/mfc/WinApp.h"
#include "tests/support/UiDriver.h"

namespace {

class CTestApp : public CWinApp {
 public:
  CTestApp() : CWinApp("测试") {}
};
CTestApp theApp;

int g_draws = 0;
// Counts living documents: the constructor adds one and the destructor takes it away, so 0 at the
// end means the document was deleted.
int g_docs = 0;

class CTestDoc : public CDocument {
 public:
  CTestDoc() { ++g_docs; }
  ~CTestDoc() override { --g_docs; }
};

class CTestView : public CView {
 public:
  void OnDraw(CDC* dc) override {
    ++g_draws;
    CRect rc;
    GetClientRect(&rc);
    dc->FillSolidRect(&rc, RGB(0, 128, 0));
  }
};

class CTestFrame : public CFrameWnd {
 protected:
  BOOL PreCreateWindow(CREATESTRUCT& cs) override {
    // Without this style the frame doesn't add the document's title to its own.
    cs.style &= ~FWS_ADDTOTITLE;
    return CFrameWnd::PreCreateWindow(cs);
  }
};

TEST(App, TheSingleDocumentTemplateMakesDocumentFrameAndViewAndClosingTheFrameEndsTheLoop) {
  UiDriver ui;
  AfxWinInit({"tavelo"});
  auto* tmpl = new CSingleDocTemplate(128, RuntimeClass<CTestDoc>(), RuntimeClass<CTestFrame>(),
                                      RuntimeClass<CTestView>());
  theApp.AddDocTemplate(tmpl);
  // A null path makes a new, empty document, and with it the frame and the view.
  CDocument* doc = theApp.OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(theApp.m_pMainWnd, nullptr);
  auto* frame = dynamic_cast<CFrameWnd*>(theApp.m_pMainWnd);
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetActiveView(), nullptr);
  EXPECT_EQ(frame->GetActiveView()->GetDocument(), doc);
  EXPECT_TRUE(frame->IsWindowVisible());
  ui.PumpUntilIdle();
  EXPECT_GE(g_draws, 1);
  // The view covers the frame's client area.
  CRect view, client;
  frame->GetActiveView()->GetClientRect(&view);
  frame->GetClientRect(&client);
  EXPECT_EQ(view.Size(), client.Size());
  // The message is only queued; closing happens while the queue is pumped, so the checks have to
  // follow that.
  frame->PostMessage(WM_CLOSE);
  ui.PumpUntilIdle();
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  EXPECT_TRUE(ui.QuitPosted());
  EXPECT_EQ(g_docs, 0);
}

TEST(App, SwitchesAreWholeArgumentsAndPathsStayPaths) {
  struct Case {
    std::vector<std::string> args;
    BOOL embedded;
    int command;
    const char* file;
  };
  // "/tmp/RegServer" begins like a switch and ends in a switch's name, yet counts as a file
  // because only the whole argument is compared. Case doesn't matter, and of two files the first
  // is kept.
  const Case cases[] = {
      {{"tavelo", "-Embedding"}, TRUE, CCommandLineInfo::FileNew, ""},
      {{"tavelo", "/automation"}, FALSE, CCommandLineInfo::FileNew, ""},
      {{"tavelo", "/regserver"}, FALSE, CCommandLineInfo::AppRegister, ""},
      {{"tavelo", "-UnregServer"}, FALSE, CCommandLineInfo::AppUnregister, ""},
      {{"tavelo", "/tmp/RegServer"}, FALSE, CCommandLineInfo::FileOpen, "/tmp/RegServer"},
      {{"tavelo", "game.gor", "other.gor"}, FALSE, CCommandLineInfo::FileOpen, "game.gor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    AfxWinInit(c.args);
    CCommandLineInfo info;
    theApp.ParseCommandLine(info);
    EXPECT_EQ(info.m_bRunEmbedded, c.embedded);
    EXPECT_EQ(info.m_nShellCommand, c.command);
    EXPECT_STREQ(info.m_strFileName, c.file);
  }
}

TEST(App, RunEndsAtOnceWithoutAWindowUnlessStartedByCom) {
  UiDriver ui;
  AfxWinInit({"tavelo"});
  EXPECT_EQ(theApp.Run(), 0);
  // Started by COM: the loop waits for calls; here a posted quit ends it.
  AfxWinInit({"tavelo", "-Embedding"});
  // The quit is queued before Run starts, and its wParam of 7 becomes the result of Run.
  PostThreadMessage(GetCurrentThreadId(), WM_QUIT, 7, 0);
  EXPECT_EQ(theApp.Run(), 7);
  EXPECT_STREQ(AfxGetAppName(), "测试");
}

}  // namespace
