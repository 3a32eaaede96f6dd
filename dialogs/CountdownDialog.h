// The skeleton of the negotiation and notice dialogs: a skinned pop-up with a painted frame and
// title, a prompt line, a small close button, a row of bitmap buttons and a one-second countdown.
//
// The opener creates the dialog, sets the mode, the prompt and any answer fields, and either calls
// ShowModeless (the dialog owns itself from then on: it frees itself when it closes, and the opener
// forgets it) or runs it with DoModal (no countdown). A button press, or the countdown running out
// (a refusal, SendReply(IDC_DLGBTN_CANCEL), except in notices), sends the class's one message and
// closes the dialog. A click on the background drags the window.
//
// Each dialog class derives from CCountdownDialog, describes itself in its constructor (template,
// countdown length, where the count shows, painted title) and provides SendReply and, when its
// buttons differ from the two-button row, CreateButtons.
#pragma once

#include <memory>
#include <vector>

#include "looks/BitmapViewer.h"
#include "platform/mfc/Controls.h"
#include "platform/mfc/Dialog.h"
#include "platform/mfc/GdiObjects.h"

// The buttons' ids, posted by the bitmap buttons as WM_LBUTTONDOWN's first parameter.
constexpr int IDC_DLGBTN_OK = 8001;      // OK, agree
constexpr int IDC_DLGBTN_CANCEL = 8002;  // Cancel, refuse, and the small close button
constexpr int IDC_DLGBTN_CLOSE = 8003;
constexpr int IDC_DLGBTN_OPTION1 = 8004;
constexpr int IDC_DLGBTN_OPTION2 = 8005;
constexpr UINT_PTR IDT_DLG_COUNTDOWN = 9001;

class CCountdownDialog : public CDialog {
 public:
  // Where the remaining seconds show: before the prompt ("[%d]%s" in the prompt line), or as "%d" in
  // a count line of their own.
  enum class CountShown { InPrompt, InCountLine };

  void SetRequestMode(BYTE request) { m_bRequest = request; }
  void SetPrompt(const CString& prompt) { m_strPrompt = prompt; }
  // Creates the window, starts the countdown and shows the dialog; from here it owns itself.
  BOOL ShowModeless(CWnd* parent = nullptr);
  // Builds and sends the class's message for that button; TRUE when the dialog may close (FALSE
  // only when a field was refused and nothing went out).
  virtual BOOL SendReply(int buttonId) = 0;
  // Ends the dialog: stops the countdown and the buttons; a modal dialog ends as Cancel, a modeless
  // one destroys its window and frees itself. Nothing of the object may be touched afterwards.
  virtual void CloseDialog();
  // Paints the frame's tiles and the title.
  void DrawFrame(CDC* dc);

  BYTE IsRequest() const { return m_bRequest; }
  int GetElapsed() const { return m_nElapsed; }
  const CString& GetPrompt() const { return m_strPrompt; }
  const char* GetTitle() const { return m_pszTitle ? m_pszTitle : ""; }

 protected:
  CCountdownDialog(UINT templateId, CWnd* parent, int countdownSeconds, CountShown shown, const char* title);

  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;
  void OnTimer(UINT_PTR id) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnLButtonUp(UINT flags, CPoint point) override;
  void OnMouseMove(UINT flags, CPoint point) override;
  BOOL OnEraseBkgnd(CDC* dc) override;
  HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) override;

  // Steps of OnInitDialog a class may change.
  // The window's outer size (220 x 115 unless a class says otherwise; 0 keeps the template's).
  virtual SIZE WindowSize() const { return SIZE{220, 115}; }
  // Where the prompt line goes, in client coordinates.
  virtual CRect PromptRect() const { return CRect(0, 40, 220, 40 + 115); }
  // The text that the prompt line shows when the dialog opens.
  virtual CString InitialPromptText() const { return m_strPrompt; }
  // The window text (the window has no caption; the text names it for the platform).
  virtual CString WindowText() const = 0;
  // The buttons under the prompt (the close button is made before): the two-button row by default.
  virtual void CreateButtons();
  // The ids that count as this dialog's buttons; any other click starts a drag (if draggable).
  virtual bool IsButtonId(UINT id) const { return id == IDC_DLGBTN_OK || id == IDC_DLGBTN_CANCEL; }
  virtual bool IsDraggable() const { return true; }
  // What the countdown does when it runs out: a refusal by default.
  virtual void OnTimeOut() { SendReply(IDC_DLGBTN_CANCEL); }
  // The text of the count line, as the countdown writes it.
  virtual void ShowRemaining(int remaining);

  // Makes one bitmap button of the two-button row's kind (frames 209 and 208) and keeps it.
  CBitmapViewer* AddButton(int id, const CRect& rect, const char* caption, const char* tooltip,
                           COLORREF hoverText, bool setHoverColour = true);
  // The two-button row: the first button at x = (W - 138) / 2, y = H - rowFromBottom, 58 x 30, the
  // second `gap` pixels to its right.
  void CreateButtonRow(int firstId, const char* first, int secondId, const char* second, COLORREF hover,
                       bool setHoverColour = true, int rowFromBottom = 45);
  // The count line goes `dx` right of the last button, its bottom 20 pixels above that button's bottom.
  void PlaceCountLine(int controlId, int dx);
  CRect ClientRect() const;
  // The dialog's solid brush, RGB(0, 250, 250), for controls that are not transparent.
  HBRUSH SolidBrush() const { return static_cast<HBRUSH>(m_SolidBrush.m_hObject); }
  CBitmapViewer* LastButton() const { return m_Buttons.empty() ? nullptr : m_Buttons.back().get(); }

  CFont m_Font;
  int m_nElapsed = 0;
  CString m_strPrompt;
  BYTE m_bModalFlag = 1;
  BYTE m_bRequest = 1;
  CStatic m_CountDown;
  CStatic m_PromptLine;
  const int m_nCountdown;
  const CountShown m_eShown;
  const char* const m_pszTitle;
  COLORREF m_crStaticText = RGB(6, 121, 212);

 private:
  void CreateCloseButton();
  void DestroyButtons();

  std::vector<std::unique_ptr<CBitmapViewer>> m_Buttons;  // the close button first
  CPoint m_ptAnchor;
  BYTE m_bDragging = 0;
  CBrush m_SolidBrush;
};

// Loads the dialog bitmaps from the program's resources when the skin did not provide them.
void EnsureDialogBitmaps();
