/*
 * Reads the server's stream as a chain of exact requests: each arrival is handled by the current
 * phase, which then asks for the next piece. A header leads to its body and back to a header, with
 * side paths for a recovery's move list and for oversized bodies. HandleOwnType acts on a message
 * before the listener windows get it. Two watchdog timers rebuild a silent or unanswered
 * connection and give up after repeated failure. Modal boxes run a message loop, so m_life and
 * m_nConnection are checked after them to see whether the link died or was rebuilt.
 */
#include "net/ServerLink.h"

#include <algorithm>
#include <cstring>

#include "model/GlobalState.h"
#include "net/CommunicationLayer.h"
#include "net/TableNotice.h"
#include "platform/base/CString.h"
#include "platform/base/Debug.h"
#include "platform/sock/GameSock.h"
#include "platform/ui/OneOfAKind.h"
#include "table/PlayerManager.h"
#include "wire/GameBodies.h"
#include "wire/MessageTypes.h"
#include "wire/ProtocolValues.h"
#include "wire/TableBodies.h"

namespace {

const char kCaption[] = "中国象棋-翠岫游戏";
// The largest piece asked for at once while a body is being discarded.
constexpr DWORD kSkipPiece = 65536;
constexpr DWORD kChatLineHeader = 49;

// The fixed body sizes that the frame reads for the recovery types, whatever the length says.
DWORD FixedBodySize(int type) {
  switch (type) {
    case TYPE_RECOVERWAIT:
      return RecoverWaitBody::Size();
    case TYPE_RECOVERREADY:
      return RecoverReadyBody::Size();
    case TYPE_RECOVERPLAY:
      return RecoverPlayBody::Size();
    // Zero means that the header's length decides.
    default:
      return 0;
  }
}

// The caller formats the result with the user's name as the sole argument, so a text may hold at
// most one %s. The texts without one ignore the name.
const char* QuitText(int reason) {
  switch (reason) {
    case 1:
      return "用户“%s”强行退出,游戏结束!";
    case 2:
      return "用户“%s”断线无法重连,游戏结束!";
    case 4:
      return "用户“%s”金币值太低,不能进行下一局，游戏结束!";
    case 5:
      return "用户“%s”关数太低,不能进行下一局，游戏结束!";
    case 6:
      return "本局游戏被解散，游戏结束!";
    default:
      return "游戏结束！";
  }
}

}  // namespace

// The least body a type needs, not its exact size: longer bodies pass. HandleHeader applies it to
// empty messages and HandleBody to short ones, so a listener gets at least a whole record of the
// types listed.
DWORD RequiredBodySize(WORD type) {
  switch (type) {
    case TYPE_READY:
      return ReadyBody::Size();
    case TYPE_GAMEINFO:
      return GameInfoBody::Size();
    case TYPE_TIMEREQUEST:
      return TimeRequestBody::Size();
    case TYPE_TIMEANSWER:
      return TimeAnswerBody::Size();
    case TYPE_EXCHANGEREQUEST:
      return ExchangeRequestBody::Size();
    case TYPE_EXCHANGEANSWER:
      return ExchangeAnswerBody::Size();
    case TYPE_RESUMEREQUEST:
      return ResumeRequestBody::Size();
    case TYPE_RESUMEANSWER:
      return ResumeAnswerBody::Size();
    case TYPE_START:
      return StartBody::Size();
    case TYPE_GAMEBEGIN:
      return GameBeginBody::Size();
    case TYPE_MOVE:
      return MoveRecord::Size();
    case TYPE_UNDOREQUEST:
      return UndoRequestBody::Size();
    case TYPE_UNDOANSWER:
      return UndoAnswerBody::Size();
    case TYPE_DRAWREQUEST:
      return DrawRequestBody::Size();
    case TYPE_DRAWANSWER:
      return DrawAnswerBody::Size();
    case TYPE_SEALREQUEST:
      return SealRequestBody::Size();
    case TYPE_SEALANSWER:
      return SealAnswerBody::Size();
    case TYPE_RESIGN:
      return ResignBody::Size();
    case TYPE_GAMEEND:
      return GameEndBody::Size();
    case TYPE_TIMEOUT:
      return TimeoutBody::Size();
    case TYPE_RESULT:
      return ResultBody::Size();
    case TYPE_RECOVERREADY:
      return RecoverReadyBody::Size();
    case TYPE_RECOVERPLAY:
      return RecoverPlayBody::Size();
    case TYPE_COUNTREQUEST:
      return CountRequestBody::Size();
    case TYPE_COUNTAGREE:
      return CountAgreeBody::Size();
    case TYPE_COUNTRESULT:
      return CountResultBody::Size();
    case TYPE_COUNTCONFIRM:
      return CountConfirmBody::Size();
    case TYPE_COUNTANSWER:
      return CountAnswerBody::Size();
    case TYPE_USERSTATE:
      return UserStateBody::Size();
    case TYPE_JOINRESULT:
      return JoinResultBody::Size();
    case TYPE_CHATEARLY:
    case TYPE_CHAT:
      return kChatLineHeader;
    case TYPE_SEQUENCE:
      return SequenceBody::Size();
    case TYPE_USERBREAK:
      return UserBreakBody::Size();
    case TYPE_QUIT:
      return QuitBody::Size();
    case TYPE_USERLEAVE:
      return UserLeaveBody::Size();
    case TYPE_QUITREQUEST:
      return QuitRequestBody::Size();
    case TYPE_QUITANSWER:
      return QuitAnswerBody::Size();
    case TYPE_QUITWARN:
      return QuitWarnBody::Size();
    case TYPE_ACTION:
      return 228;
    case TYPE_ACTIONFAIL:
      return ActionFailBody::Size();
    case TYPE_ANTIADDICT:
      return AntiAddictBody::Size();
    case TYPE_USERENTER:
      return UserInfoBody::Size();
    default:
      return 0;  // no body, a list of any length, or nobody reads it
  }
}

