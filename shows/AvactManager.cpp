#include "shows/AvactManager.h"

#include <cstring>

#include "platform/base/FixedString.h"
#include "platform/ui/MessageBox.h"
#include "shows/BaseTool.h"

void CAvactManager::OnAvatarData(BYTE* body, DWORD length) {
  const DWORD n = length / AvatarInfo::Size();
  if (n > 64) {
    ::MessageBox(nullptr, "形象秀数据发送错误！", "", MB_OK);
    return;
  }
  if (!body) return;
  for (DWORD i = 0; i < n; ++i) {
    BYTE* bytes = body + i * AvatarInfo::Size();
    AvatarInfo info;
    std::memcpy(static_cast<void*>(&info), bytes, AvatarInfo::Size());
    info.Read();
    std::memcpy(bytes, &info, AvatarInfo::Size());  // converted in place, as the records are kept
    if (!m_pTool || !m_pTool->HasPerson(static_cast<std::int32_t>(info.m_nUserId))) continue;
    AvatarRecord* record = FindRecord(static_cast<std::int32_t>(info.m_nUserId));
    if (!record) {
      m_Records.push_back(AvatarRecord{});
      record = &m_Records.back();
      record->m_nUserId = info.m_nUserId;
    }
    record->m_Info = info;
    record->m_nKind = static_cast<std::int16_t>(info.m_nKind);
    record->m_strPath = FixedToString(info.m_szFileName);
  }
}

AvatarRecord* CAvactManager::FindRecord(std::int32_t userId) {
  for (AvatarRecord& r : m_Records) {
    if (static_cast<std::int32_t>(r.m_nUserId) == userId) return &r;
  }
  return nullptr;
}
