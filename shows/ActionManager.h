// The magic-action manager: the catalogue of actions, the action board (the picker), and storing
// and playing received actions. Until the catalogue file, the picker and the show program are
// built, the catalogue stays empty, the board requests are only remembered and an action is only
// stored.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "shows/ActionMessage.h"

class CWnd;
class CActionListion;
class CBaseTool;
class CAvactManager;

// One action of the catalogue.
struct ActionItem {
  std::int32_t m_nTypeIndex = 0;
  std::int32_t m_nId = 0;
  CString m_strName;
};

class CActionManager {
 public:
  CActionManager(CWnd* view, CActionListion* listener, CBaseTool* tool, CAvactManager* avatars)
      : m_pView(view), m_pListener(listener), m_pTool(tool), m_pAvatars(avatars) {}
  virtual ~CActionManager() = default;

  void LoadConfig() { m_bLoaded = true; }
  SIZE GetBoardSize() const { return m_szBoard; }
  // Opens the action board at a screen rectangle for one target (0 = everybody).
  void ShowActionBoard(int left, int top, int right, int bottom, std::int32_t target);
  // Stores an action (host order) and plays it.
  void OnActionMessage(ActionMessage* message);
  const ActionItem* FindItem(std::int32_t typeIndex, std::int32_t itemId) const;
  ActionMessage* FindStoredAction(std::int32_t serial, std::int32_t typeIndex, std::int32_t itemId) const;
  void StoreAction(const ActionMessage* message);

  // The last board request, for a picker to come.
  struct BoardRequest {
    RECT rect{};
    std::int32_t target = -1;
    int count = 0;
  };
  const BoardRequest& LastBoardRequest() const { return m_LastRequest; }
  const std::vector<std::unique_ptr<ActionMessage>>& StoredActions() const { return m_Stored; }

  std::vector<ActionItem> m_Catalogue;

 private:
  [[maybe_unused]] CWnd* m_pView;
  [[maybe_unused]] CActionListion* m_pListener;
  [[maybe_unused]] CBaseTool* m_pTool;
  [[maybe_unused]] CAvactManager* m_pAvatars;
  SIZE m_szBoard{400, 300};
  bool m_bLoaded = false;
  BoardRequest m_LastRequest;
  std::vector<std::unique_ptr<ActionMessage>> m_Stored;
};
