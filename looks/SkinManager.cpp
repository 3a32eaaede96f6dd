/*
 * Builds the game window's look from a skin folder picked by screen width. GetSkinManager creates
 * the object once and runs Load, which calls the installed action-skin loader and then LoadFrom.
 * LoadFrom takes the bitmaps first, then the values of the config file, passing sizes, points and
 * rectangles through a clamp and file names through a check. Some results are derived from values
 * read just before them, so the order of the reads matters. A loader has to be installed before
 * the first GetSkinManager call to take part in that load.
 */
#include "looks/SkinManager.h"

#include <algorithm>
#include <utility>

#include "model/GlobalState.h"
#include "platform/base/Debug.h"
#include "platform/base/HostPath.h"
#include "platform/sys/ModulePath.h"
#include "platform/ui/Window.h"
#include "table/IniFile.h"

CSkinManager* g_pSkinManager = nullptr;
HBITMAP g_hbmDlgFrame = nullptr;
HBITMAP g_hbmDlgClose = nullptr;
HBITMAP g_hbmDlgCloseHot = nullptr;

namespace {

const char* const kSection = "chess";

// GDI+ alignment from the skin's number: 0 near, 2 far, anything else centred.
Gdiplus::StringAlignment AlignmentFromSkin(int value) {
  if (value == 0) return Gdiplus::StringAlignmentNear;
  if (value == 2) return Gdiplus::StringAlignmentFar;
  return Gdiplus::StringAlignmentCenter;
}

std::function<void()>& ActionSkinLoader() {
  // Created on first use, so a loader can be installed even while other static objects are still
  // being initialised.
  static std::function<void()> loader;
  return loader;
}

// Skin geometry is kept within this many pixels either way, so that the sums and multiples the
// windows make of it (a rectangle from a point and a size, a board of 19 intervals) stay in range.
constexpr LONG kSkinCoordinateLimit = 1 << 16;
// For example, 100000 becomes 65536 and -70000 becomes -65536.
LONG SkinCoordinate(LONG v) { return std::clamp(v, -kSkinCoordinateLimit, kSkinCoordinateLimit); }

// With both inputs clamped, an edge lies within 131072 of zero. Point (10, 20) and size (100, 50)
// give the edges 10, 20, 110, 70.
RECT RectFrom(POINT p, SIZE s) { return RECT{p.x, p.y, p.x + s.cx, p.y + s.cy}; }

// The program folder: the module path up to and including its last separator.
CString ProgramFolder() {
  CString path = GetModulePath();
  int cut = ReverseFindPathSeparator(path);
  return cut < 0 ? CString() : path.Left(cut + 1);
}

}  // namespace

CSkinManager::CSkinManager() = default;
CSkinManager::~CSkinManager() = default;

void CSkinManager::SetActionSkinLoader(std::function<void()> loader) {
  ActionSkinLoader() = std::move(loader);
}

bool CSkinManager::Load() {
  // Calling an empty std::function throws, so the test comes first.
  if (ActionSkinLoader()) ActionSkinLoader()();
  return LoadFrom(ProgramFolder(), GetSystemMetrics(SM_CXSCREEN));
}

