#include <gtest/gtest.h>

#include <cstring>

#include "app/PersonRecord.h"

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
