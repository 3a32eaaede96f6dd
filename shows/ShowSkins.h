// The skins of the show windows, read from folders beside the program: "actionskin\" for the
// magic-action picker and composer (one process-wide object, g_ActionSkin, loaded once with the
// game window's skin) and "avactskin\" for each avatar window's button bar.
#pragma once

#include <cstdint>

#include "platform/base/CString.h"
#include "platform/gdi/Gdi.h"
#include "shows/BaseTool.h"

class CActionSkin : public CBaseTool {
 public:
  // Fills every field from actionskin\config.ini, section "actionboard", and the skin's bitmaps.
  // A missing file leaves its handle null and its figures 0.
  void Load();

  HBITMAP m_hbmTabStrip = nullptr;       // "topbtn.bmp": normal, hover, selected, each one tab wide
  HBITMAP m_hbmComposerBack = nullptr;   // "worddlg.bmp"
  HBITMAP m_hbmComposerMask = nullptr;   // "worddlgmask.bmp": not black = inside the window
  HBITMAP m_hbmPreviewButton = nullptr;  // the composer's buttons, normal and hover side by side
  HBITMAP m_hbmSendButton = nullptr;
  HBITMAP m_hbmCloseButton = nullptr;
  HBITMAP m_hbmListButton = nullptr;

  RECT m_rcPreview{}, m_rcPriceTip{}, m_rcActionName{}, m_rcReceiver{}, m_rcReceiverList{}, m_rcMessage{},
      m_rcMessageLength{}, m_rcPreviewButton{}, m_rcSendButton{}, m_rcCloseButton{}, m_rcPrivate{},
      m_rcHide{};

  std::int32_t m_szTab[2] = {};           // "topbtnsize": width, height
  std::int32_t m_nTabStep = 0;            // "topbtninterval"
  std::int32_t m_ptTabOffset[2] = {};     // "topbtnoffset": first tab, and the picker grid's margins
  std::int32_t m_nBottomHeight = 0;       // "btmbtnheigh"
  std::int32_t m_szBottomButton[2] = {};  // "btmbtnsize" (read, not used)
  CString m_strDefaultPreview;            // "defaultPreview.gif" of the skin folder
  CString m_strFolder;                    // the skin folder, with its separator
};

// The magic-action skin: exists for the whole process, loaded once by the skin manager's first load.
extern CActionSkin g_ActionSkin;

class CAvactSkin : public CBaseTool {
 public:
  // Fills the fields from avactskin\ beside the program (section "avactboard" of its config.ini).
  void Load();

  HBITMAP m_hbmButtons = nullptr;       // "avactbtn.bmp" (loaded, never drawn)
  HBITMAP m_hbmButtonsHover = nullptr;  // "avactbtn_mousemove.bmp"
  std::int32_t m_szButton[2] = {};      // "avactbtnsize": one button of the bar
  CString m_strButtonsImage;            // "avactbtn.png", drawn by the avatar window
  CString m_strButtonsHoverImage;       // "avactbtn_mousemove.png"
};
