/*
 * Runs the board in a real window, feeds it messages and gathers what it does in reply. SetUp puts
 * the board and a recorder window on one link as listeners, and the link writes to a socket object
 * that keeps its frames. The posting and mouse helpers end in Pump, which runs the queue until
 * idle and then notes new dialogs and sounds, so a test can read the outcome at once. Looped-back
 * messages are read from the recorder, outgoing ones from the frames.
 */
#include "tests/window/BoardTestFixture.h"

#include <algorithm>
#include <filesystem>

#include "dialogs/CountdownDialog.h"
#include "dialogs/NoticeDialog.h"

#include <algorithm>

#include "looks/SkinManager.h"
#include "net/LinkHost.h"
#include "platform/sys/ModulePath.h"
#include "platform/sys/Resources.h"
#include "platform/ui/Sound.h"
#include "records/GameRecord.h"
#include "records/ResumeManager.h"
#include "res/ProgramResources.h"
#include "tests/support/SeatedPlayers.h"
#include "window/BoardRegistry.h"

namespace boardtest {

namespace {

std::vector<BYTE> WaveOf(UINT id) {
  HRSRC res = FindResource(nullptr, id, "WAVE");
  if (!res) return {};
  const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(nullptr, res)));
  return std::vector<BYTE>(data, data + SizeofResource(nullptr, res));
}

}  // namespace

// The folder is read once, before the first override, so repeated calls set the same path.
void UseBuiltSkin() {
  // The skins are drawn into the build tree's top folder; the tests run two folders below it.
  static const CString folder = GetModuleFolder();
  SetModulePathForTesting(folder + "..\\..\\tavelo");
}