LinkDialogs& GetLinkDialogs() {
  // Made on first use, so hooks can be installed before a link exists. They are looked up at each
  // use, and a later change takes effect at once.
  static LinkDialogs dialogs;
  return dialogs;
}

CServerLink::CServerLink(ILinkWindow& window, IGameSock* sock) : m_window(window), m_pSock(sock) {
  ResetLinkCounters();
  SetLinkHost(this);
}

CServerLink::~CServerLink() {
  // A newer link may have registered by now, as when the frame swaps links. Clearing its entry
  // would leave the send path without a socket.
  if (GetLinkHost() == this) SetLinkHost(nullptr);
}

void CServerLink::Receive(long n) {
  // Noted before the request, because OnSocketReceive accepts exactly this count.
  m_nRequested = n;
  if (m_pSock) m_pSock->Receive(n);
}

void CServerLink::Close() {
  m_bClosing = true;
  m_window.CloseGame();
}

bool CServerLink::Notice(const char* text) {
  COneOfAKind once(std::string("link notice: ") + text);
  if (!once) return true;  // the same notice is showing already
  // The box runs a message loop in which this link can be destroyed. A false result tells the
  // caller to return without touching a member.
  const auto alive = m_life.Watch();
  if (GetLinkDialogs().notice) {
    GetLinkDialogs().notice(text);
  } else {
    m_window.ShowMessageBox(text, nullptr);
  }
  return !alive.expired();
}

bool CServerLink::Box(const char* text, const char* caption) {
  const auto alive = m_life.Watch();
  m_window.ShowMessageBox(text, caption);
  return !alive.expired();
}

bool CServerLink::Verify(const char* text, const char* yes, const char* no, bool* answer) {
  const auto alive = m_life.Watch();
  // Stays true for a plain confirmation, which offers no choice.
  bool yesAnswer = true;
  if (GetLinkDialogs().verify)
    yesAnswer = GetLinkDialogs().verify(text, yes, no);
  else if (!yes)
    m_window.ShowMessageBox(text, nullptr);  // a confirmation with the dialog's own button
  else
    yesAnswer = m_window.AskYesNo(text);
  // Written even when the link is gone, so answer must point to the caller's own variable and not
  // to a member.
  if (answer) *answer = yesAnswer;
  return !alive.expired();
}

void CServerLink::GiveUp() {
  // Checked by ConnectServer, OnSocketConnect and both watchdogs, so none of them revives the
  // link.
  m_bGivenUp = true;
  m_nRetries = 0;
  // State 3 also keeps a later quit from saving the game, since those branches leave it out.
  g_nGameState = 3;
  m_window.KillLinkTimer(IDT_LINKWATCH);
  m_window.KillLinkTimer(IDT_LOGINWATCH);
  if (m_pSock) m_pSock->Close();
  // Marks the connection as changed for a message handler still waiting under a modal box.
  ++m_nConnection;
}

void CServerLink::SaveGame(int mode) {
  if (GetLinkDialogs().saveGame) GetLinkDialogs().saveGame(mode);
}

