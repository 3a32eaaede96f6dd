#include "shows/ActionManager.h"

#include "platform/base/Debug.h"
#include "platform/ui/MessageBox.h"

void CActionManager::ShowActionBoard(int left, int top, int right, int bottom, std::int32_t target) {
  if (!m_bLoaded) {
    ::MessageBox(nullptr, "没有初始化动作列表！", "", MB_OK);
    return;
  }
  m_LastRequest.rect = RECT{left, top, right, bottom};
  m_LastRequest.target = target;
  ++m_LastRequest.count;
  DebugPrintf("action board (%d,%d,%d,%d) for %d\n", left, top, right, bottom, target);
}

void CActionManager::OnActionMessage(ActionMessage* message) {
  if (!message) return;
  StoreAction(message);
}

const ActionItem* CActionManager::FindItem(std::int32_t typeIndex, std::int32_t itemId) const {
  for (const ActionItem& item : m_Catalogue) {
    if (static_cast<std::int16_t>(item.m_nTypeIndex) == static_cast<std::int16_t>(typeIndex) &&
        item.m_nId == itemId) {
      return &item;
    }
  }
  return nullptr;
}

ActionMessage* CActionManager::FindStoredAction(std::int32_t serial, std::int32_t typeIndex,
                                                std::int32_t itemId) const {
  for (const auto& stored : m_Stored) {
    if (static_cast<std::int16_t>(stored->m_nSerial) == static_cast<std::int16_t>(serial) &&
        static_cast<std::int32_t>(stored->m_nTypeIndex) == typeIndex &&
        static_cast<std::int32_t>(stored->m_nItemId) == itemId) {
      return stored.get();
    }
  }
  return nullptr;
}

void CActionManager::StoreAction(const ActionMessage* message) {
  if (!message) return;
  if (FindStoredAction(message->m_nSerial, message->m_nTypeIndex, message->m_nItemId)) return;
  m_Stored.push_back(std::make_unique<ActionMessage>(*message));
}
