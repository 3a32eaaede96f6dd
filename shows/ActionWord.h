// The magic-action composer: a modal dialog shaped by its mask bitmap that shows the chosen action
// with its price, the receiver and a message edit over the skin's background, and previews (plays
// locally) or sends the action. Used for actions that propose a message.
#pragma once

#include <cstdint>
#include <map>

#include "platform/mfc/Controls.h"
#include "platform/mfc/Dialog.h"
#include "shows/ActionMessage.h"
#include "shows/AnimationImage.h"

class CActionManager;
struct ActionItem;
struct PersonRecord;

constexpr UINT IDD_ACTIONWORD = 259;
constexpr int IDC_ACTIONRECEIVERS = 236;
constexpr int IDC_ACTIONRECEIVER = 240;
constexpr int IDC_ACTIONWORDLEN = 241;
constexpr int IDC_ACTIONWORD = 242;
constexpr int IDC_ACTIONPRIVATE = 243;
constexpr int IDC_ACTIONPREVIEW = 1019;
constexpr int IDC_ACTIONSEND = 1020;
// The receiver menu's commands: everybody, then one per person of the person map.
constexpr UINT ID_RECEIVER_ALL = 1000;
constexpr UINT ID_RECEIVER_LAST = 1300;

// The composer's message edit: its background is the composer's picture behind it.
class CSolidBkEdit : public CEdit {
 protected:
  BOOL OnEraseBkgnd(CDC* dc) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

class CDialogActionWord : public CDialog {
 public:
  CDialogActionWord(ActionItem* item, CActionManager* manager, std::int32_t target, CWnd* parent);
  ~CDialogActionWord() override;

  void OnPreview();
  void OnSend();
  std::int32_t ReceiverId() const { return m_nReceiverId; }
  const CString& ReceiverName() const { return m_strReceiverName; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnPaint() override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The action of the edit's text; false (with the box shown) when the text holds "|".
  bool BuildAction(ActionMessage& action);
  void DrawButtons(HDC dc, POINT mouse);
  void SetDlgItemText(int id, const char* text);
  void ShowReceiverMenu();
  void ChooseReceiver(UINT command);

  CSolidBkEdit m_Edit;
  ActionItem* m_pItem;
  CActionManager* m_pManager;
  HFONT m_hFont = nullptr;
  POINT m_ptLast{-1, -1};
  CAnimationImage m_Preview;
  std::int32_t m_nReceiverId = 0;
  CString m_strReceiverName;
  std::map<UINT, PersonRecord*> m_MenuMap;  // filled each time the receiver menu opens
};
