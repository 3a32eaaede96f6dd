#include "model/GlobalState.h"

SHORT g_nLocalMode = 1;
SHORT g_nMyStatus = 4;
SHORT g_nGameType = -1;
SHORT g_nGameSubType = -1;
SHORT g_nServiceType = 0;
SHORT g_nSeatCount = 0;
SHORT g_nDeskNo = 0;
CString g_strGameServerIp;
int g_nGameServerPort = 0;
int g_nUseProxy = 0;
SHORT g_nProxySocks4 = 0;
int g_nProxyNeedsPassword = 0;
CString g_strProxyIp;
int g_nProxyPort = 0;
CString g_strProxyUser;
CString g_strProxyPassword;
char g_szGameAdvUrl[100] = {};
char g_szHelpUrl[100] = {};
char g_szTableAdvUrl[100] = {};
char g_szPageUrl[100] = {};

BYTE g_bSound = 1;
BYTE g_bShowOnTop = 0;
SHORT g_nSaveType = 1;
SHORT g_nTableBack = 2;
CString g_strManualPath;
CString g_strDllFileName;

SHORT g_nGameState = 0;
SHORT g_nMoveStyle = 0;
SHORT g_nStartOrder = 0;
SHORT g_nHandicap = 0;
float g_fKomi = 7.5f;
SHORT g_nMaxUndoSteps = 3;
SHORT g_nMaxUndoTimes = 3;
SHORT g_nUndoCount = 0;
SHORT g_nRecoverState = 1;
SHORT g_nReplayMoveCount = -1;
GameRecord* g_pResumeRecord = nullptr;
BYTE g_bResumedGame = 0;
BYTE g_bCounting = 0;
BYTE g_bShowTerritory = 0;
BYTE g_bShowMoveNumbers = 0;
// The platform clock is not read at static initialisation (its source may not be set up yet);
// start-up and the board's message handling take the tick count.
DWORD g_dwStartTick = 0;

SHORT g_bReconnecting = 0;
BYTE g_bSequenced = 0;
BYTE g_bOpponentOffline = 0;
// The link sets both counters to their fixed start values whenever it is (re)built, before any frame
// is sent; they hold 0 until then.
std::uint32_t g_nSequenceClient = 0;
std::uint32_t g_nSequenceComm = 0;
std::uint32_t g_nSequenceServer = 0;

CPlayerManager* g_pPlayerManager = nullptr;
CGameStyle* g_pGameStyle = nullptr;
CSkinManager* g_pSkinManager = nullptr;
DiagramRegistry* g_pDiagramRegistry = nullptr;
PieceFactoryRegistry* g_pPieceFactoryRegistry = nullptr;
RuleFactoryRegistry* g_pRuleFactoryRegistry = nullptr;
BoardRegistry* g_pBoardRegistry = nullptr;
CCommunicationLayer* g_pCommunicationLayer = nullptr;
CPlayerTimeControl* g_pPlayerTimeControl = nullptr;
CBaseTool* g_pBaseTool = nullptr;

HBITMAP g_hbmDlgFrame = nullptr;
HBITMAP g_hbmDlgClose = nullptr;
HBITMAP g_hbmDlgCloseHot = nullptr;
