// The Go board of the live game window: a 19 x 19 grid, double-buffered painting over the skin's
// background, territory marks while counting, and the Go playability test (empty, no ko, no suicide).
#pragma once

#include "window/BaseBoard.h"

class CGoBoard : public CBaseBoard {
 public:
  CGoBoard() = default;
  ~CGoBoard() override = default;

  void DrawGrid(CDC* pDC) override;
  void DrawTerritory(CDC* pDC) override;
  void DrawCoordinates(CDC* pDC) override;
  // 0 <= x <= 18 and 0 <= y <= 18.
  bool IsValidPoint(CBasePoint point) override;
  // The point is empty and the Go position allows a stone of the playing colour there.
  BOOL CanPlayAt(CBasePoint point) override;
  CBasePoint TransformPoint(CBasePoint point, SHORT, SHORT) override { return point; }
  void HandleGameMessage(const MessageHeader* header, const BYTE* body) override;


 protected:
  void OnPaint() override;
};
