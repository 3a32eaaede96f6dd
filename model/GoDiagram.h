// The Go position: the placement hook removes the opponent groups a new stone leaves without
// liberties, counts them as prisoners and records a single-stone ko; the position answers whether a
// stone may be played on a point (ko, suicide) and judges territory at the end of the game.
#pragma once

#include <map>
#include <vector>

#include "model/BaseDiagram.h"

class CGoDiagram : public CBaseDiagram {
 public:
  // One connected area of empty points with every chain of stones that touches it. (Nested: the
  // drawing layer has a Region of its own, and one program holds both.)
  struct Region {
    std::map<PointCode, SHORT> points;  // colour of the stone on the point, -1 for an empty point
    SHORT owner = -1;                   // -1 neutral, 0 black, 1 white
    bool decided = false;               // the owner test has run
  };

  using OwnerMap = std::map<PointCode, SHORT>;
  using RegionMap = std::map<SHORT, Region>;

  ~CGoDiagram() override = default;

  void OnPiecePlaced(SHORT round, SHORT colour, CBasePoint point, IGameBoard* board, int flag) override;
  // Zeroes both capture counters and lifts the ko ban, then resets the position.
  void Reset() override;
  // Puts back the ko ban that held after the half-move now shown.
  void OnHistoryMoved() override;

  // Whether a stone of colour may not be played on the empty point: the ko point, or suicide.
  bool IsForbiddenMove(SHORT colour, CBasePoint point, IGameBoard* board);
  // Whether a stone of colour on point would leave an adjacent opponent group without liberties.
  bool CapturesAny(SHORT colour, CBasePoint point, IGameBoard* board);
  // Depth-first liberty search from point for a group of colour; never steps onto the current point.
  bool HasLiberty(SHORT colour, CBasePoint point, IGameBoard* board);
  bool IsInGroupList(CBasePoint point) const;
  // Moves the point one step (0 left, 1 right, 2 up, 3 down; other numbers leave it) and says whether
  // the result lies on the game board.
  bool StepToNeighbour(int direction, CBasePoint* point) const;

  // Proposes the owner of every point that matters; the result is the owner map.
  void JudgeTerritory();
  const OwnerMap& GetOwnerMap() const { return m_mapOwner; }
  // The counting windows edit the judgement: one point's owner, or the whole map cleared.
  void SetOwner(PointCode code, SHORT owner) { m_mapOwner[code] = owner; }
  void ClearOwners() { m_mapOwner.clear(); }
  const RegionMap& GetRegionMap() const { return m_mapRegions; }
  const std::vector<PointCode>& GetKoList() const { return m_listKo; }
  const std::vector<PointCode>& GetGroupList() const { return m_listGroup; }
  // The number of the first decided region holding the point, or -1.
  SHORT FindRegionOfPoint(CBasePoint point) const;

 private:
  void BuildEmptyRegions();
  void FloodRegion(CBasePoint point, Region& region);
  void DecideRegionOwner(Region& region) const;
  bool IsRegionEnclosed(const Region& region, SHORT colour) const;
  SHORT FindOwnerOfPoint(PointCode code) const;
  Region TrialJoin(const Region& a, const Region& b) const;
  void MergeSameOwnerRegions();
  void MergeNeutralRegions(bool force);
  void ResolveNeutralByJoin();
  void TrimNeutralRegions();
  void AssignSurroundedNeutral();
  bool HasStoneAt(PointCode code) const;
  SHORT StoneColorAt(PointCode code) const;

  std::vector<PointCode> m_listGroup;
  std::map<PointCode, bool> m_mapEmpty;
  RegionMap m_mapRegions;
  OwnerMap m_mapOwner;
  std::vector<PointCode> m_listKo;
  std::map<MoveKey, PointCode> m_mapKoHistory;  // the ban each placed stone left, NO_POINT for none
  CBasePoint m_ptCurrent;
};
