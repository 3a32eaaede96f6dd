// A place on a board and its integer form. Points are values, copied and passed by value.
#pragma once

#include <cstdint>

#include "platform/base/WinTypes.h"

// z*10000 + x*100 + y; the key of every piece map, owner map and point list. -1 means no point.
using PointCode = std::int32_t;
constexpr PointCode NO_POINT = -1;

class CBasePoint {
 public:
  CBasePoint() = default;
  CBasePoint(SHORT x, SHORT y) : m_x(x), m_y(y), m_z(0) {}
  CBasePoint(SHORT x, SHORT y, SHORT z) : m_x(x), m_y(y), m_z(z) {}
  CBasePoint(const CBasePoint&) = default;
  CBasePoint& operator=(const CBasePoint&) = default;
  virtual ~CBasePoint() = default;

  virtual PointCode GetCode() const { return m_z * 10000 + m_x * 100 + m_y; }
  // The parts of any code, by truncating division: -1 decodes to x 0, y -1, z 0 and encodes back to -1.
  virtual SHORT CodeToX(PointCode code) const { return static_cast<SHORT>((code % 10000) / 100); }
  virtual SHORT GetX() const { return m_x; }
  virtual SHORT CodeToY(PointCode code) const { return static_cast<SHORT>(code % 100); }
  virtual SHORT GetY() const { return m_y; }
  virtual SHORT CodeToZ(PointCode code) const { return static_cast<SHORT>(code / 10000); }
  virtual SHORT GetZ() const { return m_z; }

  void SetCode(PointCode code) {
    m_x = CodeToX(code);
    m_y = CodeToY(code);
    m_z = CodeToZ(code);
  }
  void Assign(const CBasePoint& point) { *this = point; }
  void SetX(SHORT x) { m_x = x; }
  void SetY(SHORT y) { m_y = y; }

  // The layer is not compared.
  bool operator==(const CBasePoint& point) const { return m_x == point.m_x && m_y == point.m_y; }

  static CBasePoint FromCode(PointCode code) {
    CBasePoint point;
    point.SetCode(code);
    return point;
  }

 private:
  SHORT m_x = 0;
  SHORT m_y = 0;
  SHORT m_z = 0;
};
