// Bodies of the table and connection messages (3xxx and TYPE_VERSION). Same rules as the game bodies:
// wire layout in memory, big-endian fields, signed 16-bit fields, pad and unset fields sent as 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "wire/GameBodies.h"

// TYPE_VERSION 691 (defined, never sent): {user id, 1, 2}.
struct VersionBody : WireBody<VersionBody, 12> {
  i32 m_nUserId = 0;
  i32 m_nValue1 = 1;
  i32 m_nValue2 = 2;
  template <class V>
  void Fields(V&& v) {
    v(m_nUserId), v(m_nValue1), v(m_nValue2);
  }
};

// TYPE_LOGIN 3001, sent after each successful connection. Never received: Read does nothing.
struct LoginBody : WireBody<LoginBody, 16> {
  std::uint32_t m_nUserId = 0;
  i16 m_nDeskNo = 0;
  i16 m_nSeat = 0;
  i16 m_nWatchNo = 0;
  i16 m_nServiceType = 0;
  i16 m_nGameType = 0;
  i16 m_nGameSubType = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nUserId), v(m_nDeskNo), v(m_nSeat), v(m_nWatchNo), v(m_nServiceType), v(m_nGameType),
        v(m_nGameSubType);
  }
  void Read() {}
  void Write(MessageBuffer& out, MessageHeader* header = nullptr) {
    Fields(SwapFields{});
    if (!header) {
      out.Copy(this, Size());
      return;
    }
    MessageBuffer head;
    header->Write(head);
    out.Join(head.GetData(), MessageHeader::Size(), this, Size());
  }
};

// TYPE_USERSTATE 3002: {user id, status word a, status word b}.
struct UserStateBody : WireBody<UserStateBody, 8> {
  std::uint32_t m_nUserId = 0;
  i16 m_nStateA = 0;
  i16 m_nStateB = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nUserId), v(m_nStateA), v(m_nStateB);
  }
};

// TYPE_JOINRESULT 3003: {not read, result (1 connected, 0 failed), not read, pad, user id}.
struct JoinResultBody : WireBody<JoinResultBody, 12> {
  i16 m_nField0 = 0;
  i16 m_nResult = 0;
  i16 m_nField4 = 0;
  BYTE m_Pad6[2] = {};
  std::uint32_t m_nUserId = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nField0), v(m_nResult), v(m_nField4), v(m_nUserId);
  }
};

// TYPE_QUITEARLY 3005: {user id, seat, pad}; made by the send path from an early TYPE_QUIT.
struct QuitEarlyBody : WireBody<QuitEarlyBody, 8> {
  std::uint32_t m_nUserId = 0;
  i16 m_nSeat = 0;
  BYTE m_Pad6[2] = {};
  template <class V>
  void Fields(V&& v) {
    v(m_nUserId), v(m_nSeat);
  }
};

// TYPE_SEQUENCE 3010: the server's counters; only these three fields are converted.
struct SequenceBody : WireBody<SequenceBody, 28> {
  BYTE m_Unused0[8] = {};
  std::uint32_t m_nSequence_Comm = 0;  // becomes g_nSequenceComm
  BYTE m_Unused12[4] = {};
  std::uint32_t m_nSequence_Client = 0;  // becomes g_nSequenceClient
  BYTE m_Unused20[4] = {};
  std::uint32_t m_nSequence_Server = 0;  // becomes g_nSequenceServer
  template <class V>
  void Fields(V&& v) {
    v(m_nSequence_Comm), v(m_nSequence_Client), v(m_nSequence_Server);
  }
};

// TYPE_USERBREAK 3016: {the user who lost the link, two words converted but not read}.
struct UserBreakBody : WireBody<UserBreakBody, 8> {
  std::uint32_t m_nUserId = 0;
  i16 m_nField4 = 0;
  i16 m_nField6 = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nUserId), v(m_nField4), v(m_nField6);
  }
};

// TYPE_QUIT 3026: {user id (0 when sent), seat, reason or flag}.
struct QuitBody : WireBody<QuitBody, 8> {
  std::uint32_t m_nUserId = 0;
  i16 m_nSeat = 0;
  i16 m_nReason = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nUserId), v(m_nSeat), v(m_nReason);
  }
};

// TYPE_USERLEAVE 3027: {user id, seat, watchno, field (0 when sent), pad}.
struct UserLeaveBody : WireBody<UserLeaveBody, 12> {
  std::uint32_t m_nUserId = 0;
  i16 m_nSeat = 0;
  i16 m_nWatchNo = 0;
  i16 m_nField8 = 0;
  BYTE m_Pad10[2] = {};
  template <class V>
  void Fields(V&& v) {
    v(m_nUserId), v(m_nSeat), v(m_nWatchNo), v(m_nField8);
  }
};

