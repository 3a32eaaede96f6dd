#include "records/GameRecord.h"

GameRecord* g_pResumeRecord = nullptr;
