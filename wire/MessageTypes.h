// Message types of the wire protocol and the internal move-list type.
#pragma once

#include "platform/base/WinTypes.h"

// Game messages.
constexpr WORD TYPE_NEWGAME = 601;
// The value goes into the header's 16-bit type field in network order: 602 is 0x025A and is sent
// as bytes 02 5A.
constexpr WORD TYPE_READY = 602;
constexpr WORD TYPE_GAMEINFO = 606;
constexpr WORD TYPE_TIMEREQUEST = 611;
constexpr WORD TYPE_TIMEANSWER = 612;
constexpr WORD TYPE_EXCHANGEREQUEST = 616;
constexpr WORD TYPE_EXCHANGEANSWER = 617;
constexpr WORD TYPE_RESUMEREQUEST = 621;
// An answer's number cannot be had by adding one to its request: this pair is 621 and 623, while
// the time pair is 611 and 612.
constexpr WORD TYPE_RESUMEANSWER = 623;
constexpr WORD TYPE_START = 626;
constexpr WORD TYPE_GAMEBEGIN = 627;
constexpr WORD TYPE_MOVE = 631;
constexpr WORD TYPE_UNDOREQUEST = 636;
constexpr WORD TYPE_UNDOANSWER = 637;
constexpr WORD TYPE_DRAWREQUEST = 641;
constexpr WORD TYPE_DRAWANSWER = 642;
constexpr WORD TYPE_SEALREQUEST = 646;
constexpr WORD TYPE_SEALANSWER = 647;
constexpr WORD TYPE_RESIGN = 651;
constexpr WORD TYPE_GAMEEND = 652;
constexpr WORD TYPE_TIMEOUT = 653;
constexpr WORD TYPE_RESULT = 656;
constexpr WORD TYPE_RECOVERWAIT = 661;
constexpr WORD TYPE_RECOVERREADY = 662;
constexpr WORD TYPE_RECOVERPLAY = 663;
constexpr WORD TYPE_RECOVEREND = 666;
constexpr WORD TYPE_COUNTREQUEST = 670;
constexpr WORD TYPE_COUNTAGREE = 671;
constexpr WORD TYPE_COUNTRESULT = 672;
constexpr WORD TYPE_COUNTCONFIRM = 673;
constexpr WORD TYPE_COUNTANSWER = 674;
constexpr WORD TYPE_VERSION = 691;

// Table and connection messages.
constexpr WORD TYPE_LOGIN = 3001;
constexpr WORD TYPE_USERSTATE = 3002;
constexpr WORD TYPE_JOINRESULT = 3003;
constexpr WORD TYPE_DUPLOGIN = 3004;
// Not interchangeable with TYPE_QUIT, although both bodies have 8 bytes: QuitEarlyBody has padding
// where QuitBody has its reason.
constexpr WORD TYPE_QUITEARLY = 3005;
constexpr WORD TYPE_CHATEARLY = 3009;
// Its SequenceBody brings new values for the link counters, including the one MessageHeader::Write
// puts into sent frames.
constexpr WORD TYPE_SEQUENCE = 3010;
constexpr WORD TYPE_HEARTBEAT = 3011;
constexpr WORD TYPE_USERBREAK = 3016;
constexpr WORD TYPE_CHAT = 3021;
constexpr WORD TYPE_QUIT = 3026;
constexpr WORD TYPE_USERLEAVE = 3027;
constexpr WORD TYPE_QUITREQUEST = 3031;
constexpr WORD TYPE_QUITANSWER = 3032;
constexpr WORD TYPE_QUITWARN = 3033;
constexpr WORD TYPE_ACTION = 3040;
constexpr WORD TYPE_ACTIONFAIL = 3041;
constexpr WORD TYPE_ANTIADDICT = 3045;
// The number of records follows from the body length alone: 768 bytes hold three UserInfoBody
// records of 256 bytes.
constexpr WORD TYPE_USERLIST = 3106;
constexpr WORD TYPE_USERENTER = 3107;
constexpr WORD TYPE_AVATARLIST = 3110;
constexpr WORD TYPE_AVATARUPDATE = 3111;

// Not a wire type: the move list that follows a TYPE_RECOVERPLAY body, posted as a message of its own.
constexpr WORD TYPE_RECOVERMOVES = 10001;
