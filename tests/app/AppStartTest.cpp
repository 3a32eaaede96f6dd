// The program's start-up and shutdown in this process, headless with the test driver.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>

#include "app/ExeModule.h"
#include "app/MirevoApp.h"
#include "app/StartGame.h"
#include "model/GlobalState.h"
#include "platform/base/HostPath.h"
#include "platform/com/ComApi.h"
#include "platform/com/ComPtr.h"
#include "platform/sock/UiSockLoop.h"
#include "platform/sys/ModulePath.h"
#include "platform/sys/NamedMutex.h"
#include "platform/sys/Registry.h"
#include "platform/mfc/Archive.h"
#include "platform/mfc/File.h"
#include "model/Registries.h"
#include "records/GameRecord.h"
#include "table/PlayerManager.h"
#include "platform/base/FixedString.h"
#include "platform/base/Cp936.h"
#include "platform/base/HostPath.h"
#include "table/Settings.h"
#include "tests/support/FakeGameServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestLobby.h"
#include "tests/support/UiDriver.h"
#include "wire/MessageTypes.h"
#include "wire/ProtocolValues.h"

namespace {

// Each test runs the program's start inside the test process, with the registry, the data folders
// and the program folder all moved into its own m_dir. The environment variables, the module path
// and theApp are process-wide, so SetUp redirects them before Start runs, and a test that calls
// Start must also reach ExitInstance, even when the start was refused.
class AppStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TAVELO_REGISTRY", (m_dir / "reg").c_str(), 1);
    TestLobby::Install(TestLobby::Folder());  // the person list's head pictures
    ::setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", m_dir.path().c_str(), 1);
    // The folder has to exist before a test writes Tavelo.ini into it. The program path set next
    // is only a name: no file is created there.
    std::filesystem::create_directory(m_dir / "game");
    SetModulePathForTesting((m_dir / "game/tavelo").c_str());
  }
  void TearDown() override {
    SetModulePathForTesting(nullptr);
    // A test that loads the settings itself must not make the next start's end write them.
    ForgetSettingsLoaded();
  }
  // Puts the program name in front, as in argv, so that tests list only the real arguments. FALSE
  // means the run is over, which is also the result of a successful registration, so callers check
  // the effects as well as the return value.
  BOOL Start(std::vector<std::string> args) {
    args.insert(args.begin(), "tavelo");
    AfxWinInit(args);
    return theApp.InitInstance();
  }
  std::string Ini() const { return m_dir / "game/Tavelo.ini"; }
  bool IniExists() const { return std::filesystem::exists(Ini()); }
  // The caller owns the returned reference and must Release it. On failure the result is null and
  // the test goes on, which is why callers assert on the pointer before using it.
  IStartGame* CreateGame() {
    IStartGame* game = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_StartGame, nullptr, CLSCTX_ALL, IID_IStartGame,
                               reinterpret_cast<void**>(&game)),
              S_OK);
    return game;
  }
  TempDir m_dir;
  UiDriver m_ui;
};

TEST_F(AppStart, ComStartWaitsForTheLobbyAndKeepsTheSettingsFile) {
  TempDir::Write(Ini(), "[tavelo]\r\nsound=0\r\n");
  // Clearing the global first proves that the value checked below was written by this start.
  // Moving the clock on keeps a legitimate tick count of zero from failing the second check.
  g_dwStartTick = 0;
  m_ui.Advance(4321);
  ASSERT_TRUE(Start({"-Embedding"}));
  EXPECT_EQ(g_dwStartTick, ::GetTickCount());  // the start's tick count
  EXPECT_NE(g_dwStartTick, 0u);
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);  // no window before ShowWindow
  CString path;
  EXPECT_TRUE(RegGetString(HKEY_CLASSES_ROOT, "CLSID\\{3C276379-852A-406D-98F4-060ED003C5CF}\\LocalServer32",
                           nullptr, &path));
  EXPECT_EQ(path.str(), m_dir / "game/tavelo");
  // The lobby takes the object and lets it go before ShowWindow.
  IStartGame* game = CreateGame();
  ASSERT_NE(game, nullptr);
  // The object counts as one lock on the module from its creation to its last Release.
  EXPECT_EQ(_Module.GetLockCount(), 1);
  game->Release();
  EXPECT_EQ(_Module.GetLockCount(), 0);
  theApp.ExitInstance();
  // A save writes all six settings, so a file that still holds just this one line shows that none
  // took place.
  EXPECT_EQ(TempDir::Read(Ini()), "[tavelo]\r\nsound=0\r\n");  // not overwritten with defaults
}

