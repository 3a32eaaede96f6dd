// The quit dialog. Request mode: a player leaving a running online game chooses a forced quit
// ("强退", TYPE_QUIT and the window closes) or asks the opponent to consent ("请求退出",
// TYPE_QUITREQUEST; the window stays open for the answer); out of a running game only "退出" is
// offered. Answer mode: the opponent agrees or refuses (TYPE_QUITANSWER). 30 seconds, shown in
// the count line; the window's close runs it modally (no countdown).
#pragma once

#include "dialogs/CountdownDialog.h"

class CGameCloseDialog : public CCountdownDialog {
 public:
  explicit CGameCloseDialog(CWnd* parent = nullptr);
  BOOL SendReply(int buttonId) override;

  void SetRequesterSeat(SHORT seat) { m_nRequesterSeat = seat; }
  SHORT m_nRequesterSeat = -1;

 protected:
  BOOL OnInitDialog() override;
  SIZE WindowSize() const override { return SIZE{70 * ButtonCount() + 60, 115}; }
  CRect PromptRect() const override { return CRect(0, 40, WindowSize().cx, 40 + 115); }
  CString InitialPromptText() const override { return "您真的要结束本局游戏么？"; }
  CString WindowText() const override { return m_bRequest ? "退出" : "退出应答"; }
  void CreateButtons() override;
  bool IsButtonId(UINT id) const override {
    return id == IDC_DLGBTN_OK || id == IDC_DLGBTN_CANCEL || id == IDC_DLGBTN_OPTION1 || id == IDC_DLGBTN_OPTION2;
  }

 private:
  int ButtonCount() const;
};

// The negotiated quit applies: a game runs, the local user plays, the link is not being rebuilt,
// and the table is online.
bool NegotiatedQuitApplies();
