#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "table/PersonRecord.h"

namespace {

TEST(PersonRecord, FreshRecordIsReset) {
  PersonRecord r;
  EXPECT_EQ(r.deskno, -1);
  EXPECT_EQ(r.seatno, -1);
  EXPECT_EQ(r.watchno, -1);
  EXPECT_EQ(r.order, -1);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.id, 0u);
  EXPECT_STREQ(r.username, "");
  EXPECT_STREQ(r.level_name, "");
}

TEST(PersonRecord, CopyFromPersonMapsByName) {
  PERSON p;
  std::memset(&p, 0, sizeof(p));
  p.id = 50001336;
  std::strcpy(p.username, "matchuser001");
  std::strcpy(p.nickname, "黑方");
  p.sex = 1;
  p.level = 11;
  p.groupid = -3;  // 16 bits in PERSON, 32 in the record: sign-extended
  p.gamescore = 1234;
  p.status = 4;
  p.deskno = 7;
  p.seatno = 1;
  p.watchno = 2;
  p.ismyfriend = 1;
  p.ismydislike = -1;
  std::memset(p.level_name, 'L', sizeof(p.level_name));  // 20 bytes, no terminator
  std::memset(p.m_sSRemark, 'R', sizeof(p.m_sSRemark));

  PersonRecord r;
  r.CopyFromPerson(&p);
  EXPECT_EQ(r.id, 50001336u);
  EXPECT_STREQ(r.username, "matchuser001");
  EXPECT_STREQ(r.nickname, "黑方");
  EXPECT_EQ(r.sex, 1);
  EXPECT_EQ(r.level, 11);
  EXPECT_EQ(r.groupid, -3);
  EXPECT_EQ(r.gamescore, 1234);
  EXPECT_EQ(r.status, 4);
  EXPECT_EQ(r.deskno, 7);
  EXPECT_EQ(r.seatno, 1);
  EXPECT_EQ(r.watchno, 2);
  EXPECT_EQ(r.ismyfriend, 1);
  EXPECT_EQ(r.ismydislike, -1);
  EXPECT_EQ(std::string(r.level_name), std::string(20, 'L'));
  // The remark target is as large as its source, so one character gives way to the terminator.
  EXPECT_EQ(std::string(r.m_sSRemark), std::string(39, 'R'));
  EXPECT_EQ(r.order, -1);  // until the player table assigns orders
}

// The lobby's PERSON as it crosses the process boundary: 284 bytes in host (little-endian) order.
struct LobbyBytes {
  std::vector<unsigned char> bytes;
  LobbyBytes& i16(int v) { return le(v, 2); }
  LobbyBytes& i32(long long v) { return le(v, 4); }
  LobbyBytes& text(const char* s, size_t n) {
    const size_t len = std::min(std::strlen(s), n);
    bytes.insert(bytes.end(), s, s + len);
    bytes.insert(bytes.end(), n - len, 0);
    return *this;
  }
  LobbyBytes& pad(size_t n) {
    bytes.insert(bytes.end(), n, 0xEE);  // reserved bytes carry noise: nothing may read them
    return *this;
  }
  LobbyBytes& le(long long v, int n) {
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    return *this;
  }
};

