// The command button board: the strip of skinned bitmap buttons beside the Go board with which a
// player starts a game, sets the time limits, asks for undo, a draw, a count or a colour exchange,
// resigns, saves, studies the game and switches the move numbers. It draws no text: each button is
// a bitmap of three cells (disabled, normal, hover). It is a listener of the game messages and keeps
// the buttons in step with the game (ButtonBoardMessages.cpp).
#pragma once

#include <map>
#include <memory>

#include "looks/ImageHolder.h"
#include "platform/base/CString.h"
#include "platform/mfc/Wnd.h"

struct MessageHeader;
class CMessageRev;

// Button ids.
constexpr int IDC_BTN_READY = 100;
constexpr int IDC_BTN_AGREE = 101;
constexpr int IDC_BTN_TIME = 102;
constexpr int IDC_BTN_EXCHANGE = 103;
constexpr int IDC_BTN_BACK = 104;
constexpr int IDC_BTN_DEFEATED = 105;
constexpr int IDC_BTN_PEACE = 106;
constexpr int IDC_BTN_SAVE = 107;
constexpr int IDC_BTN_RESUME = 108;
constexpr int IDC_BTN_MANUAL = 118;
constexpr int IDC_BTN_RESUMEEXIT = 119;
constexpr int IDC_BTN_LOAD = 128;
constexpr int IDC_BTN_PACE = 131;
constexpr int IDC_BTN_COUNT = 132;

class CButtonBoard : public CWnd {
 public:
  class GButton {
   public:
    GButton() = default;
    virtual ~GButton() = default;
    GButton(const GButton&) = delete;
    GButton& operator=(const GButton&) = delete;

    int m_nID = 0;
    CString m_strTip;
    CString m_strCaption;
    BYTE m_bPlaced = 0;
    BYTE m_bEnabled = 0;
    SHORT m_nSlot = -1;
    ImageHolder m_Image;  // empty when the skin file is missing: not drawn, still hit
    RECT m_rc{};          // where it was last drawn, board coordinates
  };

  CButtonBoard();
  ~CButtonBoard() override;

  // ---- the buttons' actions, in slot order ----
  virtual void OnResume();
  virtual void OnLoad();
  virtual void OnSave(int);
  virtual void OnPeace();
  virtual void OnSpare() {}
  virtual void OnDefeated();
  virtual void OnPace();
  virtual void OnBackPace();
  virtual void OnTime();
  virtual void OnReady();
  virtual void OnExchange();
  virtual void OnStart();
  virtual void OnResumeExit();
  virtual void OnCount();
  void OnManual();

  BOOL Init();
  void CreateButtons();
  void AddButton(int id, UINT stringId);
  void SetPosition(int id, SHORT slot);
  void RemoveFromOrder(int id);
  void EnableButton(int id, BYTE flag);
  void EnableAllButtons(BYTE flag);
  void EnableLocalModeButtons();
  // Stores and returns the board's size from the skin's button grid.
  CSize ComputeSize();
  // Komi from the handicap and the handicap stones on the game's position, then a board repaint.
  void PlaceHandicapStones();
  // One game message; the header in host order, the body as it came (network order).
  void HandleGameMessage(const MessageHeader* header, const BYTE* body);

  // Read access for the main view and the tests.
  const GButton* FindButton(int id) const;
  bool IsButtonEnabled(int id) const;
  int GetActiveButton() const { return m_nActiveBtn; }
  bool GetSeatFlag(int seat) const { return seat >= 0 && seat < 2 && m_nSeatFlags[seat] != 0; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return FALSE; }
  void OnMouseMove(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnCaptureChanged(CWnd* wnd) override;
  void OnGameMessage(CMessageRev* envelope);

 private:
  void DrawButtons(HDC dc);
  void DrawButton(HDC dc, const GButton& button) const;
  void RunAction(int id);
  bool HoldsCapture() const;
  void ClearSeatFlags() { m_nSeatFlags[0] = m_nSeatFlags[1] = 0; }
  // Sets the flag of a seat from the wire; only seats 0 and 1 have one.
  void SetSeatFlag(SHORT seat);
  bool BothSeatsFlagged() const { return m_nSeatFlags[0] && m_nSeatFlags[1]; }
  void Repaint(BOOL erase);
  // Every button off, then these on.
  void EnableOnly(std::initializer_list<int> ids);
  void EnableSome(std::initializer_list<int> ids);
  // Parts of the message handling.
  void HandleMoveButtons(const BYTE* body, DWORD length);
  void HandleCountAgree(const BYTE* body, DWORD length);
  void HandleCountAnswer(const BYTE* body, DWORD length);

  int m_nActiveBtn = -1;
  std::map<int, std::unique_ptr<GButton>> m_Buttons;
  SHORT m_nSeatFlags[2] = {0, 0};
  int m_nStepX = 0, m_nStepY = 0;
  int m_nButtonWidth = 0, m_nButtonHeight = 0;
  SHORT m_nColumns = 1, m_nRows = 1;
  int m_nBoardWidth = 320, m_nBoardHeight = 100;
};