bool CSkinManager::LoadFrom(const CString& programFolder, int screenWidth) {
  m_nViewTop = 0;
  m_nViewLeft = 0;
  // A width of 1024 takes the larger skin and 1023 the smaller. The trailing separator lets file
  // names be appended directly.
  m_strSkinFolder = programFolder + (screenWidth >= 1024 ? "skin\\image\\1024\\" : "skin\\image\\800\\");
  const CString& folder = m_strSkinFolder;
  // A default that the chesspieceborderfile key can replace further down; the black and white
  // stone files get no such default.
  m_strPieceBorderFile = folder + "frame.png";

  auto bitmap = [&](const char* file) { return LoadBitmapFromFile(folder + file); };
  m_hbmFrameBack = bitmap("frmback.bmp");
  m_hbmMinButton = bitmap("min.bmp");
  m_hbmCloseButton = bitmap("close.bmp");
  m_hbmHallButton = bitmap("hallbtn.bmp");
  m_hbmSetButton = bitmap("setbtn.bmp");
  m_hbmHelpButton = bitmap("helpbtn.bmp");
  m_hbmExitButton = bitmap("exitbtn.bmp");
  m_hbmActionButton = bitmap("actionbtn.bmp");
  g_hbmDlgFrame = bitmap("dlgtemplate.bmp");
  g_hbmDlgClose = bitmap("btnDlgClose.bmp");
  g_hbmDlgCloseHot = bitmap("btnDlgClose_light.bmp");

  CIniFile ini;
  ini.SetDirectory(folder);
  ini.SetName("config");
  // A config file that cannot be opened is not a failure: the bitmaps and the border default stay,
  // and the fields read below keep their earlier values.
  if (!ini.OpenRead()) return true;

  // The three geometry readers clamp each coordinate after a successful read; plain numbers and
  // colours are stored as read.
  auto size = [&](const char* key, SIZE& out) {
    if (ini.ReadSize(kSection, key, &out)) out = SIZE{SkinCoordinate(out.cx), SkinCoordinate(out.cy)};
  };
  auto point = [&](const char* key, POINT& out) {
    if (ini.ReadPoint(kSection, key, &out)) out = POINT{SkinCoordinate(out.x), SkinCoordinate(out.y)};
  };
  auto rect = [&](const char* key, RECT& out) {
    if (ini.ReadRect(kSection, key, &out))
      out = RECT{SkinCoordinate(out.left), SkinCoordinate(out.top), SkinCoordinate(out.right),
                 SkinCoordinate(out.bottom)};
  };
  auto colour = [&](const char* key, COLORREF& out) { ini.ReadColor(kSection, key, &out); };
  auto number = [&](const char* key, int& out) { ini.ReadInt(kSection, key, &out); };
  auto text = [&](const char* key, CString& out) { ini.ReadString(kSection, key, &out); };
  // A file key that is present names a file inside the skin folder; a name that would leave the
  // folder is not used.
  auto file = [&](const char* key, CString& out) {
    // Read into a local first, so a missing or refused name leaves the field as it was, for
    // instance with the frame.png default.
    CString name;
    if (!ini.ReadString(kSection, key, &name)) return;
    if (!IsPlainFileName(name.str())) {
      DebugPrintf("skin: %s names a file outside the skin folder; not used\n", key);
      return;
    }
    out = folder + name;
  };

  size("size", m_szSize);
  size("rectangle", m_szRectangle);
  text("title", m_strTitle);
  number("titlexoffset", m_nTitleXOffset);
  number("titleyoffset", m_nTitleYOffset);
  colour("titlecolor", m_crTitleColor);
  rect("topshowrect", m_rcTopShowRect);
  rect("topheadpicrect", m_rcTopHeadPicRect);
  rect("topcolorrect", m_rcTopColorRect);
  rect("topnicknamerect", m_rcTopNicknameRect);
  rect("topusernamerect", m_rcTopUserNameRect);
  rect("toptotaltimerect", m_rcTopTotalTimeRect);
  rect("toppacetimerect", m_rcTopPaceTimeRect);
  rect("toppacenumrect", m_rcTopPaceNumRect);
  rect("topcutpiecerect", m_rcTopCutPieceRect);
  rect("totaltimerect", m_rcTotalTimeRect);
  rect("pacetimerect", m_rcPaceTimeRect);
  rect("paceaddtimerect", m_rcPaceAddTimeRect);
  rect("blackpiecenumrect", m_rcBlackPieceNumRect);
  rect("blackminuseyenumrect", m_rcBlackMinusEyeNumRect);
  rect("bottomshowrect", m_rcBottomShowRect);
  rect("bottomheadpicrect", m_rcBottomHeadPicRect);
  rect("bottomcolorrect", m_rcBottomColorRect);
  rect("bottomnicknamerect", m_rcBottomNicknameRect);
  rect("bottomusernamerect", m_rcBottomUserNameRect);
  rect("bottomtotaltimerect", m_rcBottomTotalTimeRect);
  rect("bottompacetimerect", m_rcBottomPaceTimeRect);
  rect("bottompacenumrect", m_rcBottomPaceNumRect);
  rect("bottomcutpiecerect", m_rcBottomCutPieceRect);
  colour("timeinfocolor", m_crTimeInfoColor);
  colour("personinfocolor", m_crPersonInfoColor);
  colour("hotinfocolor", m_crHotInfoColor);
  text("personinfofontname", m_strPersonInfoFontName);
  number("personinfofontsize", m_nPersonInfoFontSize);
  text("nicknamefontname", m_strNicknameFontName);
  number("nicknamefontsize", m_nNicknameFontSize);
  colour("nicknamecolor", m_crNicknameColor);
  number("nicknamealignment", m_nNicknameAlignment);
  // The alignment number has to be read before it is mapped here. A value of 0 gives near, 2 gives
  // far, and 1 or 7 gives centre.
  m_fmtNickname.SetAlignment(AlignmentFromSkin(m_nNicknameAlignment));
  m_fmtNickname.SetTrimming(Gdiplus::StringTrimmingEllipsisCharacter);
  number("usernamealignment", m_nUserNameAlignment);
  m_fmtUserName.SetAlignment(AlignmentFromSkin(m_nUserNameAlignment));
  // Long user names lose characters from the middle, while nicknames are cut at the end.
  m_fmtUserName.SetTrimming(Gdiplus::StringTrimmingEllipsisPath);
  m_fmtUserName.SetFormatFlags(Gdiplus::StringFormatFlagsNoClip);
  rect("chessboardrect", m_rcChessBoardRect);
  point("chessoffset", m_ptChessOffset);
  size("piecesize", m_szPieceSize);
  size("pieceintervalsize", m_szPieceIntervalSize);
  rect("buttonboardrect", m_rcButtonBoardRect);
  size("buttonsize", m_szButtonSize);
  size("buttonintervalsize", m_szButtonIntervalSize);
  number("buttoncol", m_nButtonCol);
  number("buttonrow", m_nButtonRow);
  rect("sysbtnexit", m_rcSysBtnExit);
  rect("sysbtnmin", m_rcSysBtnMin);
  point("advpoint", m_ptAdvPoint);
  size("advsize", m_szAdvSize);
  // Derived from the two reads above, so it must follow them; moved up, it would build the
  // rectangle from old values.
  m_rcAdv = RectFrom(m_ptAdvPoint, m_szAdvSize);
  size("advangle", m_szAdvAngle);
  rect("userlistrect", m_rcUserListRect);
  rect("chatrect", m_rcChatRect);
  point("hallbuttonpoint", m_ptHallButtonPoint);
  point("setbuttonpoint", m_ptSetButtonPoint);
  point("exitbuttonpoint", m_ptExitButtonPoint);
  point("helpbuttonpoint", m_ptHelpButtonPoint);
  size("hallbuttonsize", m_szHallButtonSize);
  size("setbuttonsize", m_szSetButtonSize);
  size("helpbuttonsize", m_szHelpButtonSize);
  size("exitbuttonsize", m_szExitButtonSize);
  // The four button rectangles likewise need the points and sizes read above.
  m_rcHallButton = RectFrom(m_ptHallButtonPoint, m_szHallButtonSize);
  m_rcSetButton = RectFrom(m_ptSetButtonPoint, m_szSetButtonSize);
  m_rcHelpButton = RectFrom(m_ptHelpButtonPoint, m_szHelpButtonSize);
  m_rcExitButton = RectFrom(m_ptExitButtonPoint, m_szExitButtonSize);
  rect("actionbuttonrect", m_rcActionButtonRect);
  file("blackpiecefile", m_strBlackPieceFile);
  file("whitepiecefile", m_strWhitePieceFile);
  file("chesspieceborderfile", m_strPieceBorderFile);
  number("numwidth", m_nNumWidth);
  number("numheigh", m_nNumHeigh);
  colour("listbackcolor", m_crListBackColor);
  colour("listtextcolor", m_crListTextColor);
  colour("listselfbackcolor", m_crListSelfBackColor);
  colour("listvipcolor", m_crListVipColor);
  colour("listselectcolor", m_crListSelectColor);
  colour("listselectbkcolor", m_crListSelectBkColor);
  file("color0file", m_strColor0File);
  file("color1file", m_strColor1File);
  ini.Close();
  return true;
}

CSkinManager* GetSkinManager() {
  if (!g_pSkinManager) {
    // The global is set before Load runs, so a loader that calls GetSkinManager gets this object,
    // still unfilled, instead of creating another.
    g_pSkinManager = new CSkinManager;
    g_pSkinManager->Load();
  }
  return g_pSkinManager;
}
