// Territory judgement. Two clients count the same position and confirm each other's result, so the
// passes run exactly in this order and every walk visits regions in ascending number and the points
// of a region in ascending code. A region is "decided" once it has an owner (0 or 1) and "neutral"
// while its owner is -1; the decided flag of a region only stops its owner test from running twice.
#include "model/GoDiagram.h"

namespace {
constexpr SHORT kNeutral = -1;
constexpr int kBoardLines = 19;
}  // namespace

bool CGoDiagram::HasStoneAt(PointCode code) const { return GetBoardMap().count(code) != 0; }

SHORT CGoDiagram::StoneColorAt(PointCode code) const {
  auto it = GetBoardMap().find(code);
  return it == GetBoardMap().end() ? kNeutral : it->second->GetColor();
}

void CGoDiagram::JudgeTerritory() {
  if (GetBoardMap().empty()) return;
  m_mapOwner.clear();
  BuildEmptyRegions();
  for (auto& [number, region] : m_mapRegions) DecideRegionOwner(region);
  MergeSameOwnerRegions();
  MergeNeutralRegions(false);
  MergeSameOwnerRegions();
  ResolveNeutralByJoin();
  MergeSameOwnerRegions();
  TrimNeutralRegions();
  AssignSurroundedNeutral();
  // A point in several regions ends with the owner of the highest-numbered one.
  for (const auto& [number, region] : m_mapRegions) {
    for (const auto& [code, value] : region.points) m_mapOwner[code] = region.owner;
  }
}

void CGoDiagram::BuildEmptyRegions() {
  m_mapEmpty.clear();
  m_mapRegions.clear();
  for (SHORT y = 0; y < kBoardLines; ++y) {
    for (SHORT x = 0; x < kBoardLines; ++x) {
      const PointCode code = CBasePoint(x, y).GetCode();
      if (!HasStoneAt(code)) m_mapEmpty[code] = false;
    }
  }
  SHORT next = 0;
  for (const auto& [code, visited] : m_mapEmpty) {
    if (visited || HasStoneAt(code)) continue;
    Region region;
    FloodRegion(CBasePoint::FromCode(code), region);
    m_mapRegions[next++] = std::move(region);
  }
}

void CGoDiagram::FloodRegion(CBasePoint point, Region& region) {
  const PointCode code = point.GetCode();
  const bool stone = HasStoneAt(code);
  const SHORT colour = stone ? StoneColorAt(code) : kNeutral;
  region.points[code] = colour;
  if (!stone) {
    if (auto it = m_mapEmpty.find(code); it != m_mapEmpty.end()) it->second = true;
  }
  for (int direction = 0; direction < 4; ++direction) {
    CBasePoint neighbour = point;
    if (!StepToNeighbour(direction, &neighbour)) continue;
    const PointCode next = neighbour.GetCode();
    if (region.points.count(next)) continue;
    if (!HasStoneAt(next)) {
      // Empty points are entered only from empty points, and only once.
      if (stone) continue;
      auto it = m_mapEmpty.find(next);
      if (it == m_mapEmpty.end() || it->second) continue;
    } else if (stone && StoneColorAt(next) != colour) {
      // From a stone only its own chain is followed.
      continue;
    }
    FloodRegion(neighbour, region);
  }
}

bool CGoDiagram::IsRegionEnclosed(const Region& region, SHORT colour) const {
  for (const auto& [code, value] : region.points) {
    if (value == colour) continue;
    for (int direction = 0; direction < 4; ++direction) {
      CBasePoint neighbour = CBasePoint::FromCode(code);
      if (StepToNeighbour(direction, &neighbour) && !region.points.count(neighbour.GetCode())) return false;
    }
  }
  return true;
}

void CGoDiagram::DecideRegionOwner(Region& region) const {
  if (region.decided) return;
  region.decided = true;
  // White stones whose every neighbour lies in the region are dead inside black's area.
  Region withoutWhite = region;
  int whites = 0;
  for (auto& [code, value] : withoutWhite.points) {
    if (value == 1) {
      ++whites;
      value = kNeutral;
    }
  }
  if (whites == 0 || IsRegionEnclosed(withoutWhite, 0)) {
    region.owner = 0;
    return;
  }
  Region withoutBlack = region;
  int blacks = 0;
  for (auto& [code, value] : withoutBlack.points) {
    if (value == 0) {
      ++blacks;
      value = kNeutral;
    }
  }
  if (blacks == 0 || IsRegionEnclosed(withoutBlack, 1)) region.owner = 1;
  // Otherwise the owner stays as it was.
}

CGoDiagram::Region CGoDiagram::TrialJoin(const Region& a, const Region& b) const {
  // A copy of a, owner included, with every entry of b written over it; when the owner test finds
  // no owner, the join keeps the owner a had.
  Region join = a;
  for (const auto& [code, value] : b.points) join.points[code] = value;
  join.decided = false;
  DecideRegionOwner(join);
  return join;
}

SHORT CGoDiagram::FindOwnerOfPoint(PointCode code) const {
  for (const auto& [number, region] : m_mapRegions) {
    if (region.owner != kNeutral && region.points.count(code)) return region.owner;
  }
  return kNeutral;
}