TEST_F(AppStart, RegistrationSwitchesEndTheStart) {
  ASSERT_FALSE(Start({"/regserver"}));
  EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, "Tavelo.StartGame.1\\CLSID"));
  EXPECT_TRUE(RegKeyExists(HKEY_CLASSES_ROOT, ".gor"));
  IClassFactory* factory = nullptr;
  EXPECT_EQ(CoGetClassObject(CLSID_StartGame, CLSCTX_ALL, nullptr, IID_IClassFactory,
                             reinterpret_cast<void**>(&factory)),
            REGDB_E_CLASSNOTREG);  // a registration run serves nothing
  theApp.ExitInstance();
  EXPECT_FALSE(IniExists());

  // This run needs the keys left by the first one; without them their absence afterwards would
  // prove nothing.
  ASSERT_FALSE(Start({"-UnregServer"}));
  EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "Tavelo.StartGame.1\\CLSID"));
  EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, "CLSID\\{3C276379-852A-406D-98F4-060ED003C5CF}"));
  theApp.ExitInstance();
  EXPECT_FALSE(IniExists());
}

// A program folder whose name code page 936 cannot hold: the registration names the program with
// its exact bytes, and the settings are saved beside it.
TEST_F(AppStart, AFolderNameCp936CannotHoldIsKeptExactly) {
  // The literal is split because a hex escape takes in every hex digit that follows: written in
  // one piece, \xB1 and the letter a would be read as a single escape.
  const std::string folder = m_dir /
                             "pe\xC3\xB1"
                             "a \xF0\x9F\x98\x80";
  std::filesystem::create_directory(folder);
  // The path goes in converted by FromHostPath and is turned back by ToHostPath below, so the
  // comparison covers the whole round trip of bytes that code page 936 has no characters for.
  SetModulePathForTesting(FromHostPath(folder + "/tavelo").GetString());
  ASSERT_FALSE(Start({"-RegServer"}));
  CString path;
  ASSERT_TRUE(RegGetString(HKEY_CLASSES_ROOT, "CLSID\\{3C276379-852A-406D-98F4-060ED003C5CF}\\LocalServer32",
                           nullptr, &path));
  EXPECT_EQ(ToHostPath(path.str()), folder + "/tavelo");
  theApp.ExitInstance();
  ASSERT_TRUE(LoadSettings());
  ASSERT_TRUE(SaveSettings());
  // SaveSettings returns true even when the file cannot be written, so only the file's existence
  // proves the save.
  EXPECT_TRUE(std::filesystem::exists(folder + "/Tavelo.ini"));
}

TEST_F(AppStart, PathNamedLikeASwitchIsAStandAloneStart) {
  // The argument begins with a slash and ends in a switch name, so matching only the prefix
  // character or only the end of the text would take it for a registration.
  ASSERT_TRUE(Start({(m_dir / "RegServer").c_str()}));
  EXPECT_TRUE(CNamedMutex::Exists("tavelo"));  // single-instance start, not a registration
  // The start from a record that is not there opens the local table and nothing more.
  ASSERT_NE(theApp.m_pMainWnd, nullptr);
  EXPECT_TRUE(m_ui.MessageBoxes().empty());
  // The order matters: the application's reference is released and cleared so that it cannot be
  // released twice, then the window goes, and its remaining messages are pumped before
  // ExitInstance ends the application.
  theApp.m_pStartGame->Release();
  theApp.m_pStartGame = nullptr;
  theApp.m_pMainWnd->DestroyWindow();
  m_ui.PumpUntilIdle();
  theApp.ExitInstance();
  EXPECT_FALSE(CNamedMutex::Exists("tavelo"));
}

TEST_F(AppStart, SecondStandAloneCopyEndsAtOnceAndLeavesTheSettings) {
  CNamedMutex first;
  ASSERT_TRUE(first.Create("tavelo"));
  TempDir::Write(Ini(), "[tavelo]\r\nsavetype=3\r\n");
  // The record need not exist, because the start ends at the taken mutex name.
  EXPECT_FALSE(Start({"/tmp/game.gor"}));
  theApp.ExitInstance();
  EXPECT_EQ(TempDir::Read(Ini()), "[tavelo]\r\nsavetype=3\r\n");
  // The refused copy must not take over or release the mutex of the first one.
  EXPECT_TRUE(first.IsOwned());
}