void CServerLink::ResetLinkState() {
  ResetLinkCounters();
  g_bOpponentOffline = 0;
  // Blocks the table chat, and lets the user leave with a plain quit instead of the quit dialog.
  g_bReconnecting = 1;
}

void CServerLink::ConnectServer() {
  if (g_nLocalMode != 0 || !m_pSock || m_bGivenUp) return;
  // The old connection goes first, and the new number tells handlers begun on it that their
  // requests no longer count.
  m_pSock->Close();
  ++m_nConnection;
  if (g_nUseProxy != 0) {
    const char* ip = g_strProxyIp;
    const long port = g_nProxyPort;
    // The socket's proxy mode follows g_nProxySocks4: 0 gives mode 1; 1 gives mode 2 without a
    // password and 3 with one; other values give mode 4, with a login if a password is needed.
    if (g_nProxySocks4 == 0) {
      m_pSock->SetProxy(1, ip, port);
    } else if (g_nProxySocks4 == 1) {
      if (g_nProxyNeedsPassword == 0) {
        m_pSock->SetProxyLogin(2, ip, port, "", "");
      } else {
        m_pSock->SetProxyLogin(3, ip, port, g_strProxyUser, g_strProxyPassword);
      }
    } else if (g_nProxyNeedsPassword == 0) {
      m_pSock->SetProxy(4, ip, port);
    } else {
      m_pSock->SetProxyLogin(4, ip, port, g_strProxyUser, g_strProxyPassword);
    }
  }
  m_pSock->Connect(g_strGameServerIp, g_nGameServerPort);
}

void CServerLink::OnSocketConnect(short result) {
  if (m_bGivenUp) {  // a connection that comes after the game was given up is not used
    if (m_pSock) m_pSock->Close();
    return;
  }
  if (result == 1) {
    // Every connection starts from the start values, whichever watchdog rebuilt it: the server
    // checks its first frame against them.
    ResetLinkCounters();
    // Has to precede the login, which Admits would otherwise refuse outside local mode.
    GetCommunicationLayer()->SetConnected(1);
    g_bReconnecting = 0;
    ++m_nConnection;
    CPlayerManager* table = GetPlayerManager();
    const PersonRecord* me = table->GetMe();
    if (!me) {
      m_window.ShowMessageBox("无法获得用户信息！", nullptr);
      return;
    }
    LoginBody login;
    login.m_nUserId = me->id;
    login.m_nDeskNo = g_nDeskNo;
    login.m_nSeat = table->GetMySeat();
    login.m_nWatchNo = me->watchno;
    login.m_nServiceType = g_nServiceType;
    login.m_nGameType = g_nGameType;
    login.m_nGameSubType = g_nGameSubType;
    MessageHeader header(TYPE_LOGIN, LoginBody::Size());
    GetCommunicationLayer()->SendMsg(&header, &login, 1);
    // The first read of a connection is a header. Phase and request always belong together: the
    // phase tells OnSocketReceive how to take the bytes.
    m_phase = Phase::Header;
    Receive(MessageHeader::Size());
    // Runs until a join result or the user list arrives; if neither does, the connection is
    // rebuilt.
    m_window.SetLinkTimer(IDT_LOGINWATCH, LOGINWATCH_PERIOD_MS);
    // A connection that succeeds clears the count, so giving up takes two watchdog failures
    // without a successful connection between them.
    m_nRetries = 0;
  } else if (result == 0) {
    ResetLinkState();
    m_window.KillLinkTimer(IDT_LINKWATCH);
    // The next attempt comes from this timer and not from here. After a first failure the timer
    // raises the count to 1 and reconnects; after a second it reaches 2 and gives up.
    m_window.SetLinkTimer(IDT_LINKWATCH, LINKWATCH_RETRY_MS);
    AddTableNotice("没能成功连上游戏服务器！！");
  }
}

