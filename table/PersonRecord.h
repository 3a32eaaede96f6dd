// The program's own record of one person at the table (player, watcher or the local user), made
// from the lobby's PERSON or from the server's 256-byte user record. The player table owns them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/lobby/PersonRecordView.h"
#include "table/LobbyRecords.h"

struct PersonRecord {
  std::uint32_t id;
  char username[34];
  char nickname[34];
  std::int16_t sex;        // non-zero male, 0 female
  std::int16_t headpicid;  // head picture in the lobby's icon library
  std::int16_t ismember;
  std::int16_t level;
  std::int16_t priority;
  std::uint16_t forbidtype;
  std::int32_t wealth;
  std::int32_t money;
  std::int32_t groupid;
  std::int32_t ip;
  std::int32_t proxyip;
  std::int16_t networkspeed;
  std::int32_t link_num;
  std::int32_t break_num;
  std::int32_t startgame_num;
  std::int32_t forceexit_num;
  std::int16_t is_permit_watch;
  std::int32_t gamescore;
  std::int32_t winnum;
  std::int32_t losenum;
  std::int32_t equalnum;
  std::int16_t score_level;
  std::int32_t teamid;
  std::int16_t status;   // 4 a seated player, 5 a watcher (the lobby knows more states)
  std::int16_t deskno;   // -1 when not given
  std::int16_t seatno;   // -1 when not given
  std::int16_t watchno;  // -1 when not given
  // Taken only from the server's record: the three words stay 0, the long comes from its offset 184.
  std::int16_t extraword1;
  std::int16_t extraword2;
  std::int16_t extraword3;
  std::int32_t extralong;
  char m_sSRemark[40];
  char m_sDRemark[20];
  char m_sCRemark[20];
  char school_name[34];
  char level_name[34];
  std::int32_t ismyfriend;
  std::int32_t ismydislike;
  std::int16_t order;  // move order: 0 black (moves first), 1 white, -1 not yet assigned
  char reserved[46];   // keeps the record's in-memory size

  // The reset record: empty texts, deskno/seatno/watchno/order -1, every other number 0.
  PersonRecord() { Reset(); }

  void Reset() {
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    deskno = seatno = watchno = order = -1;
  }

  // Fills the record from the lobby's record; the extra words and the order keep their values.
  void CopyFromPerson(const PERSON* person);

  // Fills the record from the server's 256-byte user record, already in host order. The friend and
  // dislike flags become 0 and the order -1; fields the record does not carry keep their values.
  void FillFromNetwork(const unsigned char (&body)[256]);
  template <class Body>
  void FillFromNetwork(const Body* body) {
    static_assert(sizeof(Body) == 256, "the server's user record is 256 bytes");
    unsigned char bytes[256];
    std::memcpy(bytes, body, sizeof(bytes));
    FillFromNetwork(bytes);
  }
};
static_assert(sizeof(PersonRecord) == 376);
// The lobby's person list reads these fields of the records it is handed.
static_assert(offsetof(PersonRecord, id) == lobby_person::kId &&
              offsetof(PersonRecord, username) == lobby_person::kUserName &&
              offsetof(PersonRecord, nickname) == lobby_person::kNickName &&
              sizeof(PersonRecord::username) == lobby_person::kNameSize &&
              offsetof(PersonRecord, sex) == lobby_person::kSex &&
              offsetof(PersonRecord, headpicid) == lobby_person::kHeadPic &&
              offsetof(PersonRecord, ismember) == lobby_person::kMember &&
              offsetof(PersonRecord, level) == lobby_person::kLevel &&
              offsetof(PersonRecord, gamescore) == lobby_person::kGameScore &&
              offsetof(PersonRecord, winnum) == lobby_person::kWinNum &&
              offsetof(PersonRecord, losenum) == lobby_person::kLoseNum &&
              offsetof(PersonRecord, equalnum) == lobby_person::kEqualNum &&
              offsetof(PersonRecord, status) == lobby_person::kStatus &&
              offsetof(PersonRecord, seatno) == lobby_person::kSeatNo &&
              offsetof(PersonRecord, watchno) == lobby_person::kWatchNo);

