/*
 * Connects the room's layout to the board windows: it makes each window as a child with an empty
 * rectangle and gives it its real size and place in MoveTo. The Go adapter first sets the globals
 * for one-click play, loads the pictures and gives the board a default geometry; MoveTo later
 * replaces that with the skin's. The board pointers are borrowed, so a missing board is checked
 * for before use. The destruction of the live adapter ends the shared game objects too, so nothing
 * may use them afterwards.
 */
#include "window/BoardImp.h"

#include "looks/GameStyle.h"
#include "looks/PieceStyle.h"
#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "model/Registries.h"
#include "net/CommunicationLayer.h"
#include "platform/mfc/WinApp.h"
#include "table/PlayerManager.h"
#include "window/BoardRegistry.h"
#include "window/GoBoard.h"
#include "window/PlayerTimeControl.h"

CBaseBoardImp::~CBaseBoardImp() {
  DestroyDiagramRegistry();
  DestroyBoardRegistry();
  DestroyPlayerManager();
  DestroyGameStyle();
  DestroyCommunicationLayer();
  DestroyPlayerTimeControl();
  DestroyRuleFactoryRegistry();
  DestroyPieceFactoryRegistry();
  // The registry has deleted the board by now; the pointer is only cleared, so that
  // GetWindowHandle gives null from here on.
  m_pBoard = nullptr;
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CBaseBoardImp::Create(CWnd* parent, CWnd* owner) {
  m_pParent = parent;
  m_pOwner = owner;
  if (!m_pBoard) return FALSE;
  // The rectangle is empty because the size is not known yet; the window is visible but shows
  // nothing until MoveTo sizes it.
  return m_pBoard->CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent,
                                IDC_BOARD);
}

HWND CBaseBoardImp::GetWindowHandle() { return m_pBoard ? m_pBoard->GetSafeHwnd() : nullptr; }

CGoBoardImp::CGoBoardImp() { Setup(); }

void CGoBoardImp::Setup() {
  g_nMoveStyle = 1;  // one click places a stone
  g_nGameState = 0;
  g_nStartOrder = 0;
  m_pBoard = GetBoard();

  // The pictures and piece names are loaded before the board is checked, so the looks are ready
  // even when there is no board.
  CGameStyle* style = GetGameStyle();
  style->GetBoardElements()->LoadBitmaps(AfxGetInstanceHandle());
  CGoPieceStyle* pieces = style->GetPieceStyle();
  pieces->LoadImages();
  pieces->LoadPieceNames();
  pieces->SetPieceSize(23, 23);

  if (!m_pBoard) {
    AfxMessageBox("m_pwndBoard==NULL");
    return;
  }
  // 542 = 2 * (28 + 9 * 27): the grid of 18 cells with the origin margin on both sides.
  m_pBoard->SetPixelOffset(0, 0);
  m_pBoard->SetBoardSize(542, 542);
  m_pBoard->SetGridOrigin(28, 28);
  m_pBoard->SetCellSize(27, 27);
  m_pBoard->SetRowShift(0);
  m_pBoard->SetColumnShift(0);
  m_pBoard->Reset();
  m_pBoard->SetAwaitingTarget(false);

  CPlayerTimeControl* clock = GetPlayerTimeControl();
  clock->SetTotalTimeLabel("总用时:");
  clock->SetPeriodLabel("第二时限:");
}

void CGoBoardImp::MoveTo(int x, int y, int, int) {
  // Without a board for the game type there is nothing to place.
  if (!m_pBoard) return;
  CSkinManager* skin = GetSkinManager();
  const POINT origin = skin->m_ptChessOffset;
  const SIZE cell = skin->m_szPieceIntervalSize;
  const SIZE piece = skin->m_szPieceSize;
  GetGameStyle()->GetPieceStyle()->SetPieceSize(static_cast<SHORT>(piece.cx), static_cast<SHORT>(piece.cy));

  // Nine cells lead from the first line to the middle one, and doubling gives the far half the
  // same margin. An origin of 20 and cells of 30 make 2 * (20 + 270) = 580.
  const int W = 2 * (origin.x + 9 * cell.cx);
  const int H = 2 * (origin.y + 9 * cell.cy);
  m_pBoard->SetPixelOffset(0, 0);
  m_pBoard->SetBoardSize(W, H);
  m_pBoard->SetGridOrigin(origin.x, origin.y);
  m_pBoard->SetCellSize(cell.cx, cell.cy);
  m_pBoard->SetRowShift(0);
  m_pBoard->SetColumnShift(0);
  // Before Create there is no window to move, but the geometry above is already stored in the
  // board.
  if (m_pBoard->GetSafeHwnd()) m_pBoard->SetWindowPos(nullptr, x, y, W, H, SWP_NOZORDER);
}

BOOL CBaseBoardStudyImp::Create(CWnd* parent, CWnd* owner) {
  m_pParent = parent;
  m_pOwner = owner;
  if (!m_pStudyBoard) return FALSE;
  return m_pStudyBoard->CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent,
                                     IDC_STUDYBOARD);
}

void CBaseBoardStudyImp::MoveTo(int x, int y, int cx, int cy) {
  if (!m_pStudyBoard) return;
  const CSize size = m_pStudyBoard->GetBoardSize();
  // Half the spare room goes on each side: a width of 800 for a board of 542 gives x + 129. If the
  // board is larger than the room, the offset turns negative: 500 gives x - 21, and the checks
  // below stop it at the parent's edge, so the top left corner stays visible.
  int left = x + (cx - size.cx) / 2;
  int top = y + (cy - size.cy) / 2;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (m_pStudyBoard->GetSafeHwnd()) {
    m_pStudyBoard->SetWindowPos(nullptr, left, top, size.cx, size.cy, SWP_NOZORDER);
  }
}

HWND CBaseBoardStudyImp::GetWindowHandle() { return m_pStudyBoard ? m_pStudyBoard->GetSafeHwnd() : nullptr; }
