// The board's handling of the table's game messages.
#include <set>

#include "model/MoveEntry.h"
#include "platform/com/ComError.h"
#include "platform/mfc/FileDialog.h"
#include "records/DialogInput.h"
#include "records/DialogResume.h"
#include "records/GameRecord.h"
#include "tests/window/BoardTestFixture.h"

namespace boardtest {
namespace {

using BoardMessageTest = BoardTest;

MoveRecord Move(SHORT kind, SHORT colour, SHORT x, SHORT y, SHORT round) {
  MoveRecord m;
  m.m_nKind = kind;
  m.m_nColor = colour;
  m.m_nPieceKind = 1;
  m.m_nFrom = m.m_nTo = CBasePoint(x, y).GetCode();
  m.m_nRound = round;
  return m;
}

// Moves in network order, one after the other.
std::vector<BYTE> Pack(const std::vector<MoveRecord>& moves) {
  std::vector<BYTE> out;
  for (MoveRecord m : moves) {
    m.Read();
    const BYTE* p = reinterpret_cast<const BYTE*>(&m);
    out.insert(out.end(), p, p + MoveRecord::Size());
  }
  return out;
}

// A game of n moves on distinct points, black first, in rounds.
std::vector<MoveRecord> Game(int n) {
  std::vector<MoveRecord> moves;
  for (int i = 0; i < n; ++i)
    moves.push_back(Move(2, SHORT(i % 2), SHORT(i % 19), SHORT(i / 19 * 2), SHORT(i / 2 + 1)));
  return moves;
}

TEST_F(BoardMessageTest, MoveKindsPlaceStonesAndPassTheTurn) {
  struct Case {
    SHORT kind;
    PointCode code;
    bool stone;
    SHORT turnAfter;
  } cases[] = {{1, -1, false, 1}, {2, 303, true, 1}, {3, 303, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Post(TYPE_NEWGAME, NewGameBody{});
    Position()->Reset();
    BeginGame();
    MoveRecord m = Move(c.kind, 0, 3, 3, 1);
    m.m_nFrom = m.m_nTo = c.code;
    Post(TYPE_MOVE, m);
    EXPECT_EQ(Position()->HasPieceAt(CBasePoint(3, 3)), c.stone);
    EXPECT_EQ(GetPlayerManager()->GetTurnSeat(), c.turnAfter);
    const std::list<PointCode> marks = c.stone ? std::list<PointCode>{303, 303} : std::list<PointCode>{};
    EXPECT_EQ(Board()->GetLastMoveMarks(), marks);
  }
}

TEST_F(BoardMessageTest, RoundAdvancesWhenTheRightColourComesBack) {
  struct Case {
    SHORT localMode, colour;
    SHORT roundAfter;
  } cases[] = {
      {0, 0, 2},  // online: my own (black) move back
      {0, 1, 1},  // online: the opponent's
      {1, 0, 1},  // local: the local player's colour
      {1, 1, 2},  // local: the other colour completes the round
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "local " << c.localMode << " colour " << c.colour);
    g_nLocalMode = 1;
    Post(TYPE_NEWGAME, NewGameBody{});
    g_nLocalMode = c.localMode;
    Position()->Reset();
    BeginGame();
    Post(TYPE_MOVE, Move(2, c.colour, 9, 9, 1));
    EXPECT_EQ(Position()->GetRound(), c.roundAfter);
  }
}

TEST_F(BoardMessageTest, NewGameResetsAndSendsReady) {
  BeginGame();
  PostMove(2, 0, 3, 3, 1);
  g_nUndoCount = 2;
  g_bShowTerritory = 1;
  Post(TYPE_NEWGAME, NewGameBody{});
  EXPECT_EQ(g_nGameState, 0);
  EXPECT_EQ(g_nUndoCount, 0);
  EXPECT_EQ(g_bShowTerritory, 0);
  EXPECT_EQ(Board()->GetMoveCounter(), 0);
  const std::vector<Received> ready = Sent(TYPE_READY);
  ASSERT_EQ(ready.size(), 1u);
  EXPECT_EQ(ready[0].As<ReadyBody>().m_nSeat, 0);
  EXPECT_EQ(ready[0].As<ReadyBody>().m_nReady, 1);
}

TEST_F(BoardMessageTest, AResumeReplaysSilentlyAndTheNextMoveSounds) {
  GoOnline();
  // The opponent asks to resume a game of 40 moves; the answer agrees.
  std::vector<MoveRecord> moves = Game(41);
  const MoveRecord live = moves.back();
  moves.pop_back();
  ResumeRequestBody head;
  head.m_nField0 = 1;  // the requester's seat
  head.m_nField8 = 2;
  head.m_nField12 = kOpponentId;
  head.m_nField16 = kMyId;
  head.m_nWords[0] = 1;    // order of stored seat 0 (the opponent: white)
  head.m_nWords[1] = 0;    // order of stored seat 1 (me: black)
  head.m_nWords[3] = 0;    // first order
  head.m_nWords[5] = 600;  // basic time
  head.m_nWords[7] = 30;   // period length
  head.m_nWords[14] = 40;
  head.Read();
  std::vector<BYTE> body(reinterpret_cast<BYTE*>(&head), reinterpret_cast<BYTE*>(&head) + 52);
  const std::vector<BYTE> packed = Pack(moves);
  body.insert(body.end(), packed.begin(), packed.end());
  PostRaw(TYPE_RESUMEREQUEST, body.data(), DWORD(body.size()));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "续盘应答|对手[1][me:0]请求续盘，你同意么？");
  ASSERT_NE(g_pResumeRecord, nullptr);
  EXPECT_EQ(g_pResumeRecord->m_Moves.size(), 40u);

