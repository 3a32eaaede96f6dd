// The records the lobby passes through IStartGame. They cross the process boundary as bytes, so
// their layouts are fixed (4-byte alignment, 8-bit CP936 text).
#pragma once

#include <cstddef>
#include <cstdint>

// Fixes the byte layout of the lobby's two text buffers and its user record. The fields of PERSON
// stand in wire order with natural padding, and the static_asserts stop the build when a size or a
// checked offset moves. PersonRecord::CopyFromPerson takes a PERSON apart field by field, so a
// change here has to be matched there.
struct GAMESTR {
  char str[100];
};
static_assert(sizeof(GAMESTR) == 100);

struct BIG_GAMESTR {
  char str[500];
};
static_assert(sizeof(BIG_GAMESTR) == 500);

// The lobby's record of one user.
struct PERSON {
  std::uint32_t id;
  char username[34];
  char nickname[34];
  std::int16_t sex;
  std::int16_t priority;
  std::uint16_t forbidtype;
  std::int16_t headpicid;
  std::int16_t ismember;
  std::int16_t level;
  std::int32_t wealth;
  std::int32_t money;
  std::int16_t groupid;
  std::int16_t reserved1;
  std::int32_t ip;
  std::int32_t proxyip;
  std::int16_t networkspeed;
  // Two padding bytes come before this field: networkspeed ends at 106, and a 32-bit value starts
  // at a multiple of 4, hence 108.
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
  std::int16_t reserved2;
  std::int32_t teamid;
  std::int16_t status;
  std::int16_t deskno;
  std::int16_t seatno;
  std::int16_t watchno;
  // A text may fill its array without a terminator, so copy it with CopyTextField, which stops at
  // the array's end.
  char m_sSRemark[40];
  char m_sDRemark[20];
  char m_sCRemark[20];
  char school_name[20];
  char level_name[20];
  std::int16_t ismyfriend;
  std::int16_t ismydislike;
};
static_assert(sizeof(PERSON) == 284);
// These offsets catch a swap or a changed type that leaves the total size at 284.
static_assert(offsetof(PERSON, username) == 4 && offsetof(PERSON, nickname) == 38);
static_assert(offsetof(PERSON, sex) == 72 && offsetof(PERSON, level) == 82);
static_assert(offsetof(PERSON, wealth) == 84 && offsetof(PERSON, groupid) == 92);
static_assert(offsetof(PERSON, ip) == 96 && offsetof(PERSON, networkspeed) == 104);
static_assert(offsetof(PERSON, link_num) == 108 && offsetof(PERSON, is_permit_watch) == 124);
static_assert(offsetof(PERSON, gamescore) == 128 && offsetof(PERSON, score_level) == 144);
static_assert(offsetof(PERSON, teamid) == 148 && offsetof(PERSON, status) == 152);
static_assert(offsetof(PERSON, watchno) == 158 && offsetof(PERSON, m_sSRemark) == 160);
static_assert(offsetof(PERSON, m_sDRemark) == 200 && offsetof(PERSON, m_sCRemark) == 220);
static_assert(offsetof(PERSON, school_name) == 240 && offsetof(PERSON, level_name) == 260);
static_assert(offsetof(PERSON, ismyfriend) == 280 && offsetof(PERSON, ismydislike) == 282);