// Copies a text field: up to the source's terminator, never more than the source field holds nor
// more than the target can hold with its terminator; the target is always terminated.
template <size_t N, size_t M>
void CopyTextField(char (&target)[N], const char (&source)[M]) {
  static_assert(N > 0);
  const size_t limit = M < N - 1 ? M : N - 1;
  const void* nul = std::memchr(source, '\0', limit);
  const size_t len = nul ? static_cast<size_t>(static_cast<const char*>(nul) - source) : limit;
  std::memcpy(target, source, len);
  std::memset(target + len, 0, N - len);
}

inline void PersonRecord::CopyFromPerson(const PERSON* p) {
  if (!p) return;
  CopyTextField(username, p->username);
  CopyTextField(nickname, p->nickname);
  sex = p->sex;
  headpicid = p->headpicid;
  ismember = p->ismember;
  level = p->level;
  priority = p->priority;
  forbidtype = p->forbidtype;
  wealth = p->wealth;
  money = p->money;
  groupid = p->groupid;
  ip = p->ip;
  proxyip = p->proxyip;
  networkspeed = p->networkspeed;
  link_num = p->link_num;
  break_num = p->break_num;
  startgame_num = p->startgame_num;
  forceexit_num = p->forceexit_num;
  is_permit_watch = p->is_permit_watch;
  gamescore = p->gamescore;
  winnum = p->winnum;
  losenum = p->losenum;
  equalnum = p->equalnum;
  score_level = p->score_level;
  teamid = p->teamid;
  status = p->status;
  deskno = p->deskno;
  seatno = p->seatno;
  watchno = p->watchno;
  CopyTextField(m_sSRemark, p->m_sSRemark);
  CopyTextField(m_sDRemark, p->m_sDRemark);
  CopyTextField(m_sCRemark, p->m_sCRemark);
  CopyTextField(school_name, p->school_name);
  CopyTextField(level_name, p->level_name);
  ismyfriend = p->ismyfriend;
  ismydislike = p->ismydislike;
  id = p->id;
}

namespace person_record_detail {
template <class T>
T At(const unsigned char (&body)[256], size_t offset) {
  T v;
  std::memcpy(&v, body + offset, sizeof(v));
  return v;
}
template <size_t N>
void TextAt(char (&target)[N], const unsigned char (&body)[256], size_t offset) {
  char source[34];
  std::memcpy(source, body + offset, sizeof(source));
  CopyTextField(target, source);
}
}  // namespace person_record_detail

inline void PersonRecord::FillFromNetwork(const unsigned char (&b)[256]) {
  using person_record_detail::At;
  id = At<std::uint32_t>(b, 0);
  person_record_detail::TextAt(username, b, 4);
  person_record_detail::TextAt(nickname, b, 38);
  sex = At<std::int16_t>(b, 72);
  headpicid = At<std::int16_t>(b, 74);
  ismember = At<std::int16_t>(b, 76);
  level = At<std::int16_t>(b, 78);
  priority = At<std::int16_t>(b, 80);
  forbidtype = At<std::uint16_t>(b, 82);
  wealth = At<std::int32_t>(b, 84);
  money = At<std::int32_t>(b, 88);
  groupid = At<std::int32_t>(b, 92);
  ip = At<std::int32_t>(b, 144);
  proxyip = At<std::int32_t>(b, 160);
  networkspeed = At<std::int16_t>(b, 164);
  link_num = At<std::int32_t>(b, 168);
  break_num = At<std::int32_t>(b, 172);
  startgame_num = At<std::int32_t>(b, 176);
  forceexit_num = At<std::int32_t>(b, 180);
  extralong = At<std::int32_t>(b, 184);
  is_permit_watch = At<std::int16_t>(b, 188);
  gamescore = At<std::int32_t>(b, 192);
  winnum = At<std::int32_t>(b, 196);
  losenum = At<std::int32_t>(b, 200);
  equalnum = At<std::int32_t>(b, 204);
  score_level = At<std::int16_t>(b, 208);
  status = At<std::int16_t>(b, 216);
  seatno = At<std::int16_t>(b, 220);
  watchno = At<std::int16_t>(b, 222);
  ismyfriend = 0;
  ismydislike = 0;
  order = -1;
}