TEST(PersonRecord, CopyFromPersonReadsTheLobbysByteLayout) {
  LobbyBytes b;
  b.i32(0x80000102);       //   0 id (unsigned)
  b.text("user", 34);      //   4 username
  b.text("nick", 34);      //  38 nickname
  b.i16(1);                //  72 sex
  b.i16(2);                //  74 priority
  b.i16(0xFFFE);           //  76 forbidtype (unsigned)
  b.i16(3);                //  78 headpicid
  b.i16(4);                //  80 ismember
  b.i16(5);                //  82 level
  b.i32(600000);           //  84 wealth
  b.i32(-7);               //  88 money
  b.i16(-8).pad(2);        //  92 groupid (16 bits), 94 reserved
  b.i32(0x0100007F);       //  96 ip
  b.i32(0x0200000A);       // 100 proxyip
  b.i16(9).pad(2);         // 104 networkspeed, 106 alignment
  b.i32(10).i32(11);       // 108 link_num, 112 break_num
  b.i32(12).i32(13);       // 116 startgame_num, 120 forceexit_num
  b.i16(14).pad(2);        // 124 is_permit_watch, 126 alignment
  b.i32(1500).i32(16);     // 128 gamescore, 132 winnum
  b.i32(17).i32(18);       // 136 losenum, 140 equalnum
  b.i16(19).pad(2);        // 144 score_level, 146 reserved
  b.i32(20);               // 148 teamid
  b.i16(5).i16(21);        // 152 status, 154 deskno
  b.i16(1).i16(22);        // 156 seatno, 158 watchno
  b.text("s-remark", 40);  // 160 m_sSRemark
  b.text("d-remark", 20);  // 200 m_sDRemark
  b.text("c-remark", 20);  // 220 m_sCRemark
  b.text("school", 20);    // 240 school_name
  b.text("level", 20);     // 260 level_name
  b.i16(-1).i16(1);        // 280 ismyfriend, 282 ismydislike (16 bits, sign-extended)
  ASSERT_EQ(b.bytes.size(), sizeof(PERSON));
  PERSON p;
  std::memcpy(&p, b.bytes.data(), sizeof(p));

  PersonRecord r;
  r.CopyFromPerson(&p);
  EXPECT_EQ(r.id, 0x80000102u);
  EXPECT_STREQ(r.username, "user");
  EXPECT_STREQ(r.nickname, "nick");
  EXPECT_EQ(r.sex, 1);
  EXPECT_EQ(r.priority, 2);
  EXPECT_EQ(r.forbidtype, 0xFFFE);
  EXPECT_EQ(r.headpicid, 3);
  EXPECT_EQ(r.ismember, 4);
  EXPECT_EQ(r.level, 5);
  EXPECT_EQ(r.wealth, 600000);
  EXPECT_EQ(r.money, -7);
  EXPECT_EQ(r.groupid, -8);
  EXPECT_EQ(r.ip, 0x0100007F);
  EXPECT_EQ(r.proxyip, 0x0200000A);
  EXPECT_EQ(r.networkspeed, 9);
  EXPECT_EQ(r.link_num, 10);
  EXPECT_EQ(r.break_num, 11);
  EXPECT_EQ(r.startgame_num, 12);
  EXPECT_EQ(r.forceexit_num, 13);
  EXPECT_EQ(r.is_permit_watch, 14);
  EXPECT_EQ(r.gamescore, 1500);
  EXPECT_EQ(r.winnum, 16);
  EXPECT_EQ(r.losenum, 17);
  EXPECT_EQ(r.equalnum, 18);
  EXPECT_EQ(r.score_level, 19);
  EXPECT_EQ(r.teamid, 20);
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.deskno, 21);
  EXPECT_EQ(r.seatno, 1);
  EXPECT_EQ(r.watchno, 22);
  EXPECT_STREQ(r.m_sSRemark, "s-remark");
  EXPECT_STREQ(r.m_sDRemark, "d-remark");
  EXPECT_STREQ(r.m_sCRemark, "c-remark");
  EXPECT_STREQ(r.school_name, "school");
  EXPECT_STREQ(r.level_name, "level");
  EXPECT_EQ(r.ismyfriend, -1);
  EXPECT_EQ(r.ismydislike, 1);
  // Taken only from the server's record: they keep their reset values.
  EXPECT_EQ(r.extralong, 0);
  EXPECT_EQ(r.order, -1);
}

// The server's record in host order, with the fields at their offsets.
struct NetBody {
  unsigned char bytes[256] = {};
  template <class T>
  void Put(size_t offset, T v) {
    std::memcpy(bytes + offset, &v, sizeof(v));
  }
};