  ResumeAnswerBody answer;
  answer.m_nSeat = 1;
  answer.m_nAgree = 1;
  m_sounds.clear();
  Post(TYPE_RESUMEANSWER, answer);
  EXPECT_EQ(g_nGameState, 2);
  EXPECT_EQ(Position()->GetBoardMap().size(), 40u);
  EXPECT_EQ(GetPlayerTimeControl()->GetBasicTime(), 600);
  EXPECT_TRUE(m_sounds.empty()) << "replayed moves are silent";

  Post(TYPE_MOVE, live);
  EXPECT_EQ(m_sounds, std::vector<UINT>{501});
  EXPECT_EQ(Position()->GetBoardMap().size(), 41u);
}

TEST_F(BoardMessageTest, RecoveredMoveListsAreReplayedSilently) {
  RecoverPlayBody play;
  play.m_nFirstSeat = 0;
  play.m_nTotalTime = 900;
  play.m_nMoveCount = 3;
  Post(TYPE_RECOVERPLAY, play);
  EXPECT_EQ(g_nRecoverState, 2);
  EXPECT_EQ(g_nGameState, 2);
  EXPECT_EQ(g_nReplayMoveCount, 3);
  EXPECT_EQ(GetPlayerTimeControl()->GetBasicTime(), 900);

  const std::vector<BYTE> list = Pack(Game(3));
  PostRaw(TYPE_RECOVERMOVES, list.data(), 19);  // no whole move
  EXPECT_TRUE(Position()->GetBoardMap().empty());
  m_sounds.clear();
  PostRaw(TYPE_RECOVERMOVES, list.data(), DWORD(list.size()));
  EXPECT_EQ(Position()->GetBoardMap().size(), 3u);
  EXPECT_TRUE(m_sounds.empty());
  PostRaw(TYPE_RECOVEREND, nullptr, 0);
  EXPECT_EQ(g_nRecoverState, 1);
}

TEST_F(BoardMessageTest, LocalCountRequestIsAgreedAtOnce) {
  for (SHORT mySeat : {0, 1}) {
    SCOPED_TRACE(mySeat);
    GetPlayerManager()->FindById(kMyId)->seatno = mySeat;
    g_bCounting = g_bShowTerritory = 0;
    CountRequestBody request;
    request.m_nSeat = mySeat;
    Post(TYPE_COUNTREQUEST, request);
    const std::vector<Received> agrees = Sent(TYPE_COUNTAGREE);
    ASSERT_FALSE(agrees.empty());
    const CountAgreeBody agree = agrees.back().As<CountAgreeBody>();
    EXPECT_EQ(agree.m_nSeat, 1);
    EXPECT_EQ(agree.m_nAgree, 1);
    EXPECT_EQ(g_bShowTerritory, 1);
    EXPECT_EQ(g_bCounting, mySeat == 1 ? 0 : 1);
  }
}

TEST_F(BoardMessageTest, RefusalsReachOnlyTheAskingSide) {
  GoOnline();
  DrawAnswerBody refused;
  refused.m_nSeat = 0;  // I refused
  Post(TYPE_DRAWANSWER, refused);
  EXPECT_TRUE(Boxes().empty());
  refused.m_nSeat = 1;  // the opponent refused
  Post(TYPE_DRAWANSWER, refused);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"提 示|对方不同意和棋！"});
}

