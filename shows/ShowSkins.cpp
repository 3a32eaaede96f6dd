/*
 * Fills both skins from files on disk: each Load builds its folder path from the module's folder,
 * loads the bitmaps through one shared helper and takes the layout figures from that folder's
 * config.ini. The GIF and PNG pictures are not opened here; only their paths are kept. Nothing
 * reports a failure, so code that draws with a skin has to allow for null handles.
 */
#include "shows/ShowSkins.h"

#include "platform/gdi/GdiResources.h"
#include "platform/sys/ModulePath.h"

CActionSkin g_ActionSkin;

namespace {

// The zero width and height, without LR_DEFAULTSIZE, keep the bitmap's own size. The handle is not
// a shared one, so it stays allocated until someone deletes it.
HBITMAP LoadFileBitmap(const CString& path) {
  return static_cast<HBITMAP>(LoadImage(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

}  // namespace

void CActionSkin::Load() {
  // Set before anything else, because the ini path and every file name below are built on it.
  m_strFolder = GetModuleFolder() + "actionskin\\";
  const CString ini = m_strFolder + "config.ini";
  m_hbmTabStrip = LoadFileBitmap(m_strFolder + "topbtn.bmp");
  m_hbmComposerBack = LoadFileBitmap(m_strFolder + "worddlg.bmp");
  m_hbmComposerMask = LoadFileBitmap(m_strFolder + "worddlgmask.bmp");
  m_hbmPreviewButton = LoadFileBitmap(m_strFolder + "btnPreview.bmp");
  m_hbmSendButton = LoadFileBitmap(m_strFolder + "btnSend.bmp");
  m_hbmCloseButton = LoadFileBitmap(m_strFolder + "btnclose.bmp");
  m_hbmListButton = LoadFileBitmap(m_strFolder + "list.bmp");

  const char* section = "actionboard";
  ReadIniInt(section, "topbtninterval", &m_nTabStep, ini);
  ReadIniPair(section, "topbtnsize", m_szTab, ini);
  ReadIniPoint(section, "topbtnoffset", m_ptTabOffset, ini);
  ReadIniInt(section, "btmbtnheigh", &m_nBottomHeight, ini);
  ReadIniPair(section, "btmbtnsize", m_szBottomButton, ini);
  // Pairs each ini key with its field so that one loop reads all twelve rectangles; another
  // rectangle needs only a row here.
  const struct {
    const char* key;
    RECT* rect;
  } rects[] = {{"previewrect", &m_rcPreview},       {"pricetiprect", &m_rcPriceTip},
               {"actionnamerect", &m_rcActionName}, {"recvrect", &m_rcReceiver},
               {"recvlistrect", &m_rcReceiverList}, {"wordrect", &m_rcMessage},
               {"wordlenrect", &m_rcMessageLength}, {"previewbtnrect", &m_rcPreviewButton},
               {"sendbtnrect", &m_rcSendButton},    {"closebtnrect", &m_rcCloseButton},
               {"privaterect", &m_rcPrivate},       {"hiderect", &m_rcHide}};
  for (const auto& r : rects) ReadIniRect(section, r.key, r.rect, ini);
  m_strDefaultPreview = m_strFolder + "defaultPreview.gif";
}

void CAvactSkin::Load() {
  const CString folder = GetModuleFolder() + "avactskin\\";
  m_hbmButtons = LoadFileBitmap(folder + "avactbtn.bmp");
  m_hbmButtonsHover = LoadFileBitmap(folder + "avactbtn_mousemove.bmp");
  ReadIniPair("avactboard", "avactbtnsize", m_szButton, folder + "config.ini");
  m_strButtonsImage = folder + "avactbtn.png";
  m_strButtonsHoverImage = folder + "avactbtn_mousemove.png";
}
