// Stand-in for the record-study window CDialogManual, which the board opens for the study button.
// Until the study window is built, opening it shows a plain message box.
#pragma once

#include <vector>

#include "dialogs/StandInNotice.h"
#include "model/MoveEntry.h"

class CWnd;

class CDialogManual {
 public:
  explicit CDialogManual(CWnd* parent = nullptr) { (void)parent; }
  virtual ~CDialogManual() = default;

  void Open() { ShowStandInNotice("棋谱研究", "棋谱研究"); }
  // A move made on the study board, kept in the order played.
  void AddMove(const MoveEntry& move) { m_Moves.push_back(move); }

  std::vector<MoveEntry> m_Moves;
};