bool CServerLink::OnTimer(UINT id) {
  switch (id) {
    case IDT_HEARTBEAT:
      GetCommunicationLayer()->SendHeartbeat();
      return true;
    case IDT_LINKWATCH:
      // Window timers repeat, so each firing is stopped and the next wait is armed by whatever
      // follows.
      m_window.KillLinkTimer(IDT_LINKWATCH);
      if (m_bGivenUp) return true;
      ++m_nRetries;
      if (m_pSock) m_pSock->Close();
      ++m_nConnection;
      ResetLinkState();
      if (m_nRetries >= 2) {
        // Given up before the question: whatever runs under it (timers, connections) stays still.
        GiveUp();
        bool save = false;
        // A false result means that the link died under the question, so nothing of it is used any
        // more. The timer still counts as handled.
        if (!Verify("不能连接服务器，游戏结束，您要保存棋局么？", "保存", "放弃", &save)) return true;
        if (save) SaveGame(2);
        Close();
        return true;
      }
      ConnectServer();
      AddTableNotice("正在断线重连，请稍后……");
      return true;
    case IDT_LOGINWATCH:
      m_window.KillLinkTimer(IDT_LOGINWATCH);
      if (m_bGivenUp) return true;
      ++m_nRetries;
      if (m_pSock) m_pSock->Close();
      ++m_nConnection;
      g_bReconnecting = 1;
      if (m_nRetries >= 2) {
        GiveUp();
        // Closes just when the link outlived the box.
        if (Box("不能连接服务器，游戏结束", kCaption)) Close();
        return true;
      }
      ConnectServer();
      return true;
    default:
      // Not a timer of the link; the frame passes it to its base class.
      return false;
  }
}

void CServerLink::RestartHeartbeat() {
  m_window.KillLinkTimer(IDT_HEARTBEAT);
  m_window.SetLinkTimer(IDT_HEARTBEAT, HEARTBEAT_PERIOD_MS);
}

void CServerLink::PostToListeners(const MessageHeader& header, const BYTE* body) {
  auto* envelope = new CMessageRev(header.m_nType, header.m_nLength, body);
  const int count = static_cast<int>(m_Listeners.size());
  if (count == 0) {
    // With no listeners nobody would release the envelope.
    delete envelope;
    return;
  }
  // Must precede the loop: with the count still 0, one failed post would delete an envelope that
  // other windows are waiting for. With three listeners and one window gone, the count goes from 3
  // to 2 here and the two handlers bring it to 0.
  envelope->SetReceiverCount(count);
  // A listener whose window is gone cannot release its share: release it here.
  const std::vector<HWND> listeners = m_Listeners;
  // Runs over a copy, so a change to the list during the posts cannot upset the loop.
  for (HWND listener : listeners) {
    if (!m_window.PostGameMessage(listener, envelope)) envelope->Release();
  }
}

void CServerLink::OnSocketReceive(const BYTE* data, long count) {
  if (m_bClosing) return;  // the close has started: the message is dropped
  // A partial or surplus delivery is not taken. With no request open m_nRequested is 0, so nothing
  // matches.
  if (!data || count <= 0 || count != m_nRequested) {
    DebugPrintf("link: %ld bytes arrived where %ld were asked for; ignored\n", count, m_nRequested);
    return;
  }
  // Cleared before the dispatch, because the handlers below place the next request and clearing
  // later would wipe it.
  m_nRequested = 0;
  m_window.KillLinkTimer(IDT_LINKWATCH);
  // Accepted data of any phase starts the silence watchdog afresh, so a long skip does not look
  // like a dead link.
  m_window.SetLinkTimer(IDT_LINKWATCH, LINKWATCH_PERIOD_MS);
  switch (m_phase) {
    case Phase::Header:
      HandleHeader(data, count);
      break;
    case Phase::Body:
    case Phase::MoveList:
      HandleBody(data, count);
      break;
    case Phase::Skip:
      // The minimum keeps the unsigned remainder from wrapping below zero.
      SkipThenHeader(m_nSkipRemaining - std::min<DWORD>(m_nSkipRemaining, DWORD(count)));
      break;
  }
}

void CServerLink::SkipThenHeader(DWORD remaining) {
  // Called with 0 this is the ordinary way back to reading headers.
  m_nSkipRemaining = remaining;
  if (remaining == 0) {
    m_phase = Phase::Header;
    Receive(MessageHeader::Size());
    return;
  }
  m_phase = Phase::Skip;
  // A body of 150000 bytes is discarded as 65536, 65536 and 18928, and then the next header is
  // asked for.
  Receive(static_cast<long>(std::min(remaining, kSkipPiece)));
}