TEST_F(BoardMessageTest, MyOwnUndoRequestCountsNothingMoreWhenItComesBack) {
  // The undo dialog counted the request as it went out (with the count it carries).
  GoOnline();
  g_nUndoCount = 1;
  UndoRequestBody request;
  request.m_nSeat = 0;
  request.m_nCounter = 1;
  request.m_nSteps = 1;
  Post(TYPE_UNDOREQUEST, request);
  EXPECT_EQ(g_nUndoCount, 1);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(BoardMessageTest, GameEndsSaveTheGame) {
  struct Case {
    WORD type;
    SHORT stateAfter;
    bool indexed;  // an agreed seal adjourns the game: its record is listed in the index
  } cases[] = {{TYPE_RESIGN, 3, false}, {TYPE_GAMEEND, 2, false}, {TYPE_TIMEOUT, 3, false}, {TYPE_SEALANSWER, 0, true}};
  GoOnline();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    BeginGame();
    m_ui.Advance(10);  // the file name carries the tick count
    const int before = CountRecordFiles();
    std::vector<BYTE> body(8, 0);
    body[5] = 1;                                 // the seal's agree; not read by the others
    if (c.type == TYPE_TIMEOUT) ExpectBoxes(1);  // "超时判输"
    if (c.type == TYPE_SEALANSWER)               // the sealed game's name, left as proposed
      m_ui.OnModal("请输入续盘名称", [&](HWND dialog) { m_ui.ClickChild(dialog, IDOK); });
    PostRaw(c.type, body.data(), DWORD(body.size()));
    EXPECT_EQ(g_nGameState, c.stateAfter);
    EXPECT_EQ(CountRecordFiles(), before + 1);
    EXPECT_EQ(HasResumeIndex(), c.indexed);
  }
}

TEST_F(BoardMessageTest, HandicapStonesStandWhereTheButtonBoardPutsThem) {
  struct Case {
    SHORT handicap;
    float komi;
    std::set<PointCode> points;
  } cases[] = {
      {0, 7.5f, {}},
      {1, 0.0f, {}},
      {2, 0.0f, {303, 1515}},
      {6, 0.0f, {303, 903, 1503, 315, 1515, 1509}},  // the sides are (9,3) and (15,9)
      {9, 0.0f, {303, 309, 903, 1503, 315, 1515, 1509, 915, 909}},
      {10, 0.0f, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handicap);
    Position()->Reset();
    g_nHandicap = c.handicap;
    Board()->PlaceHandicapStones();
    EXPECT_EQ(g_fKomi, c.komi);
    std::set<PointCode> placed;
    for (const auto& [code, piece] : Position()->GetBoardMap()) {
      placed.insert(code);
      EXPECT_EQ(piece->GetKind(), 0);
      EXPECT_EQ(piece->GetColor(), 0);
    }
    EXPECT_EQ(placed, c.points);
  }
}

// ---- Faults of the received bodies ----

TEST_F(BoardMessageTest, ABodyShorterThanItsRecordIsIgnored) {
  BeginGame();
  const std::vector<BYTE> move = Pack({Move(2, 0, 3, 3, 1)});
  PostRaw(TYPE_MOVE, move.data(), 19);
  EXPECT_FALSE(Position()->HasPieceAt(CBasePoint(3, 3)));
  EXPECT_EQ(Board()->GetMoveCounter(), 0);
  const BYTE begin[4] = {0, 1, 0, 0};
  g_nGameState = 0;
  PostRaw(TYPE_GAMEBEGIN, begin, 3);
  EXPECT_EQ(g_nGameState, 0);
  // The envelopes are released all the same (checked when the test ends).
}

TEST_F(BoardMessageTest, AResumeRequestTakesOnlyTheMovesItsBodyHolds) {
  ResumeRequestBody head;
  head.m_nField0 = 1;
  head.m_nField8 = 300;  // more seats than a record holds
  head.m_nField12 = kOpponentId;
  head.m_nField16 = kMyId;
  head.m_nWords[0] = 1;
  head.m_nWords[1] = 0;
  head.m_nWords[14] = 40;  // claims 40 moves, holds 2
  head.Read();
  std::vector<BYTE> body(reinterpret_cast<BYTE*>(&head), reinterpret_cast<BYTE*>(&head) + 52);
  const std::vector<BYTE> packed = Pack(Game(2));
  body.insert(body.end(), packed.begin(), packed.end());
  PostRaw(TYPE_RESUMEREQUEST, body.data(), DWORD(body.size()));
  ASSERT_NE(g_pResumeRecord, nullptr);
  EXPECT_EQ(g_pResumeRecord->m_nMoveCount, 2);
  EXPECT_EQ(g_pResumeRecord->m_Moves.size(), 2u);
  EXPECT_EQ(g_nReplayMoveCount, 2);

  // The answer looks at the two stored seats only and restores the game.
  ResumeAnswerBody answer;
  answer.m_nSeat = 1;
  answer.m_nAgree = 1;
  Post(TYPE_RESUMEANSWER, answer);
  EXPECT_EQ(g_nGameState, 2);
  EXPECT_EQ(Position()->GetBoardMap().size(), 2u);
}