void BoardTest::SetUp() {
  UseBuiltSkin();
  // A skin loaded (or changed) by an earlier test of the same program would give other geometry.
  delete g_pSkinManager;
  g_pSkinManager = nullptr;
  RegisterProgramResources();
  SetDebugSink([this](const std::string& line) { m_debug.push_back(line); });
  ui::ClearPlayedSounds();

  ResetGlobalValues();
  g_nGameType = GAMETYPE_GO;
  g_nSeatCount = 2;
  // Games that end are saved without a question, into a folder of the test's own.
  g_nSaveType = 1;
  g_strManualPath = m_recordFolder.folder().c_str();

  ASSERT_TRUE(m_top.CreateEx(0, nullptr, "board", WS_POPUP | WS_VISIBLE, CRect(0, 0, 580, 580), nullptr, 0));
  ASSERT_TRUE(m_recorder.CreateEx(0, nullptr, "recorder", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  m_imp = std::make_unique<CGoBoardImp>();
  ASSERT_TRUE(m_imp->CWnd::Create(nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                  CRect(0, 0, 0, 0), &m_top, IDC_BOARDHOST));
  ASSERT_TRUE(m_imp->Create(&m_top, &m_top));
  // The host was created with an empty rectangle; it gets its place and size here, before any
  // message reaches it.
  m_imp->MoveTo(kBoardX, kBoardY, 542, 542);

  m_link = std::make_unique<CServerLink>(m_linkWindow, &m_sock);
  SetLinkHost(m_link.get());
  m_link->AddListener(m_imp->GetWindowHandle());
  m_link->AddListener(m_recorder.GetSafeHwnd());
  SeatPlayers();
  Pump();
}

void BoardTest::TearDown() {
  // Queued envelopes must be handled while their receivers still exist, or the live count below
  // would not reach zero. The host pointer is cleared before the link it points to is deleted.
  Pump();
  SetLinkHost(nullptr);
  m_link.reset();
  m_imp.reset();
  delete g_pResumeRecord;  // owned through the process-wide pointer
  g_pResumeRecord = nullptr;
  m_recorder.DestroyWindow();
  m_top.DestroyWindow();
  SetDebugSink(nullptr);
  EXPECT_EQ(CMessageRev::LiveCount(), 0) << "every envelope is released once";
}

void BoardTest::SeatPlayers(SHORT mySeat, const char* opponentNick) {
  testsupport::SeatTwoPlayers(kMyId, mySeat, "我", kOpponentId, opponentNick);
}

void BoardTest::BeginGame() {
  GameBeginBody begin;
  begin.m_nTurnSeat = 0;
  Post(TYPE_GAMEBEGIN, begin);
  // A failed ASSERT leaves only this helper; the calling test goes on.
  ASSERT_EQ(g_nGameState, 2);
}

void BoardTest::Pump() {
  m_ui.PumpUntilIdle();
  NoteDialogs();
  // Sounds are recognised by comparing their bytes with the WAVE resources; one that matches none
  // of these ids is dropped. m_sounds grows over successive pumps until a test clears it.
  for (const ui::PlayedSound& sound : ui::GetPlayedSounds()) {
    for (UINT id : {501u, 502u, 503u, 504u}) {
      if (sound.wave == WaveOf(id)) m_sounds.push_back(id);
    }
  }
  ui::ClearPlayedSounds();
}

// The handle is remembered, so a dialog that stays open over several pumps is noted once, with the
// text it had when first seen. One that opens and closes within a single pump is missed.
void BoardTest::NoteDialogs() {
  for (HWND h : ui::AllWindows()) {
    if (std::find(m_seenDialogs.begin(), m_seenDialogs.end(), h) != m_seenDialogs.end()) continue;
    CWnd* w = CWnd::FromHandlePermanent(h);
    if (auto* d = dynamic_cast<CCountdownDialog*>(w)) {
      m_seenDialogs.push_back(h);
      m_dialogs.emplace_back(d->GetTitle(), static_cast<const char*>(d->GetPrompt()));
    } else if (auto* t = dynamic_cast<CDialogTest*>(w)) {
      m_seenDialogs.push_back(h);
      m_dialogs.emplace_back("", static_cast<const char*>(t->m_strText));
    }
  }
}

// Message boxes come before dialogs whatever order they appeared in.
std::vector<std::string> BoardTest::Boxes() const {
  std::vector<std::string> out;
  for (const ui::MessageBoxInfo& box : m_ui.MessageBoxes()) out.push_back(box.caption + "|" + box.text);
  for (const auto& [title, prompt] : m_dialogs) out.push_back(title + "|" + prompt);
  return out;
}

std::vector<std::string> BoardTest::BoxTexts() const {
  std::vector<std::string> out;
  for (const ui::MessageBoxInfo& box : m_ui.MessageBoxes()) out.push_back(box.text);
  for (const auto& d : m_dialogs) out.push_back(d.second);
  return out;
}

// The length is passed on as given, so a test can announce fewer bytes than its buffer holds to
// post a truncated body.
void BoardTest::PostRaw(WORD type, const BYTE* body, DWORD length) {
  MessageHeader header(type, length);
  m_link->PostToListeners(header, body);
  Pump();
}

void BoardTest::PostMove(SHORT kind, SHORT colour, SHORT x, SHORT y, SHORT round) {
  MoveRecord move;
  move.m_nKind = kind;
  move.m_nColor = colour;
  move.m_nPieceKind = 1;
  // Both ends are the same point, as a stone is placed and not moved: (3, 3) gives 303.
  move.m_nFrom = move.m_nTo = CBasePoint(x, y).GetCode();
  move.m_nRound = round;
  Post(TYPE_MOVE, move);
}

void BoardTest::Hover(int x, int y) {
  m_ui.MoveTo(m_imp->GetWindowHandle(), POINT{x, y});
  Pump();
}

void BoardTest::Click(int x, int y) {
  m_ui.Click(m_imp->GetWindowHandle(), POINT{x, y});
  Pump();
}

// The recorder listens beside the board, so messages the test itself posted are included.
std::vector<Received> BoardTest::Sent(WORD type) const {
  std::vector<Received> out;
  for (const Received& r : m_recorder.messages) {
    if (r.type == type) out.push_back(r);
  }
  return out;
}

void BoardTest::GoOnline() {
  g_nLocalMode = 0;
  GetCommunicationLayer()->SetConnected(1);
}

std::vector<Received> BoardTest::Wire(WORD type) const {
  std::vector<Received> out;
  for (const std::vector<BYTE>& f : m_sock.frames) {
    // A frame is 32 bytes of header, the body and 17 trailing bytes, so 49 bytes hold an empty
    // body and 69 bytes a body of 20. Shorter frames are skipped, which also keeps the subtraction
    // below from wrapping.
    if (f.size() < 32 + 17) continue;
    // The type is stored high byte first: bytes 1 and 2 give 0x0102.
    const WORD t = static_cast<WORD>(f[0] << 8 | f[1]);
    if (t != type) continue;
    Received r;
    r.type = t;
    r.length = static_cast<DWORD>(f.size() - 32 - 17);
    r.body.assign(f.begin() + 32, f.end() - 17);
    out.push_back(std::move(r));
  }
  return out;
}

int BoardTest::CountRecordFiles() const {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(m_recordFolder.path()))
    if (e.path().extension() == ".gor") ++n;
  return n;
}

bool BoardTest::HasResumeIndex() const { return std::filesystem::exists(m_recordFolder / kResumeIndexName); }

int BoardTest::CountDebug(const std::string& prefix) const {
  return static_cast<int>(std::count_if(m_debug.begin(), m_debug.end(),
                                        [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

}  // namespace boardtest
