// A person's score of one kind under a key, and the two look-ups over a list of them.
#pragma once

#include <cstdint>
#include <vector>

class CUserScore {
 public:
  CUserScore(std::int16_t key = 0, std::int16_t kind = 0, std::int32_t score = 0)
      : m_nKey(key), m_nKind(kind), m_nScore(score) {}
  virtual ~CUserScore() = default;

  std::int16_t m_nKey;
  std::int16_t m_nKind;
  std::int32_t m_nScore;
};

// The sum of the scores of every record of the kind (0 for none).
inline std::int32_t SumOfKind(const std::vector<CUserScore>& scores, std::int16_t kind) {
  std::int32_t sum = 0;
  for (const CUserScore& s : scores)
    if (s.m_nKind == kind) sum += s.m_nScore;
  return sum;
}

// The score of the record with the key and kind, 0 when there is none.
inline std::int32_t ScoreOf(const std::vector<CUserScore>& scores, std::int16_t key, std::int16_t kind) {
  for (const CUserScore& s : scores)
    if (s.m_nKey == key && s.m_nKind == kind) return s.m_nScore;
  return 0;
}