// A start with nothing to do answers with the usage and an exit code, and touches nothing.
TEST_F(AppStart, StartsWithNothingToDoAnswerWithTheUsage) {
  struct Case {
    std::vector<std::string> args;
    int code;
    bool onStdout;
    const char* firstLine;
  };
  // Help that was asked for goes to stdout with code 0; a start that cannot proceed goes to stderr
  // with code 2. The last row shows that an unknown option refuses the start even after a record
  // path.
  const Case cases[] = {
      {{}, 2, false, "tavelo: nothing to open: no record file, and not started by a lobby"},
      {{"--help"}, 0, true, "usage: tavelo [RECORD.gor"},
      {{"-h"}, 0, true, "usage: tavelo [RECORD.gor"},
      {{"/?"}, 0, true, "usage: tavelo [RECORD.gor"},
      {{"-x"}, 2, false, "tavelo: unknown option -x"},
      {{"/tmp/game.gor", "--verbose"}, 2, false, "tavelo: unknown option --verbose"},
  };
  for (const Case& c : cases) {
    std::string line = c.args.empty() ? "(none)" : c.args[0];
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Start(c.args)) << line;
    // ExitInstance runs while both streams are still captured, so anything it prints is checked
    // too.
    const int code = theApp.ExitInstance();
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.code) << line;
    const std::string& said = c.onStdout ? out : err;
    // Cuts the output at its first newline and then to the expected length, so the table may give
    // just the beginning of a line. Without a newline, find returns npos and substr keeps the
    // whole text.
    EXPECT_EQ(said.substr(0, said.find('\n')).substr(0, std::strlen(c.firstLine)), c.firstLine) << line;
    EXPECT_NE(said.find("usage: tavelo "), std::string::npos) << line;
    EXPECT_TRUE((c.onStdout ? err : out).empty()) << line;
    EXPECT_FALSE(IniExists()) << line;
    EXPECT_FALSE(RegKeyExists(HKEY_CLASSES_ROOT, ".gor")) << line;
    EXPECT_FALSE(CNamedMutex::Exists("tavelo")) << line;
  }
}

TEST_F(AppStart, ShowWindowOpensOneFrameWithTheSettings) {
  TempDir::Write(Ini(), "[tavelo]\r\nshowontop=1\r\n");
  ASSERT_TRUE(Start({"-Embedding"}));
  IStartGame* game = CreateGame();
  ASSERT_NE(game, nullptr);
  game->SetSubType(1, GAMETYPE_GO, 1, 0);
  game->SetWatchStyle(2);
  EXPECT_EQ(game->ShowWindow(), S_OK);
  m_ui.PumpUntilIdle();
  CWnd* frame = theApp.m_pMainWnd;
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(::IsWindowVisible(frame->m_hWnd));
  EXPECT_TRUE(frame->GetExStyle() & WS_EX_TOPMOST);  // read from Tavelo.ini before the frame was made
  EXPECT_EQ(theApp.m_pStartGame, game);
  HWND titled = m_ui.FindTopLevel("翠岫围棋");
  EXPECT_EQ(titled, frame->m_hWnd);
  EXPECT_TRUE(m_ui.Screenshot(m_dir / "window.png"));

  EXPECT_EQ(game->ShowWindow(), S_OK);  // again: the same frame
  m_ui.PumpUntilIdle();
  EXPECT_EQ(theApp.m_pMainWnd, frame);
  // Counting visible top-level windows catches a second frame that m_pMainWnd alone would not
  // reveal.
  EXPECT_EQ(m_ui.Find([](HWND h) { return ::GetParent(h) == nullptr && ::IsWindowVisible(h); }).size(), 1u);
  game->Release();
  frame->DestroyWindow();
  theApp.ExitInstance();
  // ShowWindow loaded the settings, so this shutdown writes them. The check searches for one line
  // because the saved file holds all six settings, not just the one written above.
  EXPECT_NE(TempDir::Read(Ini()).find("showontop=1\r\n"), std::string::npos);
}