SHORT CGoDiagram::FindRegionOfPoint(CBasePoint point) const {
  for (const auto& [number, region] : m_mapRegions) {
    if (region.owner != kNeutral && region.points.count(point.GetCode())) return number;
  }
  return -1;
}

void CGoDiagram::MergeSameOwnerRegions() {
  bool merged = true;
  while (merged) {
    merged = false;
    for (auto it = m_mapRegions.begin(); it != m_mapRegions.end(); ++it) {
      Region& x = it->second;
      if (x.owner == kNeutral) continue;
      // The partner is the region found for the last point that has one.
      auto partner = m_mapRegions.end();
      for (const auto& [code, value] : x.points) {
        for (auto other = m_mapRegions.begin(); other != m_mapRegions.end(); ++other) {
          if (other != it && other->second.owner == x.owner && other->second.points.count(code)) {
            partner = other;
            break;
          }
        }
      }
      if (partner == m_mapRegions.end()) continue;
      for (const auto& [code, value] : partner->second.points) x.points[code] = value;
      m_mapRegions.erase(partner);
      merged = true;
      break;
    }
  }
}

void CGoDiagram::MergeNeutralRegions(bool force) {
  bool merged = true;
  while (merged) {
    merged = false;
    for (auto it = m_mapRegions.begin(); it != m_mapRegions.end(); ++it) {
      Region& n = it->second;
      if (n.owner != kNeutral) continue;
      // The first point of n that lies in another neutral region names the partner.
      auto partner = m_mapRegions.end();
      for (const auto& [code, value] : n.points) {
        for (auto other = m_mapRegions.begin(); other != m_mapRegions.end(); ++other) {
          if (other != it && other->second.owner == kNeutral && other->second.points.count(code)) {
            partner = other;
            break;
          }
        }
        if (partner != m_mapRegions.end()) break;
      }
      if (partner == m_mapRegions.end()) continue;
      Region join = TrialJoin(n, partner->second);
      if (join.owner == kNeutral && !force) continue;
      n = std::move(join);
      m_mapRegions.erase(partner);
      merged = true;
      break;
    }
  }
}

void CGoDiagram::ResolveNeutralByJoin() {
  for (auto it = m_mapRegions.begin(); it != m_mapRegions.end(); ++it) {
    Region& n = it->second;
    if (n.owner != kNeutral) continue;
    // Every point of n is examined, even after n has taken an owner: the last successful join
    // decides. A trial join keeps n's owner when its own test finds none, so once n has an owner,
    // a join that finds none counts as a success with that same owner.
    for (const auto& [p, value] : n.points) {
      for (auto f = m_mapRegions.begin(); f != m_mapRegions.end(); ++f) {
        if (f == it) continue;
        const Region& other = f->second;
        if (other.points.count(p)) {
          if (other.owner == kNeutral) break;
          const SHORT owner = TrialJoin(n, other).owner;
          if (owner != kNeutral) {
            n.owner = owner;
            break;
          }
          continue;
        }
        bool found = false;
        for (int direction = 0; direction < 4; ++direction) {
          CBasePoint neighbour = CBasePoint::FromCode(p);
          if (!StepToNeighbour(direction, &neighbour)) continue;
          const PointCode code = neighbour.GetCode();
          if (n.points.count(code) || !other.points.count(code)) continue;
          if (other.owner == kNeutral) break;
          const SHORT owner = TrialJoin(n, other).owner;
          if (owner != kNeutral) {
            n.owner = owner;
            found = true;
            break;
          }
        }
        if (found) break;
      }
    }
  }
}

void CGoDiagram::TrimNeutralRegions() {
  MergeNeutralRegions(true);
  for (auto& [number, n] : m_mapRegions) {
    if (n.owner != kNeutral) continue;
    // Removing one point does not change whether another lies in a decided region, so one scan
    // removes what a scan restarted after every removal would.
    for (auto p = n.points.begin(); p != n.points.end();) {
      bool inDecided = false;
      for (const auto& [other, region] : m_mapRegions) {
        if (other != number && region.owner != kNeutral && region.points.count(p->first)) {
          inDecided = true;
          break;
        }
      }
      p = inDecided ? n.points.erase(p) : std::next(p);
    }
  }
}

void CGoDiagram::AssignSurroundedNeutral() {
  for (auto& [number, n] : m_mapRegions) {
    if (n.owner != kNeutral) continue;
    bool any = false;
    bool same = true;
    SHORT owner = kNeutral;
    for (const auto& [code, value] : n.points) {
      for (int direction = 0; direction < 4; ++direction) {
        CBasePoint neighbour = CBasePoint::FromCode(code);
        if (!StepToNeighbour(direction, &neighbour) || n.points.count(neighbour.GetCode())) continue;
        const SHORT found = FindOwnerOfPoint(neighbour.GetCode());
        if (!any) {
          owner = found;
          any = true;
        } else if (found != owner) {
          same = false;
        }
      }
    }
    if (any && same && owner != kNeutral) n.owner = owner;
  }
}