// TYPE_QUITREQUEST 3031: {user id, seat, field (the quit dialog sends 1)}.
struct QuitRequestBody : WireBody<QuitRequestBody, 8> {
  std::uint32_t m_nUserId = 0;
  i16 m_nSeat = 0;
  i16 m_nField6 = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nUserId), v(m_nSeat), v(m_nField6);
  }
};

// TYPE_QUITANSWER 3032: {answerer's id, answerer's seat, pad, requester's id, requester's seat, refused}.
struct QuitAnswerBody : WireBody<QuitAnswerBody, 16> {
  std::uint32_t m_nUserId = 0;
  i16 m_nSeat = 0;
  BYTE m_Pad6[2] = {};
  std::uint32_t m_nRequesterId = 0;
  i16 m_nRequesterSeat = 0;
  i16 m_nRefused = 0;  // 1 refused or timed out, 0 agreed
  template <class V>
  void Fields(V&& v) {
    v(m_nUserId), v(m_nSeat), v(m_nRequesterId), v(m_nRequesterSeat), v(m_nRefused);
  }
};

// TYPE_QUITWARN 3033: {not read, pad, the user warned, not read, pad}.
struct QuitWarnBody : WireBody<QuitWarnBody, 12> {
  i16 m_nField0 = 0;
  BYTE m_Pad2[2] = {};
  std::uint32_t m_nUserId = 0;
  i16 m_nField8 = 0;
  BYTE m_Pad10[2] = {};
  template <class V>
  void Fields(V&& v) {
    v(m_nField0), v(m_nUserId), v(m_nField8);
  }
};

// TYPE_ACTIONFAIL 3041: only the reason at offset 16 is read.
struct ActionFailBody : WireBody<ActionFailBody, 20> {
  i16 m_nField0 = 0;
  BYTE m_Pad2[2] = {};
  i32 m_nField4 = 0;
  i32 m_nField8 = 0;
  i32 m_nField12 = 0;
  i32 m_nReason = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nField0), v(m_nField4), v(m_nField8), v(m_nField12), v(m_nReason);
  }
};

// TYPE_ANTIADDICT 3045: {seat, notice kind: 1 winnings halved, 2 winnings zero}.
struct AntiAddictBody : WireBody<AntiAddictBody, 4> {
  i16 m_nSeat = 0;
  i16 m_nKind = 0;
  template <class V>
  void Fields(V&& v) {
    v(m_nSeat), v(m_nKind);
  }
};

// TYPE_USERLIST 3106 (length / 256 of them) and TYPE_USERENTER 3107: one person at the table.
// Texts and the ranges marked raw are not converted.
struct UserInfoBody : WireBody<UserInfoBody, 256> {
  std::uint32_t id = 0;
  char username[34] = {};
  char nickname[34] = {};
  i16 sex = 0;
  i16 headpicid = 0;
  i16 ismember = 0;
  i16 level = 0;
  i16 priority = 0;
  std::uint16_t forbidtype = 0;
  i32 wealth = 0;
  i32 money = 0;
  i32 groupid = 0;
  BYTE m_Raw96[48] = {};
  i32 ip = 0;
  BYTE m_Raw148[12] = {};
  i32 proxyip = 0;
  i16 networkspeed = 0;
  BYTE m_Pad166[2] = {};
  i32 link_num = 0;
  i32 break_num = 0;
  i32 startgame_num = 0;
  i32 forceexit_num = 0;
  i32 m_nExtra184 = 0;  // copied into the person record's extra 32-bit word
  i16 is_permit_watch = 0;
  BYTE m_Pad190[2] = {};
  i32 gamescore = 0;
  i32 winnum = 0;
  i32 losenum = 0;
  i32 equalnum = 0;
  i16 score_level = 0;
  BYTE m_Pad210[2] = {};
  i32 m_nField212 = 0;
  i16 status = 0;  // 4 player, 5 watcher
  i16 deskno = 0;
  i16 seatno = 0;
  i16 watchno = 0;
  i32 m_nField224 = 0;
  i32 m_nField228 = 0;
  i32 m_nField232 = 0;
  BYTE m_Raw236[20] = {};
  template <class V>
  void Fields(V&& v) {
    v(id), v(sex), v(headpicid), v(ismember), v(level), v(priority), v(forbidtype), v(wealth), v(money),
        v(groupid), v(ip), v(proxyip), v(networkspeed), v(link_num), v(break_num), v(startgame_num),
        v(forceexit_num), v(m_nExtra184), v(is_permit_watch), v(gamescore), v(winnum), v(losenum),
        v(equalnum), v(score_level), v(m_nField212), v(status), v(deskno), v(seatno), v(watchno),
        v(m_nField224), v(m_nField228), v(m_nField232);
  }
};