TEST_F(AppStart, ASecondShowWindowMakesNoSecondConnection) {
  // Declared before the server that uses it, so it is destroyed after it.
  sock::UiSockLoop serverLoop;
  testsupport::FakeGameServer server{serverLoop};
  SetProtocolValues(DefaultProtocolValues());
  ASSERT_TRUE(Start({"-Embedding"}));
  IStartGame* game = CreateGame();
  ASSERT_NE(game, nullptr);
  PERSON me{};
  me.id = 501;
  std::strcpy(me.username, "me");
  me.seatno = 0;
  me.status = 4;
  GAMESTR ip{}, name{};
  std::strcpy(ip.str, "127.0.0.1");
  std::strcpy(name.str, "me");
  game->SetSubType(1, GAMETYPE_GO, 1, 0);
  game->SetSeatNum(2);
  game->SetWatchStyle(0);  // online
  // The interface takes the port as a signed short. A port above 32767 keeps its 16 bits but turns
  // negative: 40000 becomes -25536.
  game->SetGameSockIp(&ip, static_cast<SHORT>(server.Port()));
  game->AddPerson(&me);
  game->SetMyID(501);
  game->SetMe(&name);
  EXPECT_EQ(game->ShowWindow(), S_OK);
  // The first login must have arrived before the second ShowWindow, so that the counts below start
  // from a finished connection.
  ASSERT_TRUE(m_ui.PumpUntil([&] { return server.FramesOfType(TYPE_LOGIN) == 1; }));
  EXPECT_EQ(game->ShowWindow(), S_OK);
  // The result is ignored on purpose: this waits for something that must not happen, and normally
  // runs to its limit before the counts are checked.
  m_ui.PumpUntil([&] { return server.Sessions().size() > 1; }, 200);
  EXPECT_EQ(server.Sessions().size(), 1u);
  EXPECT_EQ(server.FramesOfType(TYPE_LOGIN), 1);
  game->Release();
  theApp.m_pMainWnd->DestroyWindow();
  m_ui.PumpUntilIdle();
  theApp.ExitInstance();
}

TEST_F(AppStart, OtherGameTypesGetAMessageAndNoWindow) {
  ASSERT_TRUE(Start({"-Embedding"}));
  IStartGame* game = CreateGame();
  ASSERT_NE(game, nullptr);
  game->SetSubType(1, 104, 1, 0);
  // The answer is queued first because the box opens inside ShowWindow. That call still returns
  // S_OK, so the refusal shows only in the message and the missing window.
  m_ui.AnswerMessageBox("104", IDOK);
  EXPECT_EQ(game->ShowWindow(), S_OK);
  EXPECT_EQ(theApp.m_pMainWnd, nullptr);
  EXPECT_EQ(m_ui.MessageBoxes().size(), 1u);
  game->Release();
  theApp.ExitInstance();
}

// A record (at an on-disk path) of `moves` moves that capture nothing: black along row 3 and then row 5, white along
// row 15 and then row 13.
void WriteRecord(const std::string& path, int moves) {
  GameRecord record;
  record.m_nSeatCount = 2;
  record.m_nUserId[0] = 7, record.m_nUserId[1] = 8;
  record.m_nOrder[0] = 0, record.m_nOrder[1] = 1;
  record.m_strName[0] = "张三", record.m_strName[1] = "李四";
  record.m_nKomi = 7;
  record.m_nUndoLimit = 10;
  for (int i = 0; i < moves; ++i) {
    const int n = i / 2;
    MoveRecord move{};
    move.m_nKind = 2;
    move.m_nColor = static_cast<SHORT>(i % 2);
    move.m_nPieceKind = 1;
    // Here n counts the moves of one colour. Columns run from 0 to 18, then the second row begins:
    // move 36 is black at column 18, row 3, and move 38 is black at column 0, row 5. Points stay
    // distinct up to 76 moves; beyond that they repeat.
    const int x = n % 19, y = i % 2 == 0 ? (n < 19 ? 3 : 5) : (n < 19 ? 15 : 13);
    // A point is packed as column times 100 plus row, so column 18, row 15 gives 1815.
    move.m_nFrom = move.m_nTo = x * 100 + y;
    move.m_nRound = static_cast<SHORT>(n + 1);
    record.m_Moves.push_back(move);
  }
  record.m_nMoveCount = static_cast<SHORT>(moves);
  CFile file(FromHostPath(path), CFile::modeCreate | CFile::modeWrite);
  CArchive ar(&file, CArchive::store);
  record.Serialize(ar);
  // The archive buffers its output, so it must be closed while the file is still open.
  ar.Close();
  file.Close();
}

