/*
 * Holds the pixel layouts of the two skin sizes and turns a layout into the text of its
 * configuration file. Each layout function takes the shared values from Common, places the top
 * panel by hand and derives the bottom one with Shifted; ConfigIni then writes the finished layout
 * line by line. Positions are absolute pixels, so moving one area means moving its neighbours by
 * hand. The table of command buttons is the same for both sizes.
 */
#include "tools/artgen/Layout.h"

#include <cstdio>

namespace artgen {

namespace {

Box B(int l, int t, int r, int b) { return Box{l, t, r, b}; }

// Shifts every rectangle of a panel down by dy (the bottom panel mirrors the top one).
PanelLayout Shifted(const PanelLayout& p, int dy) {
  // The list below points into this copy, so p stays as it was. A rectangle added to PanelLayout
  // must be listed too, or it stays at the top panel's height.
  PanelLayout q = p;
  for (Box* b : {&q.frame, &q.show, &q.headpic, &q.color, &q.nickname, &q.username, &q.totaltime, &q.pacetime,
                 &q.pacenum, &q.cutpiece}) {
    b->top += dy;
    b->bottom += dy;
  }
  return q;
}

// nicknameAlignment, usernameAlignment and advangle are written by ConfigIni but set neither here
// nor in the layouts, so their values come from SkinLayout itself.
void Common(SkinLayout& s) {
  s.title = "翠岫围棋";
  s.titleColor = {250, 236, 205};
  s.timeinfocolor = {92, 62, 34};
  s.personinfocolor = {64, 44, 26};
  s.hotinfocolor = {196, 46, 24};
  s.nicknamecolor = {40, 28, 18};
  s.personFont = "宋体";
  s.nicknameFont = "宋体";
  s.listback = {250, 245, 232};
  s.listtext = {50, 40, 30};
  s.listselfback = {236, 222, 190};
  s.listvip = {180, 60, 20};
  s.listselect = {255, 255, 255};
  s.listselectbk = {150, 95, 45};
  s.buttoncol = 6;
  s.buttonrow = 2;
}

}  // namespace

SkinLayout Layout1024() {
  SkinLayout s;
  Common(s);
  s.folder = "1024";
  s.size = {1024, 738};
  s.corner = {12, 12};
  s.titleOffset = {42, 10};
  s.titleBarHeight = 34;
  s.chessoffset = {28, 28};
  s.pieceinterval = {27, 27};
  s.piecesize = {27, 27};
  // 28 + 18 x 27 + 28 = 542: nineteen grid lines with equal margins fill the board exactly, so
  // chessoffset, pieceinterval and this size change together.
  s.chessboard = B(14, 44, 14 + 542, 44 + 542);
  s.buttonsize = {82, 30};
  s.buttoninterval = {92, 38};
  // The interval runs from one button's start to the next. Six columns and two rows take 5 x 92 +
  // 82 = 542 by 38 + 30 = 68, with nothing left over after the last button.
  s.buttonboard = B(14, 598, 14 + 542, 598 + 68);
  s.advpoint = {14, 676};
  s.advsize = {542, 50};
  s.hall = B(740, 7, 792, 29);
  s.set = B(796, 7, 848, 29);
  s.help = B(852, 7, 904, 29);
  s.exit = B(908, 7, 960, 29);
  s.sysbtnmin = B(968, 7, 992, 29);
  s.sysbtnexit = B(994, 7, 1018, 29);

  PanelLayout& t = s.top;
  t.frame = B(570, 44, 1010, 196);
  t.show = B(580, 54, 700, 186);
  t.headpic = B(580, 54, 620, 94);
  t.color = B(712, 56, 744, 88);
  t.nickname = B(752, 56, 1000, 74);
  t.username = B(752, 77, 1000, 93);
  t.totaltime = B(752, 110, 860, 126);
  t.pacetime = B(912, 110, 1000, 126);
  t.pacenum = B(752, 138, 860, 154);
  t.cutpiece = B(912, 138, 1000, 154);
  // Puts the bottom frame at 262 to 414. That leaves 8 pixels above and below infoFrame (204 to
  // 254) and again before userlist at 422.
  s.bottom = Shifted(t, 218);
  s.infoFrame = B(570, 204, 1010, 254);
  s.totaltime = B(656, 211, 780, 227);
  s.pacetime = B(876, 211, 1000, 227);
  s.blackpiecenum = B(656, 232, 780, 248);
  s.blackminuseyenum = B(876, 232, 1000, 248);
  s.paceaddtime = B(0, 0, 0, 0);
  // Sits inside the bottom frame, below its cutpiece, which ends at 372; a different shift has to
  // move this as well.
  s.action = B(934, 380, 1000, 404);
  s.userlist = B(570, 422, 1010, 540);
  s.chat = B(570, 548, 1010, 726);
  s.personFontSize = 9;
  s.nicknameFontSize = 11;
  s.numwidth = 8;
  s.numheigh = 12;
  s.colourImageSize = 24;
  s.labelPixels = 12;
  return s;
}

SkinLayout Layout800() {
  SkinLayout s;
  Common(s);
  s.folder = "800";
  s.size = {800, 570};
  s.corner = {10, 10};
  s.titleOffset = {36, 7};
  s.titleBarHeight = 28;
  s.chessoffset = {24, 24};
  s.pieceinterval = {21, 21};
  s.piecesize = {21, 21};
  // Same sum as in the larger skin: 24 + 18 x 21 + 24 = 426.
  s.chessboard = B(8, 34, 8 + 426, 34 + 426);
  s.buttonsize = {64, 24};
  s.buttoninterval = {72, 28};
  // 5 x 72 + 64 = 424 by 28 + 24 = 52. That is two pixels narrower than the board, so starting at
  // 9 centres it below.
  s.buttonboard = B(9, 466, 9 + 424, 466 + 52);
  s.advpoint = {8, 524};
  s.advsize = {426, 40};
  s.hall = B(566, 4, 610, 24);
  s.set = B(612, 4, 656, 24);
  s.help = B(658, 4, 702, 24);
  s.exit = B(704, 4, 748, 24);
  s.sysbtnmin = B(752, 4, 774, 24);
  s.sysbtnexit = B(776, 4, 798, 24);

  PanelLayout& t = s.top;
  t.frame = B(442, 34, 792, 156);
  t.show = B(450, 42, 546, 148);
  t.headpic = B(450, 42, 482, 74);
  t.color = B(554, 44, 580, 70);
  t.nickname = B(588, 44, 784, 60);
  t.username = B(588, 62, 784, 76);
  t.totaltime = B(590, 88, 680, 102);
  t.pacetime = B(724, 88, 784, 102);
  t.pacenum = B(590, 112, 680, 126);
  t.cutpiece = B(724, 112, 784, 126);
  // Moves the frame to 208 to 330, leaving gaps of 6 around infoFrame and above userlist.
  s.bottom = Shifted(t, 174);
  s.infoFrame = B(442, 162, 792, 202);
  s.totaltime = B(506, 166, 610, 180);
  s.pacetime = B(676, 166, 784, 180);
  s.blackpiecenum = B(506, 185, 610, 199);
  s.blackminuseyenum = B(676, 185, 784, 199);
  s.paceaddtime = B(0, 0, 0, 0);
  s.action = B(730, 304, 784, 324);
  s.userlist = B(442, 336, 792, 430);
  s.chat = B(442, 436, 792, 564);
  s.personFontSize = 9;
  s.nicknameFontSize = 10;
  s.numwidth = 7;
  s.numheigh = 11;
  s.colourImageSize = 18;
  s.labelPixels = 12;
  return s;
}

namespace {

class IniWriter {
 public:
  // Nothing is escaped, so a value must not contain a line break.
  void Line(const std::string& key, const std::string& value) { m_text += key + "=" + value + "\r\n"; }
  void Int(const std::string& key, int v) { Line(key, std::to_string(v)); }
  void Pair2(const std::string& key, Pair p) { Line(key, std::to_string(p.x) + "," + std::to_string(p.y)); }
  // Writes edges, not a size: the large skin's board comes out as 14,44,556,586.
  void Rect(const std::string& key, const Box& b) {
    Line(key, std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) + "," +
                  std::to_string(b.bottom));
  }
  void Colour3(const std::string& key, Colour c) {
    Line(key, std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b));
  }
  void Raw(const std::string& s) { m_text += s + "\r\n"; }
  const std::string& Text() const { return m_text; }

