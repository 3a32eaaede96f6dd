// The magic-action manager: the catalogue of actions of the platform folder
// ("config\actionconfig.ini"), the picker, handing outgoing actions to the view, and playing every
// action that arrives, is previewed or is clicked again in the chat through the show program.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/ui/WinUser.h"
#include "shows/ActionMessage.h"

class CWnd;
class CActionListion;
class CBaseTool;
class CAvactManager;
class CDialogActionBoard;

// One action of the catalogue.
struct ActionItem {
  std::int32_t m_nTypeIndex = 0;  // the category TYPE%d that holds it
  std::int32_t m_nId = 0;         // "item%dID": how sender and receiver name it
  CString m_strName;
  CString m_strDefaultTip;  // empty: sent without a message
  CString m_strPreviewPath;
  CString m_strShowPath;  // empty when the catalogue names no show file
  RECT m_rcCell{};        // its cell on the picker, written while the picker paints
  std::vector<BYTE> m_Preview;  // the preview file's bytes, empty when unreadable
  std::int32_t m_nTipMaxLen = 255;
  std::int32_t m_nWindowless = 1;
  std::int32_t m_nShowType = 0;  // 1 for another person, else for oneself
  std::int32_t m_nShowSize[2] = {250, 250};
  std::int32_t m_nShowPos = 0;  // 0 at the receiver's avatar, 1 at the view's centre
  CString m_strPriceTip;
};

class CActionManager {
 public:
  CActionManager(CWnd* view, CActionListion* listener, CBaseTool* tool, CAvactManager* avatars);
  virtual ~CActionManager();
  CActionManager(const CActionManager&) = delete;
  CActionManager& operator=(const CActionManager&) = delete;

  // Reads the catalogue once; a failed read still counts as loaded.
  void LoadConfig();
  SIZE GetBoardSize() const { return SIZE{m_nBoardSize[0], m_nBoardSize[1]}; }
  SIZE GetCellSize() const { return SIZE{m_nCellSize[0], m_nCellSize[1]}; }
  // Opens a new picker at a screen rectangle for one target (0 = everybody).
  void ShowActionBoard(int left, int top, int right, int bottom, std::int32_t target);
  void SendAction(ActionMessage* action);
  // Stores an action (host order) and plays it.
  void OnActionMessage(ActionMessage* message);
  ActionItem* FindItem(std::int32_t typeIndex, std::int32_t itemId);
  ActionMessage* FindStoredAction(std::int32_t serial, std::int32_t typeIndex, std::int32_t itemId) const;
  void StoreAction(const ActionMessage* message);
  void PlayAction();
  void LoadPreviews();

  CBaseTool* GetTool() const { return m_pTool; }
  CWnd* GetView() const { return m_pView; }
  const std::map<std::int32_t, CString>& Categories() const { return m_Categories; }
  // The picker open now, or null.
  CDialogActionBoard* GetBoard() const { return m_pBoard.get(); }

  // The last board request (tests read it).
  struct BoardRequest {
    RECT rect{};
    std::int32_t target = -1;
    int count = 0;
  };
  const BoardRequest& LastBoardRequest() const { return m_LastRequest; }
  const std::vector<std::unique_ptr<ActionMessage>>& StoredActions() const { return m_Stored; }

  std::map<std::int32_t, CString> m_Categories;
  std::vector<ActionItem> m_Catalogue;

 private:
  // The show rectangle and the anchor window of the current action's item.
  RECT ShowRect(const ActionItem& item, const ActionMessage& action, HWND* anchor) const;

  ActionMessage* m_pCurrent = nullptr;
  CBaseTool* m_pTool;
  std::int32_t m_nCellSize[2] = {40, 40};
  CWnd* m_pView;
  CActionListion* m_pListener;
  std::int32_t m_nBoardSize[2] = {400, 300};
  bool m_bLoaded = false;
  CAvactManager* m_pAvatars;
  std::vector<std::unique_ptr<ActionMessage>> m_Stored;
  BoardRequest m_LastRequest;
  std::unique_ptr<CDialogActionBoard> m_pBoard;
};