// Shutdown sits in TearDown so that it also runs when an ASSERT leaves a test early. The base
// TearDown comes last because ExitInstance may save the settings, and their folder follows from
// the module path that the base resets.
class RecordStart : public AppStart {
 protected:
  void TearDown() override {
    if (theApp.m_pStartGame) theApp.m_pStartGame->Release();
    theApp.m_pStartGame = nullptr;
    if (theApp.m_pMainWnd && theApp.m_pMainWnd->m_hWnd) theApp.m_pMainWnd->DestroyWindow();
    m_ui.PumpUntilIdle();
    theApp.ExitInstance();
    AppStart::TearDown();
  }
  // Equals the number of moves for records from WriteRecord, since nothing in them is captured.
  size_t Stones() const { return GetDiagram()->GetBoardMap().size(); }
};

TEST_F(RecordStart, ARecordIsReplayedSilentlyToItsLastPosition) {
  const std::string path = m_dir / Cp936ToUtf8("对局 1.gor");
  WriteRecord(path, 40);
  ASSERT_TRUE(Start({"\"" + path + "\""}));  // as the shell quotes it
  m_ui.PumpUntilIdle();
  ASSERT_NE(theApp.m_pMainWnd, nullptr);
  EXPECT_TRUE(::IsWindowVisible(theApp.m_pMainWnd->m_hWnd));
  // With 40 moves each colour has 20, one more than a row holds, so both rows of each colour are
  // reached.
  EXPECT_EQ(Stones(), 40u);
  EXPECT_EQ(g_nGameState, 2);
  EXPECT_TRUE(m_ui.PlayedSounds().empty()) << "replayed moves make no sound";
  EXPECT_TRUE(m_ui.MessageBoxes().empty());
  // The local table: the first seat is mine, and the players carry the recorded names.
  CPlayerManager* players = GetPlayerManager();
  EXPECT_EQ(players->GetMySeat(), 0);
  EXPECT_EQ(FixedToString(players->FindBySeat(0)->nickname), "张三");
  EXPECT_EQ(FixedToString(players->FindBySeat(1)->nickname), "李四");
}

TEST_F(RecordStart, QuotesAreStrippedOnceAndNothingElse) {
  // Quotes go only as a pair, and only the outer one, so a lone quote stays. The last row passes
  // UTF-8 bytes and expects the literal's own encoding, CP936.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"\"/tmp/a.gor\"", "/tmp/a.gor"}, {"/tmp/a.gor", "/tmp/a.gor"}, {"/tmp/game1", "/tmp/game1"},
               {"\"\"x\"\"", "\"x\""}, {"\"", "\""}, {"/tmp/\xE5\xAF\xB9.gor", "/tmp/对.gor"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(RecordPathFromCommandLine(c.in), c.out);
  }
}

TEST_F(RecordStart, ADamagedRecordShowsAMessageAndKeepsTheWindow) {
  const std::string path = m_dir / "bad.gor";
  // The explicit length is needed because the data begins with zero bytes, at which a plain C
  // string would end.
  TempDir::Write(path, std::string("\0\0\0\0\0\0\xF0\x3F\xFF\xFF\x7F", 11));
  m_ui.AnswerMessageBox("文件版本太低,无法进行续盘!", IDOK);
  ASSERT_TRUE(Start({path}));
  m_ui.PumpUntilIdle();
  // No answer left over means that a box with the expected text did appear.
  EXPECT_EQ(m_ui.PendingAnswers(), 0u);
  ASSERT_NE(theApp.m_pMainWnd, nullptr);
  EXPECT_EQ(Stones(), 0u);
}

TEST_F(RecordStart, ARecordWithoutMovesSaysSo) {
  const std::string path = m_dir / "empty.gor";
  WriteRecord(path, 0);
  // The global may still hold a record from an earlier test in this process; clearing it makes the
  // null check at the end speak for this start.
  delete g_pResumeRecord;
  g_pResumeRecord = nullptr;
  m_ui.AnswerMessageBox("不存在走子纪录，不能续盘！", IDOK);
  ASSERT_TRUE(Start({path}));
  m_ui.PumpUntilIdle();
  EXPECT_EQ(m_ui.PendingAnswers(), 0u);
  EXPECT_EQ(Stones(), 0u);
  EXPECT_EQ(g_pResumeRecord, nullptr);
}

}  // namespace