void CServerLink::HandleHeader(const BYTE* data, long count) {
  const std::uint64_t connection = m_nConnection;
  MessageHeader header;
  if (!header.CopyFrom(data, static_cast<size_t>(count))) return;
  // Checked in the byte order of the wire, so it has to come before Read. The text below converts
  // a copy, which leaves the header itself to be converted once.
  if (!header.Check()) {
    MessageHeader shown = header;
    shown.Read();
    CString text;
    text.Format("信息传输错误！type=%d,length=%d\n", shown.m_nType, static_cast<int>(shown.m_nLength));
    // One such box at a time: a server that sends bad frame after bad frame opens only one.
    COneOfAKind once("link: a frame in error");
    if (once) {
      if (!Box(text, nullptr)) return;                         // the link went under the message box
      if (connection != m_nConnection || m_bClosing) return;  // the link changed under it
    }
  }
  header.Read();
  // Kept in a member because the body arrives in a later callback.
  m_nCurrentType = header.m_nType;
  DebugPrintf("围棋消息： receive head: type=%d,length=%d,head->m_nSequence=%d\n", header.m_nType,
              static_cast<int>(header.m_nLength), static_cast<int>(header.m_nSequence));
  // The recovery records are read in their fixed sizes whatever the header's length says.
  const DWORD fixed = FixedBodySize(header.m_nType);
  // Types of fixed size escape the limit, since their stated length is not used for reading.
  if (header.m_nLength > MAX_FRAME_BODY && !fixed) {
    DebugPrintf("link: type=%d with %u body bytes exceeds the limit; skipped\n", header.m_nType,
                header.m_nLength);
    SkipThenHeader(header.m_nLength);
    return;
  }
  if (header.m_nLength == 0) {
    // No body follows, so the phase stays Header and the next header is requested at once.
    Receive(MessageHeader::Size());
    // A type that needs a record is not passed on empty, so listeners do not read from a null
    // body.
    if (RequiredBodySize(header.m_nType) > 0) {
      DebugPrintf("link: type=%d without its body; dropped\n", header.m_nType);
      return;
    }
    PostToListeners(header, nullptr);
    return;
  }
  const DWORD toRead = fixed ? fixed : header.m_nLength;
  m_phase = Phase::Body;
  Receive(static_cast<long>(toRead));
}

void CServerLink::HandleBody(const BYTE* data, long count) {
  const DWORD n = static_cast<DWORD>(count);
  if (m_phase == Phase::MoveList) {
    // The moves go to the listeners as a message of their own, with a header made here, after the
    // recovery record that announced them.
    MessageHeader moves(TYPE_RECOVERMOVES, n);
    PostToListeners(moves, data);
    SkipThenHeader(0);
    return;
  }
  if (n < RequiredBodySize(static_cast<WORD>(m_nCurrentType))) {
    DebugPrintf("link: type=%d with %u body bytes, shorter than its record; dropped\n", m_nCurrentType, n);
    SkipThenHeader(0);
    return;
  }
  if (m_nCurrentType == TYPE_RECOVERPLAY) {
    RecoverPlayBody play;
    // Decoded into a local record just to learn the move count; the listeners get the raw bytes in
    // network order.
    play.ReadFrom(data, n);
    MessageHeader header(TYPE_RECOVERPLAY, RecoverPlayBody::Size());
    PostToListeners(header, data);
    const int moves = play.m_nMoveCount;
    // No list follows, so waiting for one would swallow the next header.
    if (moves < 1) {
      SkipThenHeader(0);
      return;
    }
    m_phase = Phase::MoveList;
    // The list's length comes from the count in the record, not from a header: 3 moves mean 3 *
    // MoveRecord::Size() bytes.
    Receive(moves * MoveRecord::Size());
    return;
  }
  FinishBody(data, n);
}

void CServerLink::FinishBody(const BYTE* data, DWORD n) {
  const WORD type = static_cast<WORD>(m_nCurrentType);
  const std::uint64_t connection = m_nConnection;
  const auto alive = m_life.Watch();
  // False means that the window is closing or the link is gone: nothing is posted and no further
  // header is asked for. The life check covers a handler that returned true although the link
  // died.
  if (!HandleOwnType(type, data, n) || alive.expired()) return;
  // Undoes the renaming that SendFrame applies to chat before numbering starts, so listeners see
  // one chat type.
  MessageHeader header(type == TYPE_CHATEARLY ? TYPE_CHAT : type, n);
  PostToListeners(header, data);
  // A notice is modal: when the link was rebuilt under it, the new connection has its own requests.
  if (connection != m_nConnection) return;
  SkipThenHeader(0);
}

