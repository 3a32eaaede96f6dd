// The position of a game with its history by half-move: which piece stands where, what every
// half-move put down, took away and captured, and the move record of every half-move. It applies
// moves, takes back whole rounds and steps the display through the history. Game-neutral; the Go
// rules live in CGoDiagram.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "model/BasePiece.h"
#include "model/BasePoint.h"
#include "model/CaptureSink.h"
#include "model/GameBoard.h"
#include "model/MoveEntry.h"

class CArchive;

class CBaseDiagram {
 public:
  using PieceMap = std::map<PointCode, CBasePiece*>;
  using HistoryMap = std::map<MoveKey, PieceMap>;
  using MoveMap = std::map<MoveKey, MoveEntry>;

  CBaseDiagram() = default;
  CBaseDiagram(const CBaseDiagram&) = delete;
  CBaseDiagram& operator=(const CBaseDiagram&) = delete;
  virtual ~CBaseDiagram();

  // Stores the move given by points, then applies it as ApplyMoveRecord does.
  virtual void ApplyMove(SHORT round, SHORT colour, CBasePoint from, CBasePoint to, IGameBoard* board);
  virtual void SetState(int) {}
  // Makes a piece through the current piece factory and puts it on the point, outside the history
  // (the handicap set-up). An occupied point keeps its piece.
  virtual void CreatePieceAt(CBasePoint point, SHORT kind, SHORT colour, SHORT imageStyle);
  // Owns the piece and puts it on the point (an occupied point keeps its piece).
  virtual void PutPieceAt(CBasePoint point, std::unique_ptr<CBasePiece> piece);
  // 0 when either point is empty or the pieces are of one kind and different colours; else 1 when
  // the piece on from ranks higher, -1 otherwise.
  virtual int ComparePiecesAt(CBasePoint from, CBasePoint to) const;
  // False when either point is empty; else whether the two pieces differ in colour.
  virtual bool IsOtherColorAt(CBasePoint p, CBasePoint q) const;
  // Empties the history maps and the board; the move map stays. The pieces stay owned (and are
  // deleted by Reset or destruction), so nothing leaks.
  virtual void ClearPosition();
  // Called after a move has placed a stone on the point.
  virtual void OnPiecePlaced(SHORT round, SHORT colour, CBasePoint point, IGameBoard* board, int flag);
  // Deletes every piece and empties the board, the history and the move map; round 1. The last and
  // displayed keys keep their values until the next stored record.
  virtual void Reset();
  virtual void Serialize(CArchive&) {}
  // Called after an undo or a step has changed the newest half-move the position shows (the
  // displayed key), so that state kept per half-move follows it.
  virtual void OnHistoryMoved() {}

  // The piece on the point, or null.
  CBasePiece* GetPieceAt(CBasePoint point) const;
  bool HasPieceAt(CBasePoint point, CBasePiece* piece = nullptr) const;
  // Returns whether a piece went onto to.
  bool PlacePiece(SHORT round, SHORT colour, CBasePoint from, CBasePoint to, bool record);
  void RemovePiece(SHORT round, SHORT colour, CBasePoint point, bool record);
  void StoreMoveRecord(const MoveRecord* record);
  // A half-move that was played but is neither stored nor applied (a pass the board receives): it
  // becomes the newest half-move, so that an undo counts it as one of the half-moves it takes back.
  void NoteUnstoredHalfMove(SHORT round, SHORT colour);
  void ApplyMoveRecord(const MoveRecord* record, IGameBoard* board);
  // Takes back whole rounds, the newest half-moves first, passes counted; a and b are passed through
  // by the board and not read. Nothing happens unless that many whole rounds have been played.
  void UndoRounds(int rounds, int a, int b, IGameBoard* board);
  void DropMoveRecord(MoveKey key);

  SHORT GetRound() const { return m_nRound; }
  void SetRound(SHORT round) { m_nRound = round; }
  void NextRound() { ++m_nRound; }

  void StepBack(IGameBoard* board);
  void StepForward(IGameBoard* board);
  void GoToHalfMove(MoveKey key, IGameBoard* board);
  void ReplayRecords(IGameBoard* board);

  const PieceMap& GetBoardMap() const { return m_mapBoard; }
  const HistoryMap& GetAddedMap() const { return m_mapAdded; }
  const HistoryMap& GetRemovedMap() const { return m_mapRemoved; }
  const HistoryMap& GetCapturedMap() const { return m_mapCaptured; }
  const MoveMap& GetMoveMap() const { return m_mapMoves; }
  size_t GetOwnedCount() const { return m_listOwned.size(); }
  bool IsOwned(const CBasePiece* piece) const;
  MoveKey GetLastKey() const { return m_nLastKey; }
  MoveKey GetDisplayedKey() const { return m_nDisplayedKey; }

  // Capture counters: the player table's for the live position, the position's own otherwise.
  SHORT GetPrisoners(SHORT colour) { return Captures().GetPrisoners(colour); }
  void AddPrisoners(SHORT colour, SHORT n) { Captures().AddPrisoners(colour, n); }
  // The diagram registry marks the position it hands out through GetDiagram.
  void SetLivePosition(bool live) { m_bLivePosition = live; }
  bool IsLivePosition() const { return m_bLivePosition; }

 protected:
  MoveKey KeyOf(SHORT round, SHORT colour) const;
  ICaptureSink& Captures();
  HistoryMap& CapturedMap() { return m_mapCaptured; }

 private:
  CBasePiece* Own(std::unique_ptr<CBasePiece> piece);
  // Puts a piece back on an empty point without recording it.
  void RestorePiece(PointCode code, CBasePiece* piece);

  HistoryMap m_mapAdded;
  HistoryMap m_mapRemoved;
  HistoryMap m_mapCaptured;
  std::vector<std::unique_ptr<CBasePiece>> m_listOwned;
  MoveKey m_nLastKey = 0;
  MoveKey m_nDisplayedKey = 0;
  SHORT m_nRound = 1;
  PieceMap m_mapBoard;
  MoveMap m_mapMoves;
  bool m_bLivePosition = false;
  CCaptureCounter m_ownCaptures;
};

// The study board's placeholder until it installs its own Go position.
class CBaseDiagramStudy : public CBaseDiagram {
 public:
  ~CBaseDiagramStudy() override = default;
};
