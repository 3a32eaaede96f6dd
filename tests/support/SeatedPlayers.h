// Two players seated as the server's person list seats them: me at `mySeat`, the other player at the
// other seat, each name both user name and nickname; black (the first seat) is seat 0 and the move
// orders are assigned from it.
#pragma once

#include <cstdint>
#include <cstring>
#include <tuple>

#include "table/PlayerManager.h"
#include "wire/TableBodies.h"

namespace testsupport {

inline void SeatTwoPlayers(std::uint32_t myId, SHORT mySeat, const char* myNick, std::uint32_t otherId,
                           const char* otherNick) {
  CPlayerManager* players = GetPlayerManager();
  for (auto [id, seat, nick] :
       {std::tuple{myId, mySeat, myNick}, std::tuple{otherId, SHORT(1 - mySeat), otherNick}}) {
    UserInfoBody u;
    u.id = id;
    u.status = 4;
    u.seatno = seat;
    std::strncpy(u.username, nick, sizeof u.username - 1);
    std::strncpy(u.nickname, nick, sizeof u.nickname - 1);
    players->AddPerson(&u);
  }
  players->SetMyId(myId);
  players->SetFirstSeat(0);
  players->AssignOrders(0);
}

}  // namespace testsupport