TEST(PersonRecord, FillFromNetworkTakesOffsetsAndResetsFlags) {
  NetBody b;
  b.Put<std::uint32_t>(0, 1001);
  std::memcpy(b.bytes + 4, "name2", 6);
  std::memset(b.bytes + 38, 'N', 34);  // nickname fills its field
  b.Put<std::int16_t>(72, 0);
  b.Put<std::int16_t>(78, 105);
  b.Put<std::int32_t>(144, 0x0100007F);
  b.Put<std::int32_t>(184, 77);
  b.Put<std::int32_t>(192, 999);
  b.Put<std::int16_t>(216, 5);
  b.Put<std::int16_t>(218, 9);  // deskno: not copied
  b.Put<std::int16_t>(220, 1);
  b.Put<std::int16_t>(222, 3);

  PersonRecord r;
  r.deskno = 12;
  r.teamid = 5;
  std::strcpy(r.school_name, "school");
  r.ismyfriend = 1;
  r.ismydislike = 1;
  r.order = 0;
  r.FillFromNetwork(&b);
  EXPECT_EQ(r.id, 1001u);
  EXPECT_STREQ(r.username, "name2");
  EXPECT_EQ(std::string(r.nickname), std::string(33, 'N'));
  EXPECT_EQ(r.level, 105);
  EXPECT_EQ(r.ip, 0x0100007F);
  EXPECT_EQ(r.extralong, 77);
  EXPECT_EQ(r.gamescore, 999);
  EXPECT_EQ(r.status, 5);
  EXPECT_EQ(r.seatno, 1);
  EXPECT_EQ(r.watchno, 3);
  // Fields the server does not carry keep what the record held; the flags and the order reset.
  EXPECT_EQ(r.deskno, 12);
  EXPECT_EQ(r.teamid, 5);
  EXPECT_STREQ(r.school_name, "school");
  EXPECT_EQ(r.ismyfriend, 0);
  EXPECT_EQ(r.ismydislike, 0);
  EXPECT_EQ(r.order, -1);
}

}  // namespace

namespace {

// Every number taken from the server's record, by its offset there: distinct values, so a field read
// from a neighbour's offset shows.
TEST(PersonRecord, FillFromNetworkTakesEveryNumberFromItsOffset) {
  NetBody b;
  struct Row {
    size_t offset;
    int width;  // 2 or 4 bytes
    long long value;
    std::function<long long(const PersonRecord&)> field;
  };
  const Row rows[] = {
      {0, 4, 0x80000001, [](const PersonRecord& r) { return r.id; }},
      {72, 2, 11, [](const PersonRecord& r) { return r.sex; }},
      {74, 2, 12, [](const PersonRecord& r) { return r.headpicid; }},
      {76, 2, 13, [](const PersonRecord& r) { return r.ismember; }},
      {78, 2, 14, [](const PersonRecord& r) { return r.level; }},
      {80, 2, 15, [](const PersonRecord& r) { return r.priority; }},
      {82, 2, 0xFFF0, [](const PersonRecord& r) { return r.forbidtype; }},
      {84, 4, 17, [](const PersonRecord& r) { return r.wealth; }},
      {88, 4, -18, [](const PersonRecord& r) { return r.money; }},
      {92, 4, 19, [](const PersonRecord& r) { return r.groupid; }},
      {144, 4, 20, [](const PersonRecord& r) { return r.ip; }},
      {160, 4, 21, [](const PersonRecord& r) { return r.proxyip; }},
      {164, 2, 22, [](const PersonRecord& r) { return r.networkspeed; }},
      {168, 4, 23, [](const PersonRecord& r) { return r.link_num; }},
      {172, 4, 24, [](const PersonRecord& r) { return r.break_num; }},
      {176, 4, 25, [](const PersonRecord& r) { return r.startgame_num; }},
      {180, 4, 26, [](const PersonRecord& r) { return r.forceexit_num; }},
      {184, 4, 27, [](const PersonRecord& r) { return r.extralong; }},
      {188, 2, 28, [](const PersonRecord& r) { return r.is_permit_watch; }},
      {192, 4, 29, [](const PersonRecord& r) { return r.gamescore; }},
      {196, 4, 30, [](const PersonRecord& r) { return r.winnum; }},
      {200, 4, 31, [](const PersonRecord& r) { return r.losenum; }},
      {204, 4, 32, [](const PersonRecord& r) { return r.equalnum; }},
      {208, 2, -33, [](const PersonRecord& r) { return r.score_level; }},
      {216, 2, 4, [](const PersonRecord& r) { return r.status; }},
      {220, 2, 1, [](const PersonRecord& r) { return r.seatno; }},
      {222, 2, 36, [](const PersonRecord& r) { return r.watchno; }},
  };
  for (const Row& row : rows) {
    if (row.width == 2) {
      b.Put<std::uint16_t>(row.offset, static_cast<std::uint16_t>(row.value));
    } else {
      b.Put<std::uint32_t>(row.offset, static_cast<std::uint32_t>(row.value));
    }
  }
  PersonRecord r;
  r.FillFromNetwork(&b);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.offset);
    EXPECT_EQ(row.field(r), row.value);
  }
}

}  // namespace
