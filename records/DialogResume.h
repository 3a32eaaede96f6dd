// CDialogResume: the modal list of adjourned games (template 202, title "续盘窗口"). Each tree item
// names one entry of the index; "请求续盘" asks to resume the selected game, "删除" removes it from
// the list and the index.
#pragma once

#include <memory>

#include "platform/mfc/Dialog.h"
#include "platform/mfc/TreeCtrl.h"

class CResumeManager;
struct ResumeEntry;

constexpr UINT IDD_DIALOG_RESUME = 202;
constexpr int IDC_RESUME_TREE = 206;
constexpr int IDC_REQUEST_RESUME = 207;
constexpr int IDC_ADD_ENDGAME = 208;
constexpr int IDC_PREVIEW = 1019;
constexpr int IDC_DELETE_ENTRY = 3;

class CDialogResume : public CDialog {
 public:
  explicit CDialogResume(CWnd* parent = nullptr);
  ~CDialogResume() override;

  BOOL OnInitDialog() override;
  void OnRequestResume();
  void OnDelete();

  CTreeCtrl m_tree;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  // The entry the selected item names, or null.
  const ResumeEntry* SelectedEntry() const;
  // Item data is the entry's place in the list, given again after every removal.
  void NumberItems();

  std::unique_ptr<CResumeManager> m_pManager;
};
