// The lobby's person record as its person list reads it. The list is handed pointers to records that
// the program owns; it reads the fields it shows at these offsets (the program's record checks them
// against its own layout) and keys its rows by the pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/base/CString.h"
#include "platform/base/FixedString.h"

namespace lobby_person {
constexpr size_t kId = 0;
constexpr size_t kUserName = 4;
constexpr size_t kNickName = 38;
constexpr size_t kNameSize = 34;
constexpr size_t kSex = 72;
constexpr size_t kHeadPic = 74;
constexpr size_t kMember = 76;
constexpr size_t kLevel = 78;
constexpr size_t kGameScore = 128;
constexpr size_t kWinNum = 132;
constexpr size_t kLoseNum = 136;
constexpr size_t kEqualNum = 140;
constexpr size_t kStatus = 152;
constexpr size_t kSeatNo = 156;
constexpr size_t kWatchNo = 158;
}  // namespace lobby_person

struct PersonView {
  std::uint32_t id = 0;
  CString username, nickname;
  std::int16_t sex = 0, headpic = 0, member = 0, level = 0, status = 0, seat = -1, watch = -1;
  std::int32_t score = 0, wins = 0, losses = 0, draws = 0;

  static PersonView Read(const void* record) {
    PersonView v;
    if (!record) return v;
    const auto* b = static_cast<const unsigned char*>(record);
    using namespace lobby_person;
    auto get = [b](size_t offset, auto& field) { std::memcpy(&field, b + offset, sizeof(field)); };
    get(kId, v.id);
    char name[kNameSize];
    std::memcpy(name, b + kUserName, kNameSize);
    v.username = FixedToString(name);
    std::memcpy(name, b + kNickName, kNameSize);
    v.nickname = FixedToString(name);
    get(kSex, v.sex);
    get(kHeadPic, v.headpic);
    get(kMember, v.member);
    get(kLevel, v.level);
    get(kGameScore, v.score);
    get(kWinNum, v.wins);
    get(kLoseNum, v.losses);
    get(kEqualNum, v.draws);
    get(kStatus, v.status);
    get(kSeatNo, v.seat);
    get(kWatchNo, v.watch);
    return v;
  }
};