static_assert(offsetof(JoinResultBody, m_nUserId) == 8);
static_assert(offsetof(SequenceBody, m_nSequence_Comm) == 8 &&
              offsetof(SequenceBody, m_nSequence_Client) == 16 &&
              offsetof(SequenceBody, m_nSequence_Server) == 24);
static_assert(offsetof(QuitAnswerBody, m_nRequesterId) == 8 && offsetof(QuitAnswerBody, m_nRefused) == 14);
static_assert(offsetof(QuitWarnBody, m_nUserId) == 4 && offsetof(QuitWarnBody, m_nField8) == 8);
static_assert(offsetof(ActionFailBody, m_nReason) == 16);
static_assert(offsetof(UserInfoBody, username) == 4 && offsetof(UserInfoBody, nickname) == 38 &&
              offsetof(UserInfoBody, sex) == 72 && offsetof(UserInfoBody, wealth) == 84 &&
              offsetof(UserInfoBody, ip) == 144 && offsetof(UserInfoBody, proxyip) == 160 &&
              offsetof(UserInfoBody, networkspeed) == 164 && offsetof(UserInfoBody, link_num) == 168 &&
              offsetof(UserInfoBody, m_nExtra184) == 184 && offsetof(UserInfoBody, is_permit_watch) == 188 &&
              offsetof(UserInfoBody, gamescore) == 192 && offsetof(UserInfoBody, score_level) == 208 &&
              offsetof(UserInfoBody, m_nField212) == 212 && offsetof(UserInfoBody, status) == 216 &&
              offsetof(UserInfoBody, watchno) == 222 && offsetof(UserInfoBody, m_nField224) == 224 &&
              offsetof(UserInfoBody, m_Raw236) == 236);

// Every record has exactly its wire size.
#define TAVELO_BODY_SIZE(T) static_assert(sizeof(T) == T::Size(), #T " has its wire size")
TAVELO_BODY_SIZE(NewGameBody);
TAVELO_BODY_SIZE(ReadyBody);
TAVELO_BODY_SIZE(GameInfoBody);
TAVELO_BODY_SIZE(TimeRequestBody);
TAVELO_BODY_SIZE(TimeAnswerBody);
TAVELO_BODY_SIZE(ExchangeRequestBody);
TAVELO_BODY_SIZE(ExchangeAnswerBody);
TAVELO_BODY_SIZE(ResumeRequestBody);
TAVELO_BODY_SIZE(ResumeAnswerBody);
TAVELO_BODY_SIZE(StartBody);
TAVELO_BODY_SIZE(GameBeginBody);
TAVELO_BODY_SIZE(MoveRecord);
TAVELO_BODY_SIZE(UndoRequestBody);
TAVELO_BODY_SIZE(UndoAnswerBody);
TAVELO_BODY_SIZE(DrawRequestBody);
TAVELO_BODY_SIZE(DrawAnswerBody);
TAVELO_BODY_SIZE(SealRequestBody);
TAVELO_BODY_SIZE(SealAnswerBody);
TAVELO_BODY_SIZE(ResignBody);
TAVELO_BODY_SIZE(GameEndBody);
TAVELO_BODY_SIZE(TimeoutBody);
TAVELO_BODY_SIZE(ResultBody);
TAVELO_BODY_SIZE(RecoverWaitBody);
TAVELO_BODY_SIZE(RecoverReadyBody);
TAVELO_BODY_SIZE(RecoverPlayBody);
TAVELO_BODY_SIZE(CountRequestBody);
TAVELO_BODY_SIZE(CountAgreeBody);
TAVELO_BODY_SIZE(CountResultBody);
TAVELO_BODY_SIZE(CountConfirmBody);
TAVELO_BODY_SIZE(CountAnswerBody);
TAVELO_BODY_SIZE(VersionBody);
TAVELO_BODY_SIZE(LoginBody);
TAVELO_BODY_SIZE(UserStateBody);
TAVELO_BODY_SIZE(JoinResultBody);
TAVELO_BODY_SIZE(QuitEarlyBody);
TAVELO_BODY_SIZE(SequenceBody);
TAVELO_BODY_SIZE(UserBreakBody);
TAVELO_BODY_SIZE(QuitBody);
TAVELO_BODY_SIZE(UserLeaveBody);
TAVELO_BODY_SIZE(QuitRequestBody);
TAVELO_BODY_SIZE(QuitAnswerBody);
TAVELO_BODY_SIZE(QuitWarnBody);
TAVELO_BODY_SIZE(ActionFailBody);
TAVELO_BODY_SIZE(AntiAddictBody);
TAVELO_BODY_SIZE(UserInfoBody);
#undef TAVELO_BODY_SIZE