 private:
  std::string m_text;
};

// side goes in front of every key, as in topshowrect and bottomshowrect. p.frame gets no line.
void Panel(IniWriter& w, const std::string& side, const PanelLayout& p) {
  w.Rect(side + "showrect", p.show);
  w.Rect(side + "headpicrect", p.headpic);
  w.Rect(side + "colorrect", p.color);
  w.Rect(side + "nicknamerect", p.nickname);
  w.Rect(side + "usernamerect", p.username);
  w.Rect(side + "totaltimerect", p.totaltime);
  w.Rect(side + "pacetimerect", p.pacetime);
  w.Rect(side + "pacenumrect", p.pacenum);
  w.Rect(side + "cutpiecerect", p.cutpiece);
}

}  // namespace

// The reader finds the section as the first line containing its name and a key as the first
// following line whose key part begins with (strings, number lists) or contains (integers) the
// wanted key. So the section line comes first, and "title" stands before the keys it prefixes.
std::string ConfigIni(const SkinLayout& s) {
  IniWriter w;
  w.Raw("[chess]");
  w.Line("title", s.title);
  w.Int("titlexoffset", s.titleOffset.x);
  w.Int("titleyoffset", s.titleOffset.y);
  w.Colour3("titlecolor", s.titleColor);
  w.Pair2("size", s.size);
  w.Pair2("rectangle", s.corner);
  Panel(w, "top", s.top);
  // These keys have no side prefix. Since number lists are matched from the start of the key,
  // totaltimerect does not hit the earlier toptotaltimerect.
  w.Rect("totaltimerect", s.totaltime);
  w.Rect("pacetimerect", s.pacetime);
  w.Rect("paceaddtimerect", s.paceaddtime);
  w.Rect("blackpiecenumrect", s.blackpiecenum);
  w.Rect("blackminuseyenumrect", s.blackminuseyenum);
  Panel(w, "bottom", s.bottom);
  w.Colour3("timeinfocolor", s.timeinfocolor);
  w.Colour3("personinfocolor", s.personinfocolor);
  w.Colour3("hotinfocolor", s.hotinfocolor);
  w.Line("personinfofontname", s.personFont);
  w.Int("personinfofontsize", s.personFontSize);
  w.Line("nicknamefontname", s.nicknameFont);
  w.Int("nicknamefontsize", s.nicknameFontSize);
  w.Colour3("nicknamecolor", s.nicknamecolor);
  // Integer keys match anywhere in a name, so a new key that contains one of them, such as
  // topnicknamealignment, must come after it.
  w.Int("nicknamealignment", s.nicknameAlignment);
  w.Int("usernamealignment", s.usernameAlignment);
  w.Rect("chessboardrect", s.chessboard);
  w.Pair2("chessoffset", s.chessoffset);
  w.Pair2("piecesize", s.piecesize);
  w.Pair2("pieceintervalsize", s.pieceinterval);
  w.Rect("buttonboardrect", s.buttonboard);
  w.Pair2("buttonsize", s.buttonsize);
  w.Pair2("buttonintervalsize", s.buttoninterval);
  w.Int("buttoncol", s.buttoncol);
  w.Int("buttonrow", s.buttonrow);
  w.Rect("sysbtnexit", s.sysbtnexit);
  w.Rect("sysbtnmin", s.sysbtnmin);
  w.Pair2("advpoint", s.advpoint);
  w.Pair2("advsize", s.advsize);
  w.Pair2("advangle", s.advangle);
  w.Rect("userlistrect", s.userlist);
  w.Rect("chatrect", s.chat);
  // These four buttons go out as a corner and a size, unlike sysbtnexit and sysbtnmin. In the
  // large skin hall becomes the point 740,7 and the size 52,22.
  w.Pair2("hallbuttonpoint", Pair{s.hall.left, s.hall.top});
  w.Pair2("setbuttonpoint", Pair{s.set.left, s.set.top});
  w.Pair2("exitbuttonpoint", Pair{s.exit.left, s.exit.top});
  w.Pair2("helpbuttonpoint", Pair{s.help.left, s.help.top});
  w.Pair2("hallbuttonsize", Pair{s.hall.Width(), s.hall.Height()});
  w.Pair2("setbuttonsize", Pair{s.set.Width(), s.set.Height()});
  w.Pair2("helpbuttonsize", Pair{s.help.Width(), s.help.Height()});
  w.Pair2("exitbuttonsize", Pair{s.exit.Width(), s.exit.Height()});
  w.Rect("actionbuttonrect", s.action);
  w.Line("blackpiecefile", "black.png");
  w.Line("whitepiecefile", "white.png");
  w.Line("chesspieceborderfile", "frame.png");
  w.Int("numwidth", s.numwidth);
  w.Int("numheigh", s.numheigh);
  w.Colour3("listbackcolor", s.listback);
  w.Colour3("listtextcolor", s.listtext);
  w.Colour3("listselfbackcolor", s.listselfback);
  w.Colour3("listvipcolor", s.listvip);
  w.Colour3("listselectcolor", s.listselect);
  w.Colour3("listselectbkcolor", s.listselectbk);
  w.Line("color0file", "color0.png");
  w.Line("color1file", "color1.png");
  return w.Text();
}

const std::vector<CommandButton>& CommandButtons() {
  static const std::vector<CommandButton> kButtons = {
      {"btnTime.bmp", "时间", 0},       {"btnExchange.bmp", "交换", 1}, {"btnLoad.bmp", "载入", 1},
      {"btnResume.bmp", "续盘", 2},     {"btnAgree.bmp", "开始", 3},    {"btnBack.bmp", "悔棋", 4},
      {"btnCount.bmp", "点目", 5},      {"btnDefeated.bmp", "认输", 6}, {"btnPeace.bmp", "和棋", 7},
      {"btnResumeExit.bmp", "封盘", 8}, {"btnManual.bmp", "研究", 9},   {"btnSave.bmp", "保存", 10},
      {"btnPace.bmp", "手数", 11}};
  return kButtons;
}

}  // namespace artgen
