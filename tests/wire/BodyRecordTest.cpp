/*
 * Checks that message body records convert correctly between host-order fields and big-endian wire
 * bytes. AllBodies builds one BodyCase per listed record through Case, and the first test runs
 * each through size, write, read and short-read checks. The expected bytes are spelled out with
 * WireBytes instead of being produced by the records, so a wrong width or order cannot cancel out
 * between writing and reading. The remaining tests cover a header in front of a body, unused
 * bytes, the large user record and the conversion being its own inverse.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/WireBytes.h"
#include "wire/GameBodies.h"
#include "wire/MessageTypes.h"
#include "wire/TableBodies.h"

namespace {

// One body record: its host-order value, its hand-made wire bytes and its size.
struct BodyCase {
  // Goes into SCOPED_TRACE, so a failure inside the shared loop names its record.
  std::string name;
  int size;
  std::vector<BYTE> wire;
  // Wrapping the typed calls in std::function lets records of unrelated types sit in one vector.
  std::function<std::vector<BYTE>()> write;                // Write of a copy of the value
  std::function<bool(const std::vector<BYTE>&)> readBack;  // ReadFrom the bytes equals the value
};

// T needs a static Size(), Write into a MessageBuffer and a ReadFrom that returns false on
// refusal. Both lambdas capture the value by copy, so the caller's local record may go out of
// scope before they run.
template <class T>
BodyCase Case(const char* name, const T& value, const WireBytes& wire) {
  BodyCase c;
  c.name = name;
  c.size = T::Size();
  c.wire = wire.bytes();
  c.write = [value] {
    // A fresh copy per call keeps the captured value in host order even when Write converts the
    // object in place.
    T copy = value;
    MessageBuffer out;
    copy.Write(out);
    return std::vector<BYTE>(out.GetData(), out.GetData() + T::Size());
  };
  c.readBack = [value](const std::vector<BYTE>& bytes) {
    T got;
    if (!got.ReadFrom(bytes.data(), bytes.size())) return false;
    // Compares the whole object, so gap bytes count as well as named fields. What the wire form
    // has in its pad positions must therefore match what the value holds there.
    return std::memcmp(&got, &value, sizeof(T)) == 0;
  };
  return c;
}

// Each block sets a record's fields and writes the same numbers as wire bytes in layout order. A
// field that is not set here is expected at the value its record starts with, so the wire side
// also pins those defaults. A new record is covered only once it has a case in this list.
std::vector<BodyCase> AllBodies() {
  std::vector<BodyCase> cases;
  {
    NewGameBody b;
    // The second field starts at offset 4, hence the two pad bytes after the first. The wire form
    // is 00 07, the pad, then FF FE for -2.
    b.m_nField0 = 7, b.m_nField4 = -2;
    cases.push_back(Case("NewGame", b, WireBytes().u16(7).pad(2).u16(-2)));
  }
  {
    ReadyBody b;
    // Only the seat is set; the second word is expected to be 1 by default.
    b.m_nSeat = 1;
    cases.push_back(Case("Ready", b, WireBytes().u16(1).u16(1)));
  }
  {
    GameInfoBody b;
    b.m_nField0 = 1, b.m_nTotalTime = 1200, b.m_nSpare = 3, b.m_nPeriodTime = 30, b.m_nPeriods = 5;
    b.m_nHandicap = 2, b.m_nField12 = 6, b.m_nField14 = 7, b.m_nMaxUndoTimes = 3, b.m_nMaxUndoSteps = 4;
    b.m_nFirstSeat = 1;
    cases.push_back(
        Case("GameInfo", b,
             WireBytes().u16(1).u16(1200).u16(3).u16(30).u16(5).u16(2).u16(6).u16(7).u16(3).u16(4).u16(1)));
  }
  {
    TimeRequestBody b;
    b.m_nSeat = 0, b.m_nTotalTime = 600, b.m_nSpare = 1, b.m_nPeriodTime = 20, b.m_nPeriods = 3;
    b.m_nHandicap = 0, b.m_nKomi4 = 30, b.m_nUndoLimit = 2;
    cases.push_back(
        Case("TimeRequest", b, WireBytes().u16(0).u16(600).u16(1).u16(20).u16(3).u16(0).u16(30).u16(2)));
  }
  {
    TimeAnswerBody b;
    b.m_nSeat = 1, b.m_nAgree = 1, b.m_nTotalTime = 600, b.m_nSpare = 1, b.m_nPeriodTime = 20;
    b.m_nPeriods = 3, b.m_nHandicap = 4, b.m_nKomi4 = 0, b.m_nUndoLimit = 2;
    cases.push_back(
        Case("TimeAnswer", b, WireBytes().u16(1).u16(1).u16(600).u16(1).u16(20).u16(3).u16(4).u16(0).u16(2)));
  }
  {
    ExchangeRequestBody b;
    b.m_nSeat = 0, b.m_nNextSeat = 1;
    cases.push_back(Case("ExchangeRequest", b, WireBytes().u16(0).u16(1)));
    ExchangeAnswerBody a;
    a.m_nSeat = 1, a.m_nAgree = 1, a.m_nNextSeat = 0;
    cases.push_back(Case("ExchangeAnswer", a, WireBytes().u16(1).u16(1).u16(0)));
  }
  {
    ResumeRequestBody b;
    // The 16-bit fields at offsets 0 and 8 are each followed by two pad bytes, which puts the
    // 32-bit fields at 4, 12 and 16. The word array then starts at 20.
    b.m_nField0 = 1, b.m_nField4 = 0x01020304, b.m_nField8 = -1, b.m_nField12 = 99, b.m_nField16 = -5;
    WireBytes w;
    w.u16(1).pad(2).u32(0x01020304).u16(-1).pad(2).u32(99).u32(-5);
    // Value and wire word are set in the same pass so their indexes cannot drift apart. The words
    // run from -3 to 1397, covering a negative number and numbers that need both bytes.
    for (int i = 0; i < 15; ++i) b.m_nWords[i] = static_cast<i16>(i * 100 - 3), w.u16(i * 100 - 3);
    // Fifteen words end at offset 50; the pad rounds the record up to 52 bytes.
    w.pad(2);
    cases.push_back(Case("ResumeRequest", b, w));
    ResumeAnswerBody a;
    a.m_nSeat = -1, a.m_nAgree = 1;
    cases.push_back(Case("ResumeAnswer", a, WireBytes().u16(-1).u16(1)));
  }
  {
    StartBody s;
    // Start and GameBegin have the same shape but different defaults in the second word: 1 here, 0
    // for GameBegin.
    s.m_nSeat = 1;
    cases.push_back(Case("Start", s, WireBytes().u16(1).u16(1)));
    GameBeginBody g;
    g.m_nTurnSeat = 1;
    cases.push_back(Case("GameBegin", g, WireBytes().u16(1).u16(0)));
  }
  {
    MoveRecord m;
    // Three words and a pad put the from-point at offset 8 and the to-point at 12. The two closing
    // words bring the record to 20 bytes.
    m.m_nKind = 2, m.m_nColor = 1, m.m_nPieceKind = 1, m.m_nFrom = -1, m.m_nTo = 1518, m.m_nSeconds = 12;
    m.m_nRound = 40;
    // A from-point of -1 goes out as FF FF FF FF.
    cases.push_back(
        Case("Move", m, WireBytes().u16(2).u16(1).u16(1).pad(2).u32(-1).u32(1518).u16(12).u16(40)));
  }
  {
    UndoRequestBody u;
    u.m_nSeat = 0, u.m_nCounter = 2, u.m_nSteps = 3;
    cases.push_back(Case("UndoRequest", u, WireBytes().u16(0).u16(2).u16(3)));
    UndoAnswerBody a;
    a.m_nSeat = 0, a.m_nCounter = 2, a.m_nSteps = 3, a.m_nAgree = 1;
    cases.push_back(Case("UndoAnswer", a, WireBytes().u16(0).u16(2).u16(3).u16(1)));
  }
  {
    DrawRequestBody d;
    // The third word is left alone and expected as 0.
    d.m_nSeat = 1, d.m_nRound = 77;
    cases.push_back(Case("DrawRequest", d, WireBytes().u16(1).u16(77).u16(0)));
    DrawAnswerBody a;
    a.m_nSeat = 0, a.m_nRound = 77, a.m_nAgree = 1;
    cases.push_back(Case("DrawAnswer", a, WireBytes().u16(0).u16(77).u16(1)));
  }
  {
    SealRequestBody s;
    s.m_nSeat = 1, s.m_nRound = 10, s.m_nQuit = 1;
    cases.push_back(Case("SealRequest", s, WireBytes().u16(1).u16(10).u16(1)));
    SealAnswerBody a;
    a.m_nSeat = 0, a.m_nRound = 10, a.m_nAgree = 1, a.m_nFlag = 1;
    cases.push_back(Case("SealAnswer", a, WireBytes().u16(0).u16(10).u16(1).u16(1)));
  }
  {
    ResignBody r;
    // The decided flag is the second word and the seat the third. Both are 1 here;
    // WriteWithHeaderPutsHeaderFirst sets only the seat and so tells them apart.
    r.m_nDecided = 1, r.m_nSeat = 1;
    cases.push_back(Case("Resign", r, WireBytes().u16(0).u16(1).u16(1)));
    GameEndBody e;
    e.m_nSeat = 1, e.m_nField2 = 9;
    cases.push_back(Case("GameEnd", e, WireBytes().u16(1).u16(9)));
    TimeoutBody t;
    t.m_nSeat = 0;
    cases.push_back(Case("Timeout", t, WireBytes().u16(0).u16(1)));
  }
  {
    ResultBody r;
    WireBytes w;
    // The values run from -280000 to 350000. Apart from the zero at index 4 they do not fit 16
    // bits, so a conversion of only half of each field would show.
    for (int i = 0; i < 10; ++i) r.m_nValues[i] = (i - 4) * 70000, w.u32((i - 4) * 70000);
    cases.push_back(Case("Result", r, w));
  }
  {
    RecoverWaitBody r;
    WireBytes w;
    r.m_nField0 = 5;
    w.u16(5).pad(2);
    // Eight 32-bit values fill offsets 4 to 35, so the two closing words land at 36 and 38.
    for (int i = 0; i < 8; ++i) r.m_nValues[i] = i * 1000 + 1, w.u32(i * 1000 + 1);
    r.m_nField36 = -1, r.m_nField38 = 2;
    w.u16(-1).u16(2);
    cases.push_back(Case("RecoverWait", r, w));
  }
  {
    RecoverReadyBody r;
    r.m_nField0 = 1, r.m_nFirstSeat = 1, r.m_nTotalTime = 900, r.m_nSpare = 2, r.m_nPeriodTime = 30;
    r.m_nPeriods = 3, r.m_nMaxUndoTimes = 3, r.m_nMaxUndoSteps = 2, r.m_nField16 = 8, r.m_nField18 = 9;
    r.m_nHandicap = 4, r.m_nField22 = 11;
    cases.push_back(Case(
        "RecoverReady", r,
        WireBytes().u16(1).u16(1).u16(900).u16(2).u16(30).u16(3).u16(3).u16(2).u16(8).u16(9).u16(4).u16(11)));
  }
  {
    RecoverPlayBody r;
    WireBytes w;
    // Walking from the first field works only while all seventeen have the same type and no gap
    // lies between them.
    i16* fields = &r.m_nField0;  // seventeen consecutive 16-bit fields
    for (int i = 0; i < 17; ++i)
      fields[i] = static_cast<i16>(i == 14 ? 3 : i * 11 - 20), w.u16(i == 14 ? 3 : i * 11 - 20);
    cases.push_back(Case("RecoverPlay", r, w));
    // Ties index 14 of the walk to the move count: it gets 3 where the formula would give 134.
    // Inserting or moving a field in the record breaks this check. EXPECT is usable here, while
    // ASSERT would not compile in a function that returns a value.
    EXPECT_EQ(r.m_nMoveCount, 3);
  }
  {
    // The third word is not set and goes out as -1, unlike the zero default of DrawRequest.
    CountRequestBody c;
    c.m_nSeat = 1, c.m_nRound = 120;
    cases.push_back(Case("CountRequest", c, WireBytes().u16(1).u16(120).u16(-1)));
    CountAgreeBody a;
    a.m_nSeat = 0, a.m_nRound = 120, a.m_nAgree = 1;
    cases.push_back(Case("CountAgree", a, WireBytes().u16(0).u16(120).u16(1)));
    CountConfirmBody f;
    f.m_nSeat = 0, f.m_nRound = 120, f.m_nAgree = 1, f.m_nAnsweredType = 674;
    cases.push_back(Case("CountConfirm", f, WireBytes().u16(0).u16(120).u16(1).u16(674)));
    CountAnswerBody n;
    n.m_nSeat = 1, n.m_nRound = 120, n.m_nHasWinner = 1, n.m_nWinnerColor = 0, n.m_nAgree = 1;
    cases.push_back(Case("CountAnswer", n, WireBytes().u16(1).u16(120).u16(1).u16(0).u16(1)));
  }
  {
    static CountResultBody c;  // 2180 bytes: keep it off the stack of the lambdas' copies
    WireBytes w;
    for (int i = 0; i < 4; ++i) c.m_nHeader[i] = static_cast<i16>(i + 1), w.u16(i + 1);
    // Multiplying by 65537 puts the index into both 16-bit halves: 360 becomes 0x01680168. All 361
    // values come first and the 361 words follow as a separate block, not interleaved.
    for (int i = 0; i < 361; ++i) c.m_nPointValues[i] = i * 65537, w.u32(i * 65537);
    for (int i = 0; i < 361; ++i) c.m_nPointWords[i] = static_cast<i16>(-i), w.u16(-i);
    c.m_nSummary1 = 181, c.m_nSummary2 = -180;
    // Header 8, values 1444, words 722 and summaries 4 make 2178 bytes; the pad brings the record
    // to 2180.
    w.u16(181).u16(-180).pad(2);
    cases.push_back(Case("CountResult", c, w));
  }
  {
    VersionBody v;
    // The words 1 and 2 after the user id are defaults of the record.
    v.m_nUserId = 4242;
    cases.push_back(Case("Version", v, WireBytes().u32(4242).u32(1).u32(2)));
  }
  {
    UserStateBody s;
    // The top bit is set to show that a large id survives both directions.
    s.m_nUserId = 0x80000001u, s.m_nStateA = 0, s.m_nStateB = 2;
    cases.push_back(Case("UserState", s, WireBytes().u32(0x80000001u).u16(0).u16(2)));
    JoinResultBody j;
    // Three words end at offset 6, so two pad bytes precede the 32-bit user id at 8.
    j.m_nField0 = 3, j.m_nResult = 1, j.m_nField4 = 4, j.m_nUserId = 70000;
    cases.push_back(Case("JoinResult", j, WireBytes().u16(3).u16(1).u16(4).pad(2).u32(70000)));
    QuitEarlyBody q;
    q.m_nUserId = 12, q.m_nSeat = 1;
    cases.push_back(Case("QuitEarly", q, WireBytes().u32(12).u16(1).pad(2)));
  }
  {
    UserBreakBody u;
    u.m_nUserId = 9, u.m_nField4 = 1, u.m_nField6 = -1;
    cases.push_back(Case("UserBreak", u, WireBytes().u32(9).u16(1).u16(-1)));
    QuitBody q;
    q.m_nUserId = 0, q.m_nSeat = 1, q.m_nReason = 0;
    cases.push_back(Case("Quit", q, WireBytes().u32(0).u16(1).u16(0)));
    UserLeaveBody l;
    // The word after the watch number is a default of 0, and the trailing pad rounds 10 bytes up
    // to 12.
    l.m_nUserId = 77, l.m_nSeat = -1, l.m_nWatchNo = 3;
    cases.push_back(Case("UserLeave", l, WireBytes().u32(77).u16(-1).u16(3).u16(0).pad(2)));
    QuitRequestBody r;
    r.m_nUserId = 77, r.m_nSeat = 0, r.m_nField6 = 1;
    cases.push_back(Case("QuitRequest", r, WireBytes().u32(77).u16(0).u16(1)));
    QuitAnswerBody a;
    // The answering user's id and seat come first. The requester's id has to start at offset 8,
    // which is why the first seat is followed by a pad.
    a.m_nUserId = 78, a.m_nSeat = 1, a.m_nRequesterId = 77, a.m_nRequesterSeat = 0, a.m_nRefused = 1;
    cases.push_back(Case("QuitAnswer", a, WireBytes().u32(78).u16(1).pad(2).u32(77).u16(0).u16(1)));
    QuitWarnBody w;
    w.m_nField0 = 2, w.m_nUserId = 77, w.m_nField8 = 5;
    cases.push_back(Case("QuitWarn", w, WireBytes().u16(2).pad(2).u32(77).u16(5).pad(2)));
  }
  {
    ActionFailBody f;
    f.m_nField0 = 1, f.m_nField4 = 2, f.m_nField8 = 3, f.m_nField12 = 4, f.m_nReason = 5;
    cases.push_back(Case("ActionFail", f, WireBytes().u16(1).pad(2).u32(2).u32(3).u32(4).u32(5)));
    AntiAddictBody a;
    a.m_nSeat = 1, a.m_nKind = 2;
    cases.push_back(Case("AntiAddict", a, WireBytes().u16(1).u16(2)));
  }
  return cases;
}

TEST(BodyRecordTest, WriteSizeAndReadAgainstHandMadeBytes) {
  for (const BodyCase& c : AllBodies()) {
    SCOPED_TRACE(c.name);
    // A wrong size ends the test here, before the calls below compare or read that many bytes.
    // Records later in the list are then not run.
    ASSERT_EQ(c.wire.size(), static_cast<size_t>(c.size));
    EXPECT_EQ(c.write(), c.wire);
    EXPECT_TRUE(c.readBack(c.wire));
    // A body one byte short is refused by the checked read.
    std::vector<BYTE> shorter(c.wire.begin(), c.wire.end() - 1);
    EXPECT_FALSE(c.readBack(shorter));
  }
}

TEST(BodyRecordTest, WriteWithHeaderPutsHeaderFirst) {
  ResignBody r;
  r.m_nSeat = 1;
  MessageHeader header(TYPE_RESIGN, ResignBody::Size());
  MessageBuffer out;
  r.Write(out, &header);
  const BYTE* p = out.GetData();
  EXPECT_EQ(std::vector<BYTE>(p, p + 4), (std::vector<BYTE>{0x02, 0x8B, 0, 0}));  // 651, reserved
  // Write has converted the caller's header in place by now, so its memory can be compared
  // directly with the first 32 bytes sent.
  EXPECT_EQ(std::memcmp(p, &header, 32), 0);
  // The body follows directly at offset 32. Only the seat was set, which leaves the first two
  // words at 0.
  EXPECT_EQ(std::vector<BYTE>(p + 32, p + 38), WireBytes().u16(0).u16(0).u16(1).bytes());
}

TEST(BodyRecordTest, SequenceBodyIgnoresItsUnusedBytes) {
  // The three numbers sit at offsets 8, 16 and 24 of a 28-byte body. Both buffers carry the same
  // numbers and differ only in the bytes between them.
  const std::vector<BYTE> zero = WireBytes().pad(8).u32(5).pad(4).u32(100).pad(4).u32(7);
  const std::vector<BYTE> noisy = WireBytes().pad(8, 0xEE).u32(5).pad(4, 0x11).u32(100).pad(4, 0x22).u32(7);
  for (const auto& bytes : {zero, noisy}) {
    SequenceBody s;
    ASSERT_TRUE(s.ReadFrom(bytes.data(), bytes.size()));
    EXPECT_EQ(s.m_nSequence_Comm, 5u);
    EXPECT_EQ(s.m_nSequence_Client, 100u);
    EXPECT_EQ(s.m_nSequence_Server, 7u);
  }
}

TEST(BodyRecordTest, UserInfoConvertsNumbersAndLeavesTextAndRawRanges) {
  WireBytes w;
  // The id and two text fields of 34 bytes end at offset 72. Text is carried byte by byte, so the
  // double-byte nickname must not be swapped.
  w.u32(0x00012345).text("zhang", 34).text("\xD5\xC5\xC8\xFD", 34);  // CP936 nickname
  // Six words and three 32-bit numbers fill 72 to 95, so the raw range begins at 96.
  w.u16(1).u16(12).u16(1).u16(9).u16(2).u16(0x8001).u32(1000).u32(-20).u32(3);
  w.pad(48, 0xAB).u32(0x7F000001).pad(12, 0xCD).u32(0x0A000001).u16(100).pad(2);
  w.u32(11).u32(12).u32(13).u32(14).u32(0x0BADBEEF).u16(1).pad(2);
  w.u32(1500).u32(20).u32(10).u32(2).u16(7).pad(2).u32(55);
  // This row starts at 216. Four words and three numbers lead to 236, where the last raw range
  // fills the record up to 256.
  w.u16(5).u16(8).u16(1).u16(2).u32(1).u32(2).u32(3).pad(20, 0xEF);
  ASSERT_EQ(w.bytes().size(), 256u);
  UserInfoBody u;
  ASSERT_TRUE(u.ReadFrom(w.bytes().data(), 256));
  EXPECT_EQ(u.id, 0x12345u);
  EXPECT_STREQ(u.username, "zhang");
  // Holds only if the field is unsigned or wider than 16 bits; a signed 16-bit field would yield
  // -32767.
  EXPECT_EQ(u.forbidtype, 0x8001);
  EXPECT_EQ(u.money, -20);
  EXPECT_EQ(u.m_Raw96[0], 0xAB);
  EXPECT_EQ(u.ip, 0x7F000001);
  EXPECT_EQ(u.m_nExtra184, 0x0BADBEEF);
  EXPECT_EQ(u.gamescore, 1500);
  EXPECT_EQ(u.status, 5);
  EXPECT_EQ(u.deskno, 8);
  EXPECT_EQ(u.seatno, 1);
  EXPECT_EQ(u.watchno, 2);
  EXPECT_EQ(u.m_Raw236[19], 0xEF);
  MessageBuffer out;
  u.Write(out);
  // Compares all 256 bytes, so the raw ranges and pads must survive the round trip too, not just
  // the fields checked above.
  EXPECT_EQ(std::vector<BYTE>(out.GetData(), out.GetData() + 256), w.bytes());
}

// Byte swapping undoes itself: the summary word 9 becomes 2304 after one Read and 9 again after
// the second.
TEST(BodyRecordTest, ConvertingTwiceRestoresEveryField) {
  static CountResultBody c;
  for (int i = 0; i < 361; ++i) c.m_nPointValues[i] = i * 3 - 500, c.m_nPointWords[i] = static_cast<i16>(i);
  c.m_nSummary2 = 9;
  static CountResultBody before;
  before = c;
  c.Read();
  // Proves that the first Read changed something; otherwise a Read that did nothing would pass the
  // final comparison.
  EXPECT_NE(std::memcmp(&c, &before, sizeof c), 0);
  c.Read();
  EXPECT_EQ(std::memcmp(&c, &before, sizeof c), 0);
}

}  // namespace
