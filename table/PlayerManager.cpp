/*
 * Keeps the people at the table in two maps of plain pointers, while m_Owned alone holds the
 * records' lifetime. Records come in from the lobby or from the server's user record, and the
 * look-ups by id, seat, order or name go through FindFirst. Turn and order handling walk the
 * occupied seats modulo g_nSeatCount, so they depend on that global as well as on the maps.
 * GetPlayerManager makes the instance on first use, and after DestroyPlayerManager the next call
 * makes a new, empty one.
 */
#include "table/PlayerManager.h"

#include <algorithm>
#include <cstring>

#include "model/GlobalState.h"
#include "wire/TableBodies.h"

CPlayerManager* g_pPlayerManager = nullptr;

CPlayerManager::CPlayerManager() = default;
CPlayerManager::~CPlayerManager() = default;

PersonRecord* CPlayerManager::Own(PersonRecord* person) {
  // The pointer is looked up first because a record may be handed in twice; a second unique_ptr to
  // it would delete it twice.
  const bool known =
      std::any_of(m_Owned.begin(), m_Owned.end(), [person](const auto& p) { return p.get() == person; });
  if (!known) m_Owned.emplace_back(person);
  return person;
}

void CPlayerManager::AddLobbyPerson(PersonRecord* person, bool isPlayer) {
  if (!person) return;
  Own(person);
  if (isPlayer) {
    m_Players[person->seatno] = person;
  } else {
    m_Others[person->id] = person;
  }
}

void CPlayerManager::AddPerson(const UserInfoBody* body) {
  if (!body) return;
  // For an unknown key operator[] inserts a null pointer, which is how a new person is recognised.
  // It must be filled before any look-up, since FindFirst dereferences every entry.
  PersonRecord*& slot = body->status == 4 ? m_Players[body->seatno] : m_Others[body->id];
  if (!slot) slot = Own(new PersonRecord());
  // Refilling also sets order back to -1, so a known player has no move order until one is
  // assigned again.
  slot->FillFromNetwork(body);
}

bool CPlayerManager::RemovePerson(std::uint32_t id) {
  for (auto it = m_Others.begin(); it != m_Others.end(); ++it) {
    if (it->second->id != id) continue;
    PersonRecord* person = it->second;
    // The map entry goes before the record is deleted, so that no entry points to freed memory.
    // The pointer was copied first because erase invalidates the iterator.
    m_Others.erase(it);
    std::erase_if(m_Owned, [person](const auto& p) { return p.get() == person; });
    return true;
  }
  return false;
}

PersonRecord* CPlayerManager::FindRemovable(std::uint32_t id) const {
  for (const auto& [key, person] : m_Others)
    if (person->id == id) return person;
  return nullptr;
}

template <class Pred>
PersonRecord* CPlayerManager::FindFirst(Pred pred) const {
  for (const auto& [seat, person] : m_Players) {
    if (pred(*person)) return person;
  }
  for (const auto& [id, person] : m_Others) {
    if (pred(*person)) return person;
  }
  return nullptr;
}

PersonRecord* CPlayerManager::FindById(std::uint32_t id) const {
  return FindFirst([id](const PersonRecord& p) { return p.id == id; });
}

PersonRecord* CPlayerManager::FindBySeat(SHORT seat) const {
  return FindFirst([seat](const PersonRecord& p) { return p.seatno == seat; });
}

PersonRecord* CPlayerManager::FindByOrder(SHORT order) const {
  return FindFirst([order](const PersonRecord& p) { return p.order == order; });
}

void CPlayerManager::SetMeByName(const char* username) {
  if (!username) return;
  const size_t len = std::strlen(username);
  const PersonRecord* me = FindFirst([&](const PersonRecord& p) {
    // Comparing len + 1 bytes includes the terminator, so "Ann" does not match "Anna". The length
    // test keeps memcmp inside the 34-byte field: 33 characters at most.
    return len < sizeof p.username && std::memcmp(p.username, username, len + 1) == 0;
  });
  if (me) m_nMyId = me->id;
}

