// The painting of the main view: the skin background, the two player panels with names, clocks,
// move numbers and capture counts, the game settings, the colour images with the pulsing turn
// indicator, the title buttons and the title. Everything is composed off screen and copied once.
#include <string>

#include "looks/DrawRoutines.h"
#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "platform/base/WideChar.h"
#include "platform/gdi/Gdiplus.h"
#include "table/PlayerManager.h"
#include "window/MainView.h"
#include "window/MainViewSupport.h"
#include "window/PlayerPanelClock.h"
#include "window/PlayerTimeControl.h"

using main_view_detail::Shifted;

namespace {

// COLORREF has no alpha, so 255 is supplied; the channels go through the macros because the two
// types order red and blue differently.
Gdiplus::Color Opaque(COLORREF c) { return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c)); }

// GDI+ takes width and height where RECT has right and bottom: {10, 20, 110, 50} becomes x 10, y
// 20, 100 wide, 30 high.
Gdiplus::RectF Layout(const RECT& r) {
  return Gdiplus::RectF(static_cast<Gdiplus::REAL>(r.left), static_cast<Gdiplus::REAL>(r.top),
                        static_cast<Gdiplus::REAL>(r.right - r.left),
                        static_cast<Gdiplus::REAL>(r.bottom - r.top));
}

// The ANSI text converted to UTF-16 for GDI+.
void DrawText16(Gdiplus::Graphics& g, const char* text, const Gdiplus::Font& font, const RECT& r,
                const Gdiplus::StringFormat& format, const Gdiplus::Brush& brush) {
  // A null text is drawn as an empty one. The converted string is kept in a local because
  // DrawString reads its buffer; the cast relies on WCHAR being 16 bits, as on Windows.
  const std::u16string wide = Cp936ToUtf16(text ? text : "");
  g.DrawString(reinterpret_cast<const WCHAR*>(wide.c_str()), static_cast<INT>(wide.size()), &font, Layout(r),
               &format, &brush);
}

CString Number(int n) {
  CString s;
  s.Format("%d", n);
  return s;
}

}  // namespace

void CMainView::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(GetSafeHwnd(), &ps);
  RECT client;
  ::GetClientRect(GetSafeHwnd(), &client);
  const int cx = client.right - client.left;
  const int cy = client.bottom - client.top;
  {
    // At least 1 by 1, since a zero size would not give a bitmap in the window's colour format.
    // The inner block destroys the memory DC and then the bitmap, in reverse order of declaration,
    // before EndPaint releases dc.
    OwnedBitmap picture(::CreateCompatibleBitmap(dc, cx > 0 ? cx : 1, cy > 0 ? cy : 1));
    MemoryDC memory(dc, picture.Get());
    HDC mem = memory.Get();

    CSkinManager* skin = GetSkinManager();
    RECT dest{0, 0, 0, 0};
    if (skin->m_hbmFrameBack) {
      const SIZE size = ::GetBitmapSize(skin->m_hbmFrameBack);
      // right and bottom are the bitmap's own size, so the source runs from the view offset to the
      // bitmap's far corner. With offset (10, 20) and an 800 by 600 bitmap, dest becomes {0, 0,
      // 790, 580}.
      const RECT source{skin->m_nViewLeft, skin->m_nViewTop, size.cx, size.cy};
      dest = Shifted(source);
      DrawBitmapToRect(mem, dest, skin->m_hbmFrameBack, source, nullptr);
    }
    // Later calls paint over earlier ones, so the background has to come first; without a
    // background bitmap the rest is still drawn.
    DrawPlayerPanels(mem, RECT{0, 0, dest.right, dest.bottom});
    DrawColourImages(mem);
    DrawTitleButtons(mem, CPoint(-1, -1), 0);
    DrawTitle(mem);

    ::BitBlt(dc, 0, 0, cx, cy, mem, 0, 0, SRCCOPY);
  }
  ::EndPaint(GetSafeHwnd(), &ps);
}

