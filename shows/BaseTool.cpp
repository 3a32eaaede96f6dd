#include "shows/BaseTool.h"

CBaseTool* g_pBaseTool = nullptr;
