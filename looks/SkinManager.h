// The look of the game window: the skin folder chosen by screen width, the frame's bitmaps, and
// every rectangle, colour, font and size of the skin's config.ini. One process-wide object,
// loaded once by GetSkinManager; windows read its fields and never write them.
#pragma once

#include <functional>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Gdiplus.h"

class CSkinManager {
 public:
  // Every field starts value-initialised (zero, empty, null), so a skin without config.ini or
  // without a key leaves defined values.
  CSkinManager();
  virtual ~CSkinManager();
  CSkinManager(const CSkinManager&) = delete;
  CSkinManager& operator=(const CSkinManager&) = delete;

  // Loads the skin beside the running program for the primary screen's width. Always true.
  bool Load();
  // The same from a given program folder (ending in its separator) and screen width.
  bool LoadFrom(const CString& programFolder, int screenWidth);
  // The first step of Load: the magic-action skin's loader, which the game window installs (the
  // shows lie above this folder). None until installed.
  static void SetActionSkinLoader(std::function<void()> loader);

  // The skin folder in use: program folder + "skin\image\1024\" or "skin\image\800\".
  CString m_strSkinFolder;

  // Skin files.
  HBITMAP m_hbmFrameBack = nullptr;     // "frmback.bmp": background of the main view
  HBITMAP m_hbmMinButton = nullptr;     // "min.bmp"
  HBITMAP m_hbmCloseButton = nullptr;   // "close.bmp"
  HBITMAP m_hbmHallButton = nullptr;    // "hallbtn.bmp"
  HBITMAP m_hbmSetButton = nullptr;     // "setbtn.bmp"
  HBITMAP m_hbmHelpButton = nullptr;    // "helpbtn.bmp"
  HBITMAP m_hbmExitButton = nullptr;    // "exitbtn.bmp"
  HBITMAP m_hbmActionButton = nullptr;  // "actionbtn.bmp"

  // Offset of the main view inside the frame; every skin rectangle is shifted by minus it.
  int m_nViewTop = 0;
  short m_nViewLeft = 0;

  RECT m_rcAdv{};  // web pane, from "advpoint" and "advsize"
  RECT m_rcHallButton{}, m_rcSetButton{}, m_rcHelpButton{}, m_rcExitButton{};

  Gdiplus::StringFormat m_fmtNickname;
  Gdiplus::StringFormat m_fmtUserName;

  CString m_strBlackPieceFile, m_strWhitePieceFile, m_strPieceBorderFile;
  CString m_strColor0File, m_strColor1File;

  // Section "chess" of config.ini, named after the keys.
  SIZE m_szSize{};       // "size": the frame window
  SIZE m_szRectangle{};  // "rectangle": the ellipse of the frame's rounded corners
  CString m_strTitle;
  int m_nTitleXOffset = 0, m_nTitleYOffset = 0;
  COLORREF m_crTitleColor = 0;
  RECT m_rcTopShowRect{}, m_rcTopHeadPicRect{}, m_rcTopColorRect{}, m_rcTopNicknameRect{},
      m_rcTopUserNameRect{}, m_rcTopTotalTimeRect{}, m_rcTopPaceTimeRect{}, m_rcTopPaceNumRect{},
      m_rcTopCutPieceRect{};
  RECT m_rcTotalTimeRect{}, m_rcPaceTimeRect{}, m_rcPaceAddTimeRect{}, m_rcBlackPieceNumRect{},
      m_rcBlackMinusEyeNumRect{};
  RECT m_rcBottomShowRect{}, m_rcBottomHeadPicRect{}, m_rcBottomColorRect{}, m_rcBottomNicknameRect{},
      m_rcBottomUserNameRect{}, m_rcBottomTotalTimeRect{}, m_rcBottomPaceTimeRect{}, m_rcBottomPaceNumRect{},
      m_rcBottomCutPieceRect{};
  COLORREF m_crTimeInfoColor = 0, m_crPersonInfoColor = 0, m_crHotInfoColor = 0;
  CString m_strPersonInfoFontName;
  int m_nPersonInfoFontSize = 0;
  CString m_strNicknameFontName;
  int m_nNicknameFontSize = 0;
  COLORREF m_crNicknameColor = 0;
  int m_nNicknameAlignment = 0, m_nUserNameAlignment = 0;
  RECT m_rcChessBoardRect{};
  POINT m_ptChessOffset{};
  SIZE m_szPieceSize{}, m_szPieceIntervalSize{};
  RECT m_rcButtonBoardRect{};
  SIZE m_szButtonSize{}, m_szButtonIntervalSize{};
  int m_nButtonCol = 0, m_nButtonRow = 0;
  RECT m_rcSysBtnExit{}, m_rcSysBtnMin{};
  POINT m_ptAdvPoint{};
  SIZE m_szAdvSize{}, m_szAdvAngle{};
  RECT m_rcUserListRect{}, m_rcChatRect{};
  POINT m_ptHallButtonPoint{}, m_ptSetButtonPoint{}, m_ptExitButtonPoint{}, m_ptHelpButtonPoint{};
  SIZE m_szHallButtonSize{}, m_szSetButtonSize{}, m_szHelpButtonSize{}, m_szExitButtonSize{};
  RECT m_rcActionButtonRect{};
  int m_nNumWidth = 0, m_nNumHeigh = 0;
  COLORREF m_crListBackColor = 0, m_crListTextColor = 0, m_crListSelfBackColor = 0, m_crListVipColor = 0,
           m_crListSelectColor = 0, m_crListSelectBkColor = 0;
};

// The process-wide skin manager, made and loaded on the first call; never destroyed.
extern CSkinManager* g_pSkinManager;  // NULL until GetSkinManager makes it

// The dialog skin bitmaps: loaded by the skin manager, or by the first dialog that needs them.
extern HBITMAP g_hbmDlgFrame;
extern HBITMAP g_hbmDlgClose;
extern HBITMAP g_hbmDlgCloseHot;

CSkinManager* GetSkinManager();
