// The automatic count: when both players agreed to count, the player who asked sees the judged
// position's two figures and agrees, refuses, or asks to count by hand. A captioned dialog with a
// 30-second countdown (a refusal when it runs out), made on the heap and shown modeless; it
// destroys its window and deletes itself.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc/Dialog.h"

class CBitmapViewer;

class CDialogAutoEyes : public CDialog {
 public:
  static constexpr UINT IDD = 224;

  explicit CDialogAutoEyes(CWnd* parent = nullptr);
  ~CDialogAutoEyes() override;

  BOOL ShowModeless(CWnd* parent = nullptr);
  // 8001 agrees, 8002 refuses (TYPE_COUNTANSWER), 8004 opens the manual count and sends nothing.
  // FALSE when the count has a winner whose colour nobody holds: nothing is sent.
  BOOL SendReply(int buttonId);
  void CloseDialog();

  // The figures of the count, without komi, stored by the opener before the window is made.
  int m_nBlackTotal = 0;
  int m_nWhiteTotal = 0;
  CString m_strPrompt;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnTimer(UINT_PTR id) override;
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void PostNcDestroy() override;

 private:
  CWnd m_CountLine, m_Prompt, m_WhiteLine, m_BlackLine;
  int m_nCountdown = 30;
  int m_nElapsed = 0;
  BYTE m_bModal = 1;
  std::vector<std::unique_ptr<CBitmapViewer>> m_Buttons;
};
