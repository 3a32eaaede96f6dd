// The manual count: one player corrects the automatic judgement on an embedded study board (clicks
// change the owner of points) and sends the count; the other sees the same owners and agrees or
// not. Shown modeless without a parent; it destroys its window and deletes itself, its study board
// with it. The study board works on the game's own position, which it never deletes.
#pragma once

#include <map>
#include <memory>

#include "model/BasePoint.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/GdiObjects.h"
#include "wire/GameBodies.h"

class CGoBoardStudyImp;
class CGoBoardStudy;

class CDialogCountEyes : public CDialog {
 public:
  static constexpr UINT IDD = 223;

  explicit CDialogCountEyes(CWnd* parent = nullptr);
  ~CDialogCountEyes() override;

  // The other player's count: the dialog answers it. Called before the window exists.
  void SetCountData(const CountResultBody& body);
  BOOL ShowModeless(CWnd* parent = nullptr);
  // The figures and the sent owners from the position's owner map; the edits show them.
  void Recount();
  void OnRestoreAuto();
  void OnRestoreInitial();

  float m_fBlackCount = 0;  // komi taken off
  int m_nWhiteCount = 0;
  float m_fKomi = 0;
  std::map<PointCode, SHORT> m_Owners;
  BYTE m_bAnswer = 0;
  CountResultBody m_Received{};

  CGoBoardStudy* GetStudyBoard() const;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  void OnSize(UINT type, int cx, int cy) override;
  void PostNcDestroy() override;

 private:
  void PlaceStudyBoard();
  void Close();
  // The answer to the other player's count: TYPE_COUNTCONFIRM for TYPE_COUNTRESULT.
  void SendConfirm(SHORT agree);

  std::unique_ptr<CGoBoardStudyImp> m_pStudy;
  CBrush m_ControlBrush;
  bool m_bModeless = false;
};

// The study board's way back to its counting dialog after an owner change.
void RecountCountDialog(CDialogCountEyes* dialog);