void CMainView::DrawTitle(HDC dc) {
  CSkinManager* skin = GetSkinManager();
  // A title of one character or none counts as no title.
  if (skin->m_strTitle.GetLength() <= 1) return;
  // The DC is shared with the other drawing steps, so the font, mode and colour changed here are
  // put back at the end.
  HGDIOBJ oldFont = ::SelectObject(dc, m_Font);
  const int oldMode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = ::SetTextColor(dc, skin->m_crTitleColor);
  RECT r{skin->m_nTitleXOffset, skin->m_nTitleYOffset, skin->m_nTitleXOffset + 400,
         skin->m_nTitleYOffset + 14};
  ::DrawText(dc, skin->m_strTitle, skin->m_strTitle.GetLength(), &r, DT_SINGLELINE | DT_VCENTER);
  ::SetTextColor(dc, oldColour);
  ::SetBkMode(dc, oldMode);
  ::SelectObject(dc, oldFont);
}

void CMainView::DrawColourImages(HDC dc) {
  CSkinManager* skin = GetSkinManager();
  const SIZE natural = m_imgColor1.GetSize();
  // The width of m_imgColor1 sets the drawn size for both sides, so the two images follow one
  // scale whatever their own sizes.
  const int w = natural.cx;
  const SHORT turnSeat = GetPlayerManager()->GetTurnSeat();
  struct Side {
    const ImageHolder& image;
    const RECT& rect;
    int seat;
  };
  // An order that is neither 0 nor 1 still picks an image: m_imgColor0 at the top, m_imgColor1 at
  // the bottom.
  const Side sides[] = {
      {m_nTopOrder == 1 ? m_imgColor1 : m_imgColor0, skin->m_rcTopColorRect, m_nTopSeat},
      {m_nBottomOrder == 0 ? m_imgColor0 : m_imgColor1, skin->m_rcBottomColorRect, m_nBottomSeat}};
  for (const Side& side : sides) {
    const SIZE size = side.image.GetSize();
    const RECT source{0, 0, size.cx, size.cy};
    if (g_nGameState == 2) {
      // Only the side to move shows its image, and it pulses.
      if (turnSeat != side.seat) continue;
      // CentredSquare takes half the side: w 30 at step 5 gives 40, halved to 20, hence a 40 by 40
      // square. An odd size loses one pixel in the halving.
      side.image.DrawStretched(dc, CentredSquare(side.rect, IndicatorSize(w, m_nIndicatorStep) / 2), source);
    } else {
      side.image.DrawStretched(dc, CentredSquare(side.rect, w / 2), source);
    }
  }
}