TEST_F(BoardMessageTest, UndoOfZeroOrFewerStepsUndoesNothing) {
  BeginGame();
  for (const auto& [x, y] : {std::pair{3, 3}, {15, 15}, {3, 15}, {15, 3}}) {
    HoverAndClick(PixelOf(x, y).x, PixelOf(x, y).y);
  }
  ASSERT_EQ(Position()->GetBoardMap().size(), 4u);
  const SHORT round = Position()->GetRound();
  for (SHORT steps : {0, -1, -5}) {
    UndoRequestBody request;
    request.m_nSeat = 0;
    request.m_nSteps = steps;
    Post(TYPE_UNDOREQUEST, request);
    EXPECT_EQ(Position()->GetBoardMap().size(), 4u);
    EXPECT_EQ(Position()->GetRound(), round);
  }
  // One step takes back the last round, and the changed points are the board's own list. The
  // last-move mark moves to the newest stone left, and the cross of the hover before is gone.
  Hover(PixelOf(9, 9).x, PixelOf(9, 9).y);
  ASSERT_FALSE(Board()->GetSelectionMarks().empty());
  UndoRequestBody request;
  request.m_nSeat = 0;
  request.m_nSteps = 1;
  Post(TYPE_UNDOREQUEST, request);
  EXPECT_EQ(Position()->GetBoardMap().size(), 2u);
  const PointCode newest = CBasePoint(15, 15).GetCode();
  EXPECT_EQ(Board()->GetLastMoveMarks(), (std::list<PointCode>{newest, newest}));
  EXPECT_TRUE(Board()->GetSelectionMarks().empty());
  EXPECT_FALSE(Board()->GetChangedPoints().empty());
  // Taking back the first round too leaves no move to mark.
  Post(TYPE_UNDOREQUEST, request);
  EXPECT_TRUE(Position()->GetBoardMap().empty());
  EXPECT_TRUE(Board()->GetLastMoveMarks().empty());
}

TEST_F(BoardMessageTest, AnAgreedUndoAcrossAPassTakesThePassBackAsAHalfMove) {
  GoOnline();
  BeginGame();  // I am black at seat 0
  Post(TYPE_MOVE, Move(2, 0, 3, 3, 1));
  Post(TYPE_MOVE, Move(2, 1, 15, 15, 1));
  Post(TYPE_MOVE, Move(2, 0, 3, 15, 2));
  MoveRecord pass = Move(1, 1, 0, 0, 2);
  pass.m_nFrom = pass.m_nTo = -1;
  Post(TYPE_MOVE, pass);
  ASSERT_TRUE(GetPlayerManager()->IsMyTurn());

  UndoAnswerBody answer;
  answer.m_nSeat = 1;
  answer.m_nSteps = 1;
  answer.m_nAgree = 1;
  Post(TYPE_UNDOANSWER, answer);
  // White's pass and my second stone are taken back: I am to move again, with my second move.
  EXPECT_EQ(Position()->GetBoardMap().size(), 2u);
  EXPECT_TRUE(Position()->HasPieceAt(CBasePoint(15, 15)));
  EXPECT_TRUE(GetPlayerManager()->IsMyTurn());
  HoverAndClick(PixelOf(9, 9).x, PixelOf(9, 9).y);
  ASSERT_EQ(Wire(TYPE_MOVE).size(), 1u);
  EXPECT_EQ(Wire(TYPE_MOVE)[0].As<MoveRecord>().m_nRound, 2);
}

TEST_F(BoardMessageTest, NicknamesFromFixedArraysAreCopiedBounded) {
  GoOnline();
  PersonRecord* opponent = GetPlayerManager()->FindBySeat(1);
  std::memset(opponent->nickname, 'A', sizeof opponent->nickname);  // no terminator
  DrawRequestBody request;
  request.m_nSeat = 1;
  Post(TYPE_DRAWREQUEST, request);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "和棋确认|“" + std::string(sizeof opponent->nickname, 'A') + "”要和棋，您同意么？");
}

