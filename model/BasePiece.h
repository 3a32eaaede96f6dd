// A piece standing on a point, and the factories that make pieces for the position.
#pragma once

#include <memory>

#include "platform/base/WinTypes.h"

class CBasePiece {
 public:
  // An empty buffer that lookups copy a piece into.
  CBasePiece() = default;
  CBasePiece(SHORT kind, SHORT colour, SHORT imageStyle)
      : m_nKind(kind), m_nColor(colour), m_nSequence(1), m_nImageStyle(imageStyle) {}
  CBasePiece(const CBasePiece&) = default;
  CBasePiece& operator=(const CBasePiece&) = default;
  virtual ~CBasePiece() = default;

  virtual bool IsOtherColor(CBasePiece piece) const { return m_nColor != piece.m_nColor; }
  virtual bool IsLowerRank(const CBasePiece* piece) const { return m_nKind < piece->m_nKind; }
  virtual bool IsHigherRank(const CBasePiece* piece) const { return m_nKind > piece->m_nKind; }
  virtual bool IsSameRankOtherColor(const CBasePiece* piece) const {
    return m_nColor != piece->m_nColor && m_nKind == piece->m_nKind;
  }

  // Kind (rank): Go 1 for a played stone, 0 for a handicap stone.
  SHORT GetKind() const { return m_nKind; }
  // 0 black, 1 white, -1 none.
  SHORT GetColor() const { return m_nColor; }
  // The move number drawn on the piece.
  SHORT GetSequence() const { return m_nSequence; }
  SHORT GetImageStyle() const { return m_nImageStyle; }
  void SetSequence(SHORT sequence) { m_nSequence = sequence; }

 private:
  SHORT m_nKind = -1;
  SHORT m_nColor = -1;
  SHORT m_nSequence = 1;
  SHORT m_nImageStyle = -1;
};

class CGoPiece : public CBasePiece {
 public:
  CGoPiece(SHORT kind, SHORT colour, SHORT imageStyle) : CBasePiece(kind, colour, imageStyle) {}
  ~CGoPiece() override = default;
};

class CBasePieceFactory {
 public:
  // A new piece owned by the caller, or null when memory runs out. Note the argument order: colour first.
  virtual std::unique_ptr<CBasePiece> CreatePiece(SHORT colour, SHORT kind, SHORT imageStyle) = 0;
  virtual ~CBasePieceFactory() = default;
};

class CGoPieceFactory : public CBasePieceFactory {
 public:
  std::unique_ptr<CBasePiece> CreatePiece(SHORT colour, SHORT kind, SHORT imageStyle) override;
};
