// The people at the table: the players by seat, everybody else (watchers) by user id, which of them is
// the local user, which seat moves first and which is to move, and the capture counters per colour.
// One instance per process, made by GetPlayerManager.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/base/WinTypes.h"
#include "table/PersonRecord.h"

struct UserInfoBody;

class CPlayerManager {
 public:
  CPlayerManager();
  virtual ~CPlayerManager();
  CPlayerManager(const CPlayerManager&) = delete;
  CPlayerManager& operator=(const CPlayerManager&) = delete;

  // Takes the record over: a player under its seat, anybody else under its user id. A record already
  // stored under that key is replaced; it stays alive (others may still point to it) until the table
  // goes.
  void AddLobbyPerson(PersonRecord* person, bool isPlayer);
  // A person from the server's user record (host order): status 4 goes to the players under the seat,
  // anybody else to the watchers under the user id. A known key refills its record.
  void AddPerson(const UserInfoBody* body);
  // Deletes the first watcher with this id; players are never removed. False when none matched.
  bool RemovePerson(std::uint32_t id);
  // The record RemovePerson(id) would delete, or null.
  PersonRecord* FindRemovable(std::uint32_t id) const;

  // Every look-up searches the players in seat order, then the watchers in id order.
  bool HasPerson(std::uint32_t id) const { return FindById(id) != nullptr; }
  PersonRecord* FindById(std::uint32_t id) const;
  // By seat number; a watcher of the seat is found when the seat has no player.
  PersonRecord* FindBySeat(SHORT seat) const;
  PersonRecord* FindByOrder(SHORT order) const;

  void SetMyId(std::uint32_t id) { m_nMyId = id; }
  std::uint32_t GetMyId() const { return m_nMyId; }
  // The id of the first record whose user name equals the text byte for byte; unchanged when none.
  void SetMeByName(const char* username);
  PersonRecord* GetMe() const { return FindById(m_nMyId); }
  SHORT GetMySeat() const;
  SHORT GetMyOrder() const;
  bool SetOrderById(std::uint32_t id, SHORT order);
  SHORT GetSeatOrder(SHORT seat) const;

  SHORT GetFirstSeat() const { return m_nFirstSeat; }
  void SetFirstSeat(SHORT seat) { m_nFirstSeat = seat; }
  SHORT GetTurnSeat() const { return m_nTurnSeat; }
  void SetTurnSeat(SHORT seat) { m_nTurnSeat = seat; }
  // The local user's seat equals the turn seat (also when both are -1).
  bool IsMyTurn() const { return GetMySeat() == m_nTurnSeat; }
  bool IsSeatOccupied(SHORT seat) const { return m_Players.count(seat) != 0; }

  // The next occupied seat in the given direction, modulo g_nSeatCount, the start seat tried last;
  // -1 for a negative seat or when no seat is occupied. With g_nSeatCount 0: seat +/- 1.
  SHORT NextSeat(SHORT seat, bool forward) const;
  // Moves the turn seat to the next occupied seat in the given direction.
  void AdvanceTurn(bool forward);
  // Gives the first seat's player (and that seat's watchers) the start order and the following
  // occupied seats the following orders.
  void AssignOrders(SHORT start);

  SHORT GetPrisoners(int color) const { return m_nPrisoners[color ? 1 : 0]; }
  // Adds n (may be negative) to the capturing colour's counter; no counter stays below 0.
  void AddPrisoners(int color, SHORT n);

  const std::map<SHORT, PersonRecord*>& Players() const { return m_Players; }
  const std::map<std::uint32_t, PersonRecord*>& Others() const { return m_Others; }

 private:
  template <class Pred>
  PersonRecord* FindFirst(Pred pred) const;
  void SetWatchersOrder(SHORT seat, SHORT order);
  PersonRecord* Own(PersonRecord* person);

  std::map<SHORT, PersonRecord*> m_Players;         // by seat number
  std::map<std::uint32_t, PersonRecord*> m_Others;  // watchers, by their full user id
  std::uint32_t m_nMyId = 0;
  SHORT m_nFirstSeat = -1;
  SHORT m_nTurnSeat = -1;
  SHORT m_nPrisoners[2] = {0, 0};
  // Every record the table was given or made, alive until it is removed or the table goes.
  std::vector<std::unique_ptr<PersonRecord>> m_Owned;
};

// The process-wide player table, NULL until GetPlayerManager makes it.
extern CPlayerManager* g_pPlayerManager;
CPlayerManager* GetPlayerManager();
void DestroyPlayerManager();