bool CServerLink::HandleOwnType(WORD type, const BYTE* body, DWORD n) {
  CPlayerManager* table = GetPlayerManager();
  // Looked up before a box can run and not used after one, as the table may change meanwhile.
  const PersonRecord* me = table->GetMe();
  switch (type) {
    case TYPE_USERSTATE: {
      if (!me) {
        Close();
        return false;
      }
      UserStateBody s;
      s.ReadFrom(body, n);
      if (s.m_nUserId == me->id) {
        // State A of 1 or 2 for the local user closes the window; the listeners do not get this
        // message.
        if (s.m_nStateA == 1 || s.m_nStateA == 2) {
          Close();
          return false;
        }
        // Status 4 lifts the send filter in PassesRoleFilter, while 5 marks a watcher, who leaves
        // with TYPE_USERLEAVE.
        g_nMyStatus = (s.m_nStateB == 1 || s.m_nStateB == 2) ? 4 : 5;
      }
      return true;
    }
    case TYPE_JOINRESULT: {
      m_window.KillLinkTimer(IDT_LOGINWATCH);
      JoinResultBody j;
      j.ReadFrom(body, n);
      // Zero is the failure and ends the game; other results go on to the listeners.
      if (j.m_nResult != 0) return true;
      if (const PersonRecord* who = table->FindById(j.m_nUserId)) {
        CString text;
        text.Format("用户\"%s\"连接失败，游戏结束！", who->nickname);
        if (!Verify(text, nullptr, nullptr, nullptr)) return false;
      }
      Close();
      return false;
    }
    case TYPE_DUPLOGIN:
      g_nGameState = 4;
      if (Box("你的账号已经在别处登陆了,关闭游戏", kCaption)) Close();
      return false;
    case TYPE_SEQUENCE: {
      SequenceBody s;
      s.ReadFrom(body, n);
      // Flag and counters must be set before the heartbeat below, which is not sent while
      // unsequenced. It is the first numbered frame: with a client value of 100 it carries 101 in
      // its digest.
      g_bSequenced = 1;
      g_nSequenceClient = s.m_nSequence_Client;
      g_nSequenceComm = s.m_nSequence_Comm;
      g_nSequenceServer = s.m_nSequence_Server;
      GetCommunicationLayer()->SendHeartbeat();
      DebugPrintf("TYPE_SEQUENCE m_nSequence_Client=%d\nm_nSequence_Comm=%d\nm_nSequence_Server=%d",
                  static_cast<int>(s.m_nSequence_Client), static_cast<int>(s.m_nSequence_Comm),
                  static_cast<int>(s.m_nSequence_Server));
      return true;
    }
    case TYPE_QUIT: {
      // Stopped before the modal notice, or a watchdog could start a reconnect while it is
      // showing.
      m_window.KillLinkTimer(IDT_HEARTBEAT);
      m_window.KillLinkTimer(IDT_LOGINWATCH);
      m_window.KillLinkTimer(IDT_LINKWATCH);
      QuitBody q;
      q.ReadFrom(body, n);
      if (const PersonRecord* who = table->FindById(q.m_nUserId)) {
        CString text;
        text.Format(QuitText(q.m_nReason), who->username);
        if (!Notice(text)) return false;
      }
      // States 2 and 4 are saved; 3, set by GiveUp, is not. The test must run before the state is
      // overwritten below.
      if (g_nGameState >= 2 && g_nGameState != 3) SaveGame(1);
      g_nGameState = 4;
      Close();
      return false;
    }
    case TYPE_USERLEAVE: {
      UserLeaveBody l;
      l.ReadFrom(body, n);
      // The local user's own leave closes the window but still returns true, so the listeners
      // receive it too. Another user's leave is just passed on.
      if (me && l.m_nUserId == me->id) {
        if (g_nGameState >= 2 && g_nGameState != 3) SaveGame(1);
        m_bClosing = true;
        m_window.CloseGame();
      }
      return true;
    }
    case TYPE_QUITREQUEST: {
      QuitRequestBody r;
      r.ReadFrom(body, n);
      // The requester is not asked about their own request.
      if (r.m_nSeat != table->GetMySeat() && GetLinkDialogs().quitAnswer) {
        GetLinkDialogs().quitAnswer(r.m_nSeat, "对方请求退出，你同意么？");
      }
      return true;
    }
    case TYPE_QUITWARN: {
      QuitWarnBody w;
      w.ReadFrom(body, n);
      if (me && w.m_nUserId == me->id) {
        // Passes on whether the link outlived the notice, so FinishBody stops if it did not.
        return Notice("请不要中途退出，下玩这把好吧！");
      }
      return true;
    }
    case TYPE_USERLIST:
      // The list shows that the server answered the login, so the login watchdog ends as it does
      // on a join result.
      m_window.KillLinkTimer(IDT_LOGINWATCH);
      return true;
    default:
      return true;
  }
}