void CMainView::DrawPlayerPanels(HDC dc, const RECT& /*rc*/) {
  CPlayerManager* players = GetPlayerManager();
  // Both sides must have a seat and a player record; otherwise nothing at all is drawn here, the
  // game settings included.
  if (m_nTopSeat < 0 || m_nBottomSeat < 0) return;
  const PersonRecord* top = players->FindBySeat(static_cast<SHORT>(m_nTopSeat));
  const PersonRecord* bottom = players->FindBySeat(static_cast<SHORT>(m_nBottomSeat));
  if (!top || !bottom) return;

  CSkinManager* skin = GetSkinManager();
  Gdiplus::Graphics g(dc);
  const std::u16string nickFace = Cp936ToUtf16(static_cast<const char*>(skin->m_strNicknameFontName));
  const std::u16string personFace = Cp936ToUtf16(static_cast<const char*>(skin->m_strPersonInfoFontName));
  const std::u16string clockFace = Cp936ToUtf16("楷体_GB2312");
  // Skin sizes are in points and follow the DC's resolution, while the clock font below is fixed
  // at 13 pixels.
  Gdiplus::Font nickFont(reinterpret_cast<const WCHAR*>(nickFace.c_str()),
                         static_cast<Gdiplus::REAL>(skin->m_nNicknameFontSize), Gdiplus::FontStyleRegular,
                         Gdiplus::UnitPoint);
  Gdiplus::Font personFont(reinterpret_cast<const WCHAR*>(personFace.c_str()),
                           static_cast<Gdiplus::REAL>(skin->m_nPersonInfoFontSize), Gdiplus::FontStyleRegular,
                           Gdiplus::UnitPoint);
  Gdiplus::Font clockFont(reinterpret_cast<const WCHAR*>(clockFace.c_str()), 13.0f, Gdiplus::FontStyleBold,
                          Gdiplus::UnitPixel);
  Gdiplus::SolidBrush nickBrush(Opaque(skin->m_crNicknameColor));
  Gdiplus::SolidBrush personBrush(Opaque(skin->m_crPersonInfoColor));
  Gdiplus::SolidBrush timeInfoBrush(Opaque(skin->m_crTimeInfoColor));
  Gdiplus::SolidBrush hotBrush(Opaque(skin->m_crHotInfoColor));
  Gdiplus::StringFormat left;
  left.SetAlignment(Gdiplus::StringAlignmentNear);

  // Names.
  DrawText16(g, top->nickname, nickFont, skin->m_rcTopNicknameRect, skin->m_fmtNickname, nickBrush);
  DrawText16(g, bottom->nickname, nickFont, skin->m_rcBottomNicknameRect, skin->m_fmtNickname, nickBrush);
  DrawText16(g, top->username, personFont, skin->m_rcTopUserNameRect, skin->m_fmtUserName, personBrush);
  DrawText16(g, bottom->username, personFont, skin->m_rcBottomUserNameRect, skin->m_fmtUserName, personBrush);

  // Clock values.
  CPlayerTimeControl* clock = GetPlayerTimeControl();
  const int basic = clock->GetBasicTime();
  const int period = clock->GetPeriodLength();
  const SHORT turnSeat = players->GetTurnSeat();
  const bool topToMove = turnSeat == m_nTopSeat;
  const int cur = clock->GetMoveSeconds();
  const PanelClock topClock = ComputePanelClock(m_nTopUsedSeconds, cur, topToMove, basic, period);
  // Exactly one side gets the current move's seconds: whenever the top seat is not on turn, the
  // bottom one does. The hot flags below compare each seat with turnSeat separately, so there both
  // can be false.
  const PanelClock bottomClock = ComputePanelClock(m_nBottomUsedSeconds, cur, !topToMove, basic, period);

  // Game settings.
  DrawText16(g, FormatClockTime(period), personFont, skin->m_rcPaceTimeRect, left, timeInfoBrush);
  DrawText16(g, FormatClockTime(basic), personFont, skin->m_rcTotalTimeRect, left, timeInfoBrush);
  CString komi;
  komi.Format("%.2f", g_fKomi);
  DrawText16(g, komi, personFont, skin->m_rcBlackMinusEyeNumRect, left, timeInfoBrush);
  DrawText16(g, Number(g_nHandicap), personFont, skin->m_rcBlackPieceNumRect, left, timeInfoBrush);

  // The clocks; the side to move is hot while the game runs.
  const bool running = g_nGameState == 2;
  const bool topHot = running && turnSeat == m_nTopSeat;
  const bool bottomHot = running && turnSeat == m_nBottomSeat;
  // A hot clock changes both font and colour, so the side on turn stands out in its total and its
  // period alike.
  auto drawClock = [&](int seconds, const RECT& r, bool hot) {
    DrawText16(g, FormatClockTime(seconds), hot ? clockFont : personFont, r, left,
               hot ? hotBrush : personBrush);
  };
  drawClock(topClock.total, skin->m_rcTopTotalTimeRect, topHot);
  drawClock(topClock.period, skin->m_rcTopPaceTimeRect, topHot);
  drawClock(bottomClock.total, skin->m_rcBottomTotalTimeRect, bottomHot);
  drawClock(bottomClock.period, skin->m_rcBottomPaceTimeRect, bottomHot);

  // Captures and move numbers.
  DrawText16(g, Number(players->GetPrisoners(m_nTopOrder)), personFont, skin->m_rcTopCutPieceRect, left,
             personBrush);
  // Prisoners are looked up by the side's order, whereas the player records above were found by
  // seat.
  DrawText16(g, Number(players->GetPrisoners(m_nBottomOrder)), personFont, skin->m_rcBottomCutPieceRect, left,
             personBrush);
  DrawText16(g, Number(m_nTopLastRound), personFont, skin->m_rcTopPaceNumRect, left, personBrush);
  DrawText16(g, Number(m_nBottomLastRound), personFont, skin->m_rcBottomPaceNumRect, left, personBrush);
}
