#include "records/ResumeManager.h"

#include "platform/base/Debug.h"

void CResumeManager::SaveGame(SHORT mode) { DebugPrintf("SaveGame mode=%d\n", mode); }