SHORT CPlayerManager::GetMySeat() const {
  const PersonRecord* me = GetMe();
  return me ? me->seatno : -1;
}

SHORT CPlayerManager::GetMyOrder() const {
  const PersonRecord* me = GetMe();
  return me ? me->order : -1;
}

bool CPlayerManager::SetOrderById(std::uint32_t id, SHORT order) {
  PersonRecord* person = FindById(id);
  if (!person) return false;
  person->order = order;
  return true;
}

SHORT CPlayerManager::GetSeatOrder(SHORT seat) const {
  const PersonRecord* person = FindBySeat(seat);
  return person ? person->order : -1;
}

SHORT CPlayerManager::NextSeat(SHORT seat, bool forward) const {
  if (seat < 0) return -1;
  const int count = g_nSeatCount;
  // Without a seat count there is no ring to walk, and the modulo below would divide by zero.
  if (count == 0) return static_cast<SHORT>(forward ? seat + 1 : seat - 1);
  int s = seat;
  for (int step = 0; step < count; ++step) {
    // Adding count keeps the backward step from going negative: with 4 seats, seat 0 gives (0 - 1
    // + 4) % 4 = 3.
    s = forward ? (s + 1) % count : (s - 1 + count) % count;
    if (IsSeatOccupied(static_cast<SHORT>(s))) return static_cast<SHORT>(s);
  }
  return -1;
}

void CPlayerManager::AdvanceTurn(bool forward) {
  const int count = g_nSeatCount;
  if (count == 0) {
    m_nTurnSeat = static_cast<SHORT>(forward ? m_nTurnSeat + 1 : m_nTurnSeat - 1);
    return;
  }
  // A turn seat outside the table is brought into range before stepping.
  int s = ((m_nTurnSeat % count) + count) % count;
  // With 4 seats and turn seat -1, s starts as 3, so a forward step tries seat 0 first. When no
  // seat is occupied, count steps lead back to the starting value.
  for (int step = 0; step < count; ++step) {
    s = forward ? (s + 1) % count : (s - 1 + count) % count;
    if (IsSeatOccupied(static_cast<SHORT>(s))) break;
  }
  m_nTurnSeat = static_cast<SHORT>(s);
}

void CPlayerManager::SetWatchersOrder(SHORT seat, SHORT order) {
  for (auto& [id, person] : m_Others) {
    if (person->seatno == seat) person->order = order;
  }
}

// Example with 4 seats, of which 0, 2 and 3 are occupied, first seat 2 and start 0: seat 2 gets
// order 0, seat 3 gets 1 and seat 0 gets 2.
void CPlayerManager::AssignOrders(SHORT start) {
  if (m_nFirstSeat == -1 || start == -1) return;
  PersonRecord* first = FindBySeat(m_nFirstSeat);
  if (!first) return;
  first->order = start;
  SetWatchersOrder(m_nFirstSeat, start);
  int i = start;
  SHORT seat = m_nFirstSeat;
  for (;;) {
    seat = NextSeat(seat, true);
    // The walk normally ends on return to the first seat. The bound on i ends it when that seat is
    // not met again, as with g_nSeatCount 0, where NextSeat just counts upwards.
    if (seat < 0 || seat == m_nFirstSeat || i > g_nSeatCount) return;
    ++i;
    PersonRecord* person = FindBySeat(seat);
    if (!person) return;
    person->order = static_cast<SHORT>(i);
    SetWatchersOrder(seat, static_cast<SHORT>(i));
  }
}

void CPlayerManager::AddPrisoners(int color, SHORT n) {
  SHORT& counter = m_nPrisoners[color ? 1 : 0];
  counter = static_cast<SHORT>(counter + n);
  // A negative n can take a counter below zero: 2 with n = -3 gives -1, which is raised to 0.
  for (SHORT& c : m_nPrisoners) c = std::max<SHORT>(c, 0);
}

CPlayerManager* GetPlayerManager() {
  if (!g_pPlayerManager) g_pPlayerManager = new CPlayerManager();
  return g_pPlayerManager;
}

void DestroyPlayerManager() {
  delete g_pPlayerManager;
  g_pPlayerManager = nullptr;
}
