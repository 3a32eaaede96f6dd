// The options dialog, opened modally by the main view's set button: sound, keeping the window on
// top, what happens to the record at the end of a game, the board background and the record folder;
// the time limits of the game are shown read-only. OK stores the choices and writes the settings
// file at once; Cancel stores nothing (a folder chosen with "保存到文件夹" is stored and saved at
// once already).
#pragma once

#include "platform/mfc/Controls.h"
#include "platform/mfc/Dialog.h"

class CDialogSet : public CDialog {
 public:
  // The clock's limits that the dialog shows: seconds, seconds and a count.
  struct TimeLimits {
    int basicTime = 0;
    int periodLength = 0;
    int periodCount = 0;
  };

  explicit CDialogSet(CWnd* parent = nullptr);

  // What the opener hands in: the clock's limits, and the board window that a new background
  // repaints (none: nothing to repaint).
  void SetTimeLimits(const TimeLimits& limits) { m_limits = limits; }
  void SetBoardWindow(HWND board) { m_hBoardWnd = board; }

  // Button "保存到文件夹": the folder chooser, starting in the record folder (else the program's);
  // a chosen folder is stored with its separator and the settings file is written.
  void BrowseSaveFolder();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CComboBox m_TableBack;
  TimeLimits m_limits;
  HWND m_hBoardWnd = nullptr;
};
