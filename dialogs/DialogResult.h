// Stand-in for the result table CDialogResult: made from the received result, shown as a plain
// message box with the five pairs of values until the table itself is built.
#pragma once

#include "dialogs/StandInNotice.h"
#include "wire/GameBodies.h"

class CWnd;

class CDialogResult {
 public:
  CDialogResult(const ResultBody& result, CWnd* parent = nullptr) : m_Result(result) { (void)parent; }
  virtual ~CDialogResult() = default;

  void ShowModeless(CWnd* parent = nullptr) {
    (void)parent;
    CString text;
    for (int i = 0; i < 10; i += 2)
      text.AppendFormat("%d/%d ", m_Result.m_nValues[i], m_Result.m_nValues[i + 1]);
    ShowStandInNotice("CDialogResult", text);
    delete this;
  }

  ResultBody m_Result;
};
