#include "model/GlobalState.h"

#include <cstring>

// Every value with its start value, once: the definitions and ResetGlobalValues both use the list.
// The platform clock is not read at static initialisation (its source may not be set up yet), so
// g_dwStartTick starts at 0; start-up and the board's message handling take the tick count. The link
// sets both sequence counters to their fixed start values whenever it is (re)built, before any frame
// is sent; they hold 0 until then.
#define GLOBAL_VALUES(V)                    \
  V(SHORT, g_nLocalMode, 1)                 \
  V(SHORT, g_nMyStatus, 4)                  \
  V(SHORT, g_nGameType, -1)                 \
  V(SHORT, g_nGameSubType, -1)              \
  V(SHORT, g_nServiceType, 0)               \
  V(SHORT, g_nSeatCount, 0)                 \
  V(SHORT, g_nDeskNo, 0)                    \
  V(CString, g_strGameServerIp, CString())  \
  V(int, g_nGameServerPort, 0)              \
  V(int, g_nUseProxy, 0)                    \
  V(SHORT, g_nProxySocks4, 0)               \
  V(int, g_nProxyNeedsPassword, 0)          \
  V(CString, g_strProxyIp, CString())       \
  V(int, g_nProxyPort, 0)                   \
  V(CString, g_strProxyUser, CString())     \
  V(CString, g_strProxyPassword, CString()) \
  V(BYTE, g_bSound, 1)                      \
  V(BYTE, g_bShowOnTop, 0)                  \
  V(SHORT, g_nSaveType, 1)                  \
  V(SHORT, g_nTableBack, 2)                 \
  V(CString, g_strManualPath, CString())    \
  V(CString, g_strDllFileName, CString())   \
  V(SHORT, g_nGameState, 0)                 \
  V(SHORT, g_nMoveStyle, 0)                 \
  V(SHORT, g_nStartOrder, 0)                \
  V(SHORT, g_nHandicap, 0)                  \
  V(float, g_fKomi, 7.5f)                   \
  V(SHORT, g_nMaxUndoSteps, 3)              \
  V(SHORT, g_nMaxUndoTimes, 3)              \
  V(SHORT, g_nUndoCount, 0)                 \
  V(SHORT, g_nRecoverState, 1)              \
  V(SHORT, g_nReplayMoveCount, -1)          \
  V(BYTE, g_bResumedGame, 0)                \
  V(BYTE, g_bCounting, 0)                   \
  V(BYTE, g_bShowTerritory, 0)              \
  V(BYTE, g_bShowMoveNumbers, 0)            \
  V(DWORD, g_dwStartTick, 0)                \
  V(SHORT, g_bReconnecting, 0)              \
  V(BYTE, g_bSequenced, 0)                  \
  V(BYTE, g_bOpponentOffline, 0)            \
  V(std::uint32_t, g_nSequenceClient, 0)    \
  V(std::uint32_t, g_nSequenceComm, 0)      \
  V(std::uint32_t, g_nSequenceServer, 0)

#define GLOBAL_TEXTS(V)   \
  V(g_szGameAdvUrl, 100)  \
  V(g_szHelpUrl, 100)     \
  V(g_szTableAdvUrl, 100) \
  V(g_szPageUrl, 100)

#define DEFINE_VALUE(type, name, start) type name = start;
#define DEFINE_TEXT(name, size) char name[size] = {};
GLOBAL_VALUES(DEFINE_VALUE)
GLOBAL_TEXTS(DEFINE_TEXT)

void ResetGlobalValues() {
#define RESET_VALUE(type, name, start) name = start;
#define RESET_TEXT(name, size) std::memset(name, 0, size);
  GLOBAL_VALUES(RESET_VALUE)
  GLOBAL_TEXTS(RESET_TEXT)
}
