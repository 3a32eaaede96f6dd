// The time-limit negotiation: before a game a player proposes the clock, the handicap, the komi and
// the number of undo requests (request mode); the opponent sees the proposal and agrees, possibly
// with other values, or refuses (answer mode). Modeless, 60 seconds shown in the count line.
// Every field is checked: a value out of its range, or a time that does not fit the 16 bits of the
// message, shows its message and sends nothing; the dialog stays open.
#pragma once

#include "dialogs/CountdownDialog.h"

class CDialogConsuleTime : public CCountdownDialog {
 public:
  explicit CDialogConsuleTime(BYTE request = 0, CWnd* parent = nullptr);
  BOOL SendReply(int buttonId) override;

  void SetTotalSeconds(SHORT seconds);
  void SetCountdownSeconds(SHORT seconds);
  int GetTotalSeconds();
  int GetCountdownSeconds();
  // The undo count and the komi show in their fields at once when the window is up.
  void SetUndoCount(SHORT count);
  void SetHandicapIndex(SHORT index);
  void SetKomi(float komi);

  int m_nSpare = 0;        // the clock's fourth setting, carried unchanged
  int m_nPeriodCount = 0;  // field 1002
  int m_nUndoCount = 3;    // field 1008
  float m_fKomi = 7.5f;    // field 229
  int m_nCountdownMinutes = 0, m_nCountdownSeconds = 0;  // fields 1003, 1004
  int m_nTotalMinutes = 0, m_nTotalSeconds = 0;          // fields 1005, 1006

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  SIZE WindowSize() const override { return SIZE{0, 0}; }
  CString WindowText() const override { return m_bRequest ? "请设置时限" : "对家时限设定"; }
  void CreateButtons() override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

 private:
  // Reads and checks every field; false (with its message shown) when one is wrong.
  bool ReadFields();

  CComboBox m_Handicap;
  CButton m_NoUndo;
};
