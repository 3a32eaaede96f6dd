// The layout of one default skin: every rectangle, size and colour that its config.ini gives,
// and the labels painted into its background.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/artgen/Canvas.h"

namespace artgen {

struct Pair {
  int x = 0, y = 0;
};
struct Colour {
  int r = 0, g = 0, b = 0;
};

// One player panel (top: the opponent, bottom: the local user).
struct PanelLayout {
  Box frame;  // painted panel
  Box show, headpic, color, nickname, username, totaltime, pacetime, pacenum, cutpiece;
};

struct SkinLayout {
  std::string folder;  // "1024" or "800"
  Pair size, corner;
  std::string title;  // CP936
  Pair titleOffset;
  Colour titleColor;
  int titleBarHeight = 0;
  PanelLayout top, bottom;
  Box infoFrame;  // game settings strip
  Box totaltime, pacetime, paceaddtime, blackpiecenum, blackminuseyenum;
  Colour timeinfocolor, personinfocolor, hotinfocolor, nicknamecolor;
  std::string personFont, nicknameFont;
  int personFontSize = 9, nicknameFontSize = 10;
  int nicknameAlignment = 0, usernameAlignment = 0;
  Box chessboard;
  Pair chessoffset, piecesize, pieceinterval;
  Box buttonboard;
  Pair buttonsize, buttoninterval;
  int buttoncol = 0, buttonrow = 0;
  Box sysbtnexit, sysbtnmin;
  Pair advpoint, advsize, advangle;
  Box userlist, chat;
  Box hall, set, help, exit;  // title buttons
  Box action;
  int numwidth = 0, numheigh = 0;
  Colour listback, listtext, listselfback, listvip, listselect, listselectbk;
  int colourImageSize = 0;  // color0.png and color1.png are square
  int labelPixels = 12;     // height of the painted labels
};

SkinLayout Layout1024();
SkinLayout Layout800();

// The lines of config.ini, in file order, CRLF line ends, CP936 text.
std::string ConfigIni(const SkinLayout& s);

// The skin files of the command buttons: file name, caption (CP936) and the grid slot the board
// gives the button (its cells are painted over the background of that slot).
struct CommandButton {
  std::string file;
  std::string caption;
  int slot;
};
const std::vector<CommandButton>& CommandButtons();

}  // namespace artgen