// A board whose handling runs into a failing COM call.
class ThrowingBoard : public CGoBoard {
 public:
  void Reset() override { throw _com_error(E_FAIL); }
};

TEST_F(BoardMessageTest, AComErrorEndsTheHandlingAndTheEnvelopeIsStillReleased) {
  ThrowingBoard board;
  ASSERT_TRUE(board.CreateEx(0, nullptr, "throwing", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  auto* envelope = new CMessageRev(TYPE_NEWGAME, 0, nullptr);
  envelope->SetReceiverCount(1);
  ::PostMessage(board.GetSafeHwnd(), WM_GAMEMESSAGE, reinterpret_cast<WPARAM>(envelope), 0);
  Pump();
  EXPECT_EQ(CMessageRev::LiveCount(), 0);
}

TEST_F(BoardMessageTest, SaveOrLoadGoesThroughTheFileDialog) {
  // The position's archive form is empty, so the file is too.
  const std::string path = m_recordFolder / "board.gor";
  m_ui.OnModal("另存为", [&](HWND dialog) {
    ::SetWindowText(m_ui.FindById(dialog, IDC_FILE_NAME), path.c_str());
    m_ui.ClickChild(dialog, IDOK);
  });
  m_ui.AnswerMessageBox("保存成功", IDOK);
  Board()->SaveOrLoad(true);
  EXPECT_EQ(TempDir::Read(path), "");
  m_ui.OnModal("打开", [&](HWND dialog) {
    ::SetWindowText(m_ui.FindById(dialog, IDC_FILE_NAME), path.c_str());
    m_ui.ClickChild(dialog, IDOK);
  });
  m_ui.AnswerMessageBox("载入成功", IDOK);
  Board()->SaveOrLoad(false);
  m_ui.OnModal("打开", [&](HWND dialog) { m_ui.ClickChild(dialog, IDCANCEL); });
  Board()->SaveOrLoad(false);
  EXPECT_EQ(m_ui.PendingAnswers(), 0u);
}

TEST_F(BoardMessageTest, AnAdjournedGameResumesToTheSamePosition) {
  // A local game of six moves with a capture, sealed: its record and its index entry are written.
  BeginGame();
  const SHORT moves[][2] = {{3, 3}, {3, 4}, {15, 15}, {4, 3}, {16, 16}, {2, 3}};
  for (int i = 0; i < 6; ++i) PostMove(2, static_cast<SHORT>(i % 2), moves[i][0], moves[i][1], static_cast<SHORT>(i / 2 + 1));
  Pump();
  const auto before = Position()->GetBoardMap();
  std::set<PointCode> stones;
  for (const auto& [code, piece] : before) stones.insert(code);
  m_ui.OnModal("请输入续盘名称", [&](HWND dialog) {
    ::SetWindowText(m_ui.FindById(dialog, IDC_INPUT_NAME), "周末");
    m_ui.ClickChild(dialog, IDOK);
  });
  SealAnswerBody seal;
  seal.m_nAgree = 1;
  Post(TYPE_SEALANSWER, seal);
  ASSERT_EQ(CountRecordFiles(), 1);
  ASSERT_TRUE(HasResumeIndex());
  // A new game clears the board.
  Post(TYPE_NEWGAME, NewGameBody{});
  Position()->Reset();
  ASSERT_TRUE(Position()->GetBoardMap().empty());

  // The resume dialog lists it under its name; the request replays it silently.
  std::vector<std::string> listed;
  m_ui.OnModal("续盘窗口", [&](HWND dialog) {
    auto* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(m_ui.FindById(dialog, IDC_RESUME_TREE)));
    for (HTREEITEM h = tree->GetRootItem(); h; h = tree->GetNextSiblingItem(h)) listed.push_back(tree->GetItemText(h).str());
    tree->SelectItem(tree->GetRootItem());
    m_ui.ClickChild(dialog, IDC_REQUEST_RESUME);
  });
  m_sounds.clear();
  CDialogResume().DoModal();
  Pump();
  EXPECT_EQ(listed, std::vector<std::string>{"周末"});
  std::set<PointCode> after;
  for (const auto& [code, piece] : Position()->GetBoardMap()) after.insert(code);
  EXPECT_EQ(after, stones);
  EXPECT_EQ(g_nGameState, 2);
  EXPECT_TRUE(m_sounds.empty()) << "the replay makes no sound";
}

}  // namespace
}  // namespace boardtest
