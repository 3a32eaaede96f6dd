// One record of the bodies of TYPE_AVATARLIST (3110) and TYPE_AVATARUPDATE (3111): the avatar file
// of one person. 176 bytes, numbers big-endian on the wire; only the user id, the file name and the
// kind are used, the rest is carried unchanged.
//
//   offset size field
//        0    4 user id
//        4   20 five numbers, not used
//       24    2 number, not used
//       26   72 text, not used
//       98    2 number, not used
//      100   72 avatar file name, relative to the avatar folder, zero-terminated
//      172    2 kind: 1 Flash movie, any other value a picture
//      174    2 padding
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base/WireBody.h"

struct AvatarInfo : WireBody<AvatarInfo, 176> {
  std::uint32_t m_nUserId = 0;
  std::int32_t m_nNumbers[5] = {-1, -1, -1, -1, -1};
  std::uint16_t m_nNumber24 = 0;
  char m_szText[72] = {};
  std::uint16_t m_nNumber98 = 0xFFFF;
  char m_szFileName[72] = {};
  std::uint16_t m_nKind = 0;
  BYTE m_Pad[2] = {};

  template <class V>
  void Fields(V&& v) {
    v(m_nUserId), v(m_nNumbers), v(m_nNumber24), v(m_nNumber98), v(m_nKind);
  }
};
static_assert(sizeof(AvatarInfo) == 176);
static_assert(offsetof(AvatarInfo, m_nNumber98) == 98 && offsetof(AvatarInfo, m_szFileName) == 100 &&
              offsetof(AvatarInfo, m_nKind) == 172);
