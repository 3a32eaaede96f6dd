// Stand-in for the record-study window CDialogManual, which the board opens for the study button.
// Until the study window is built, opening it shows a plain message box.
#pragma once

#include "dialogs/StandInNotice.h"

class CWnd;

class CDialogManual {
 public:
  explicit CDialogManual(CWnd* parent = nullptr) { (void)parent; }
  virtual ~CDialogManual() = default;

  void Open() { ShowStandInNotice("棋谱研究", "棋谱研究"); }
};
