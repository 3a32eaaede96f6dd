// The process-wide values through which the parts of the game window meet: the lobby's parameters,
// the settings, the state of the game and of the link. Every variable is a plain global used on the
// user-interface thread only; nothing is locked. The pointers of the process-wide objects and their
// get-or-create functions (GetPlayerManager, GetDiagram, ...) live with their classes.
#pragma once

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// Go is the only game type for which the registries make objects.
constexpr SHORT GAMETYPE_GO = 103;

// ---- Lobby parameters (set by the lobby interface or the stand-alone start) ----
extern SHORT g_nLocalMode;         // 1 local: messages loop back, no server, no heartbeat; 0 online
extern SHORT g_nMyStatus;          // local user's role: 4 player, 5 watcher
extern SHORT g_nGameType;          // game type; 103 is Go, -1 not yet set
extern SHORT g_nGameSubType;       // game subtype, -1 not yet set
extern SHORT g_nServiceType;       // service type, sent at login
extern SHORT g_nSeatCount;         // seats at the table (2 for Go); turn order and move keys run modulo it
extern SHORT g_nDeskNo;            // desk (table) number
extern CString g_strGameServerIp;  // game server address
extern int g_nGameServerPort;      // game server port
extern int g_nUseProxy;            // non-zero: connect through a proxy
extern SHORT g_nProxySocks4;       // non-zero: the proxy speaks SOCKS4
extern int g_nProxyNeedsPassword;  // non-zero: the proxy needs a user name and password
extern CString g_strProxyIp;       // proxy address
extern int g_nProxyPort;           // proxy port
extern CString g_strProxyUser;     // proxy login, kept in memory only and handed to the socket control
extern CString g_strProxyPassword;
extern char g_szGameAdvUrl[100];   // base address of the main view's web page
extern char g_szHelpUrl[100];      // help page, opened in the browser by a title button
extern char g_szTableAdvUrl[100];  // stored, not read
extern char g_szPageUrl[100];      // stored, not read

// ---- Settings (read and written with the settings file; the options dialog changes them) ----
extern BYTE g_bSound;             // board sounds on
extern BYTE g_bShowOnTop;         // game window topmost
extern SHORT g_nSaveType;         // record saving at game end: 1 automatic, 2 ask, 3 none
extern SHORT g_nTableBack;        // table background choice
extern CString g_strManualPath;   // folder of records and of the adjourned-game index (ends with '\')
extern CString g_strDllFileName;  // head-picture library path, kept for the settings file

// ---- Game state ----
extern SHORT g_nGameState;     // 0 no game, 1 ready (own ready sent), 2 playing, 3 over, 4 closed by server
extern SHORT g_nMoveStyle;     // 0 pick a piece then its target (two clicks), 1 place a new piece (one click)
extern SHORT g_nStartOrder;    // order (colour) of the first seat; the next seats get the following orders
extern SHORT g_nHandicap;      // handicap stones given by white
extern float g_fKomi;          // komi added to white's count: 7.5 without handicap, 0 with handicap
extern SHORT g_nMaxUndoSteps;  // most moves one undo request may take back
extern SHORT g_nMaxUndoTimes;  // undo requests a player may make in one game
extern SHORT g_nUndoCount;     // undo requests the local player made in this game
extern SHORT g_nRecoverState;  // 2 while the server replays the table state after a reconnect, else 1
extern SHORT g_nReplayMoveCount;  // moves being fed back (resume or reconnect); sound plays only beyond it
extern BYTE g_bResumedGame;       // 1 once a resume restored a game
extern BYTE g_bCounting;          // 1 while counting: board and button clicks are ignored
extern BYTE g_bShowTerritory;     // 1 while the board paints the owners of the territory judgement
extern BYTE g_bShowMoveNumbers;   // 1 while the board writes move numbers on the stones
extern DWORD g_dwStartTick;       // tick count at start; the board's message handling takes it again

// ---- Link state ----
extern SHORT g_bReconnecting;            // 1 while the link is down and being made again
extern BYTE g_bSequenced;                // 1 once the server's sequence message arrived
extern BYTE g_bOpponentOffline;          // 1 while a seated opponent has lost the link
extern std::uint32_t g_nSequenceClient;  // counter of frames sent, carried in each header and digest
extern std::uint32_t g_nSequenceComm;    // value mixed into each trailer digest
extern std::uint32_t g_nSequenceServer;  // the server's counter, only logged

// Sets every value above back to its start value (tests start each case from them).
void ResetGlobalValues();
