// Checks the generated default skins against what the board, the panels, the buttons and the
// dialogs rely on: every key present and found by the ini reader's own matching, every named file
// present with the size the geometry gives it, and the grid painted at the board's geometry.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/SurfaceDC.h"
#include "table/IniFile.h"

namespace {

enum class Form { Pair, Rect, Colour, Int, Text };

// The name is matched as written in config.ini, and the form decides both how many numbers the
// value must hold and which reader call is tested.
struct Key {
  const char* name;
  Form form;
};

// Every key the skin manager reads, with the form it reads it in.
const Key kKeys[] = {
    {"size", Form::Pair},
    {"rectangle", Form::Pair},
    {"title", Form::Text},
    {"titlexoffset", Form::Int},
    {"titleyoffset", Form::Int},
    {"titlecolor", Form::Colour},
    {"topshowrect", Form::Rect},
    {"topheadpicrect", Form::Rect},
    {"topcolorrect", Form::Rect},
    {"topnicknamerect", Form::Rect},
    {"topusernamerect", Form::Rect},
    {"toptotaltimerect", Form::Rect},
    {"toppacetimerect", Form::Rect},
    {"toppacenumrect", Form::Rect},
    {"topcutpiecerect", Form::Rect},
    {"totaltimerect", Form::Rect},
    {"pacetimerect", Form::Rect},
    {"paceaddtimerect", Form::Rect},
    {"blackpiecenumrect", Form::Rect},
    {"blackminuseyenumrect", Form::Rect},
    {"bottomshowrect", Form::Rect},
    {"bottomheadpicrect", Form::Rect},
    {"bottomcolorrect", Form::Rect},
    {"bottomnicknamerect", Form::Rect},
    {"bottomusernamerect", Form::Rect},
    {"bottomtotaltimerect", Form::Rect},
    {"bottompacetimerect", Form::Rect},
    {"bottompacenumrect", Form::Rect},
    {"bottomcutpiecerect", Form::Rect},
    {"timeinfocolor", Form::Colour},
    {"personinfocolor", Form::Colour},
    {"hotinfocolor", Form::Colour},
    {"personinfofontname", Form::Text},
    {"personinfofontsize", Form::Int},
    {"nicknamefontname", Form::Text},
    {"nicknamefontsize", Form::Int},
    {"nicknamecolor", Form::Colour},
    {"nicknamealignment", Form::Int},
    {"usernamealignment", Form::Int},
    {"chessboardrect", Form::Rect},
    {"chessoffset", Form::Pair},
    {"piecesize", Form::Pair},
    {"pieceintervalsize", Form::Pair},
    {"buttonboardrect", Form::Rect},
    {"buttonsize", Form::Pair},
    {"buttonintervalsize", Form::Pair},
    {"buttoncol", Form::Int},
    {"buttonrow", Form::Int},
    {"sysbtnexit", Form::Rect},
    {"sysbtnmin", Form::Rect},
    {"advpoint", Form::Pair},
    {"advsize", Form::Pair},
    {"advangle", Form::Pair},
    {"userlistrect", Form::Rect},
    {"chatrect", Form::Rect},
    {"hallbuttonpoint", Form::Pair},
    {"setbuttonpoint", Form::Pair},
    {"exitbuttonpoint", Form::Pair},
    {"helpbuttonpoint", Form::Pair},
    {"hallbuttonsize", Form::Pair},
    {"setbuttonsize", Form::Pair},
    {"helpbuttonsize", Form::Pair},
    {"exitbuttonsize", Form::Pair},
    {"actionbuttonrect", Form::Rect},
    {"blackpiecefile", Form::Text},
    {"whitepiecefile", Form::Text},
    {"chesspieceborderfile", Form::Text},
    {"numwidth", Form::Int},
    {"numheigh", Form::Int},
    {"listbackcolor", Form::Colour},
    {"listtextcolor", Form::Colour},
    {"listselfbackcolor", Form::Colour},
    {"listvipcolor", Form::Colour},
    {"listselectcolor", Form::Colour},
    {"listselectbkcolor", Form::Colour},
    {"color0file", Form::Text},
    {"color1file", Form::Text},
};

// Each file is a strip of three pictures, and every one must match the skin's single
// command-button size.
const char* const kCommandButtons[] = {
    "btnTime.bmp",   "btnExchange.bmp", "btnLoad.bmp",     "btnResume.bmp", "btnAgree.bmp",
    "btnBack.bmp",   "btnCount.bmp",    "btnDefeated.bmp", "btnPeace.bmp",  "btnResumeExit.bmp",
    "btnManual.bmp", "btnSave.bmp",     "btnPace.bmp"};

// How many comma-separated numbers a value of this form holds. Text gives 0 because it is compared
// as a string and never split into numbers.
int Count(Form f) {
  switch (f) {
    case Form::Pair:
      return 2;
    case Form::Rect:
      return 4;
    case Form::Colour:
      return 3;
    case Form::Int:
      return 1;
    case Form::Text:
      return 0;
  }
  return 0;
}

// Splits at commas and converts each part, so "10,20" gives {10, 20}. An empty string gives an
// empty list. A part that does not start with a number makes std::stoi throw, which fails the
// running test.
std::vector<int> Numbers(const std::string& v) {
  std::vector<int> out;
  std::stringstream ss(v);
  std::string part;
  while (std::getline(ss, part, ',')) out.push_back(std::stoi(part));
  return out;
}

// Parses config.ini independently of CIniFile, so that the reader's results can be compared with
// the plain text of the file. The parameter is the name of the skin's folder.
class SkinLint : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    m_folder = std::string(TAVELO_SKIN_ROOT) + "/skin/image/" + GetParam() + "/";
    // Binary mode keeps the carriage return at the end of each line, which the check below needs;
    // text mode on Windows would drop it.
    std::ifstream f(m_folder + "config.ini", std::ios::binary);
    ASSERT_TRUE(f.good()) << m_folder << "config.ini";
    std::string line;
    bool first = true;
    while (std::getline(f, line)) {
      // A failed assertion here ends SetUp, and the test body is then not run. This also covers a
      // last line that lacks its line ending.
      ASSERT_TRUE(!line.empty() && line.back() == '\r') << "lines end with CR LF: " << line;
      line.pop_back();
      if (first) {
        ASSERT_EQ(line, "[chess]") << "the section line comes first";
        first = false;
        continue;
      }
      size_t eq = line.find('=');
      // A blank line or a second section line has no equals sign and fails here, so after the
      // section line the file may hold only key lines.
      ASSERT_NE(eq, std::string::npos) << line;
      std::string key = line.substr(0, eq);
      // Checked before the value is stored, because the assignment below would silently replace
      // the earlier one.
      ASSERT_EQ(m_values.count(key), 0u) << "key twice: " << key;
      // Only the first equals sign separates, so a value may contain more of them. Spaces are kept
      // as they stand.
      m_values[key] = line.substr(eq + 1);
    }
  }

  // Looking up a missing key adds an empty entry to m_values, and the result is an empty list.
  // Rect and Pair then return zeros.
  std::vector<int> Value(const char* key) { return Numbers(m_values[key]); }
  RECT Rect(const char* key) {
    auto v = Value(key);
    // A wrong count gives an all-zero rectangle instead of an index beyond the list; the strict
    // left < right check then reports it.
    return v.size() == 4 ? RECT{v[0], v[1], v[2], v[3]} : RECT{};
  }
  SIZE Pair(const char* key) {
    auto v = Value(key);
    return v.size() == 2 ? SIZE{v[0], v[1]} : SIZE{};
  }
  // Unlike Rect and Pair, this throws when the key is missing or its value is not a number.
  int Int(const char* key) { return std::stoi(m_values[key]); }

  // The size of an image file, or (-1, -1) when it does not load.
  SIZE ImageSize(const std::string& file) {
    HBITMAP bmp = LoadBitmapFromFile((m_folder + file).c_str());
    // No real picture has a negative size, so a missing file fails the size comparisons of the
    // caller.
    if (!bmp) return SIZE{-1, -1};
    SIZE s = GetBitmapSize(bmp);
    DeleteObject(bmp);
    return s;
  }

  std::string m_folder;
  std::map<std::string, std::string> m_values;
};

TEST_P(SkinLint, EveryKeyIsPresentAndFoundByTheReaderItself) {
  // Equal counts, together with the check below that each listed key is present, mean that the
  // file has no key outside the table. A new key must therefore be added to both.
  EXPECT_EQ(m_values.size(), std::size(kKeys));
  CIniFile ini;
  ini.SetDirectory(m_folder.c_str());
  ini.SetName("config");
  ASSERT_TRUE(ini.OpenRead());
  for (const Key& k : kKeys) {
    SCOPED_TRACE(k.name);
    ASSERT_EQ(m_values.count(k.name), 1u);
    const std::string& raw = m_values[k.name];
    EXPECT_EQ(raw.find('['), std::string::npos);
    // What the reader's substring or prefix matching finds must be this key's own line.
    if (k.form == Form::Text) {
      CString v;
      ASSERT_TRUE(ini.ReadString("chess", k.name, &v));
      EXPECT_EQ(std::string(v.GetString()), raw);
      continue;
    }
    std::vector<int> want = Numbers(raw);
    // The count is checked before the reader is asked, so a rectangle with three numbers is
    // reported with its raw text.
    ASSERT_EQ(static_cast<int>(want.size()), Count(k.form)) << raw;
    std::vector<int> got;
    if (k.form == Form::Int) {
      int v = 0;
      ASSERT_TRUE(ini.ReadInt("chess", k.name, &v));
      got = {v};
    } else if (k.form == Form::Pair) {
      SIZE v{};
      ASSERT_TRUE(ini.ReadSize("chess", k.name, &v));
      got = {v.cx, v.cy};
    } else if (k.form == Form::Rect) {
      RECT v{};
      ASSERT_TRUE(ini.ReadRect("chess", k.name, &v));
      got = {v.left, v.top, v.right, v.bottom};
    } else {
      COLORREF v = 0;
      ASSERT_TRUE(ini.ReadColor("chess", k.name, &v));
      // The channels are taken apart in the order of the file: "255,128,0" is the COLORREF
      // 0x000080FF, with red in the low byte, and must come back as {255, 128, 0}.
      got = {GetRValue(v), GetGValue(v), GetBValue(v)};
    }
    EXPECT_EQ(got, want);
  }
}

TEST_P(SkinLint, RectanglesLieInsideTheWindow) {
  SIZE frame = Pair("size");
  for (const Key& k : kKeys) {
    // Only rectangles are checked here, and paceaddtimerect is exempt, so it may be empty or reach
    // outside the window.
    if (k.form != Form::Rect || std::string(k.name) == "paceaddtimerect") continue;
    SCOPED_TRACE(k.name);
    RECT r = Rect(k.name);
    EXPECT_LT(r.left, r.right);
    EXPECT_LT(r.top, r.bottom);
    EXPECT_GE(r.left, 0);
    EXPECT_GE(r.top, 0);
    // Right and bottom are exclusive edges, so a rectangle may end exactly at the window's size.
    EXPECT_LE(r.right, frame.cx);
    EXPECT_LE(r.bottom, frame.cy);
  }
  SIZE adv = Pair("advsize");
  // The position is read through Pair as well, so cx and cy stand for x and y here. Adding the
  // size gives the far corner.
  SIZE advAt = Pair("advpoint");
  EXPECT_LE(advAt.cx + adv.cx, frame.cx);
  EXPECT_LE(advAt.cy + adv.cy, frame.cy);
}

TEST_P(SkinLint, BoardAndButtonBoardFollowTheGeometryRules) {
  SIZE origin = Pair("chessoffset"), cell = Pair("pieceintervalsize"), piece = Pair("piecesize");
  RECT board = Rect("chessboardrect");
  EXPECT_EQ(board.right - board.left, 2 * (origin.cx + 9 * cell.cx));
  EXPECT_EQ(board.bottom - board.top, 2 * (origin.cy + 9 * cell.cy));
  // Stones fit their cell and the outermost ones stay on the board.
  EXPECT_LE(piece.cx, cell.cx);
  EXPECT_LE(piece.cy, cell.cy);
  // The margin must hold half a stone plus 8 pixels: a stone 30 wide needs an offset of at least
  // 23.
  EXPECT_GE(origin.cx, piece.cx / 2 + 8) << "room for the coordinate labels";

  SIZE button = Pair("buttonsize"), step = Pair("buttonintervalsize");
  int cols = Int("buttoncol"), rows = Int("buttonrow");
  EXPECT_GE(cols * rows, 12) << "twelve command buttons have a slot";
  // The interval runs from one button's left edge to the next one's, so a smaller interval would
  // make neighbours overlap.
  EXPECT_GE(step.cx, button.cx);
  EXPECT_GE(step.cy, button.cy);
  RECT bb = Rect("buttonboardrect");
  // The last button adds its own width instead of a whole interval. Three columns at an interval
  // of 60 with buttons 50 wide need 2 * 60 + 50 = 170.
  EXPECT_EQ(bb.right - bb.left, (cols - 1) * step.cx + button.cx);
  EXPECT_EQ(bb.bottom - bb.top, (rows - 1) * step.cy + button.cy);
}

TEST_P(SkinLint, EveryFileHasTheSizeItIsDrawnAt) {
  SIZE frame = Pair("size");
  SIZE back = ImageSize("frmback.bmp");
  EXPECT_EQ(back.cx, frame.cx);
  EXPECT_EQ(back.cy, frame.cy);

  // Window-button strips: normal, hover, pressed, each the size of the button's rectangle.
  auto strip = [&](const char* file, SIZE cell) {
    SCOPED_TRACE(file);
    SIZE s = ImageSize(file);
    // The three states lie side by side, so a button of 24 x 20 needs a strip of 72 x 20.
    EXPECT_EQ(s.cx, 3 * cell.cx);
    EXPECT_EQ(s.cy, cell.cy);
  };
  // Some buttons are given by a rectangle and others by a size; this turns the first kind into the
  // second.
  auto size = [](RECT r) { return SIZE{r.right - r.left, r.bottom - r.top}; };
  strip("min.bmp", size(Rect("sysbtnmin")));
  strip("close.bmp", size(Rect("sysbtnexit")));
  strip("hallbtn.bmp", Pair("hallbuttonsize"));
  strip("setbtn.bmp", Pair("setbuttonsize"));
  strip("helpbtn.bmp", Pair("helpbuttonsize"));
  strip("exitbtn.bmp", Pair("exitbuttonsize"));
  strip("actionbtn.bmp", size(Rect("actionbuttonrect")));
  // Command-button strips: disabled, normal, hover.
  for (const char* file : kCommandButtons) strip(file, Pair("buttonsize"));

  SIZE piece = Pair("piecesize");
  for (const char* key : {"blackpiecefile", "whitepiecefile", "chesspieceborderfile"}) {
    SCOPED_TRACE(key);
    // The file name comes from the configuration and is taken relative to the skin's folder.
    SIZE s = ImageSize(m_values[key]);
    EXPECT_EQ(s.cx, piece.cx);
    EXPECT_EQ(s.cy, piece.cy);
  }
  // Colour marks are drawn square and pulse to four thirds of their size inside the colour box.
  RECT box = Rect("topcolorrect");
  for (const char* key : {"color0file", "color1file"}) {
    SCOPED_TRACE(key);
    SIZE s = ImageSize(m_values[key]);
    EXPECT_EQ(s.cx, s.cy);
    EXPECT_GT(s.cx, 0);
    // Integer division, as in 24 + 24 / 3 = 32: a mark 24 pixels wide needs a colour box at least
    // 32 wide.
    EXPECT_LE(s.cx + s.cx / 3, box.right - box.left);
  }

  // The dialog frame is cut into 45-pixel tiles; the close button fills its 32 x 32 place.
  SIZE dlg = ImageSize("dlgtemplate.bmp");
  EXPECT_EQ(dlg.cx, 220);
  EXPECT_EQ(dlg.cy, 115);
  for (const char* file : {"btnDlgClose.bmp", "btnDlgClose_light.bmp"}) {
    SIZE s = ImageSize(file);
    EXPECT_EQ(s.cx, 32) << file;
    EXPECT_EQ(s.cy, 32) << file;
  }
}

TEST_P(SkinLint, StonesAreRoundWithAlpha) {
  for (const char* key : {"blackpiecefile", "whitepiecefile"}) {
    SCOPED_TRACE(key);
    HBITMAP bmp = LoadBitmapFromFile((m_folder + m_values[key]).c_str());
    ASSERT_NE(bmp, nullptr);
    const Surface* s = GetBitmapSurface(bmp);
    ASSERT_NE(s, nullptr);
    // The top byte of a 32-bit pixel is its alpha. The corner must be 0 and the centre 0xFF, so a
    // stone saved without alpha fails one of the two checks.
    EXPECT_EQ(s->Row(0)[0] >> 24, 0u) << "corner transparent";
    EXPECT_EQ(s->Row(s->height / 2)[s->width / 2] >> 24, 0xFFu) << "centre opaque";
    // The surface belongs to the bitmap, so its pixels are read before this call.
    DeleteObject(bmp);
  }
}

// The live board draws no grid: the background carries it at exactly the geometry of the board.
TEST_P(SkinLint, BackgroundCarriesTheGridAtTheBoardGeometry) {
  HBITMAP bmp = LoadBitmapFromFile((m_folder + "frmback.bmp").c_str());
  ASSERT_NE(bmp, nullptr);
  const Surface* s = GetBitmapSurface(bmp);
  ASSERT_NE(s, nullptr);
  RECT board = Rect("chessboardrect");
  SIZE origin = Pair("chessoffset"), cell = Pair("pieceintervalsize");
  // Brightness from 0 to 255 with red, green and blue weighted 3, 6 and 1 in ten. White gives 255
  // and pure green 255 * 6 / 10 = 153.
  auto luma = [&](int x, int y) {
    std::uint32_t v = s->Row(y)[x];
    return static_cast<int>(((v >> 16) & 0xFF) * 3 + ((v >> 8) & 0xFF) * 6 + (v & 0xFF)) / 10;
  };
  // The index serves as column and row at once, so one pass checks the vertical and the horizontal
  // line with that number.
  for (int i = 0; i < 19; ++i) {
    SCOPED_TRACE(i);
    int x = board.left + origin.cx + i * cell.cx;
    int y = board.top + origin.cy + i * cell.cy;
    int midX = board.left + origin.cx + 9 * cell.cx + cell.cx / 2;
    int midY = board.top + origin.cy + 9 * cell.cy + cell.cy / 2;
    // On a vertical and on a horizontal line, halfway between two crossing lines.
    EXPECT_LT(luma(x, midY), 90);
    // Lines must be darker than 90 and wood brighter than 130. The band between them makes a
    // blurred or shifted line fail.
    EXPECT_LT(luma(midX, y), 90);
    // Wood between the lines.
    if (i < 18) {
      EXPECT_GT(luma(x + cell.cx / 2, midY), 130);
      EXPECT_GT(luma(midX, y + cell.cy / 2), 130);
    }
  }
  DeleteObject(bmp);
}

// Each value names a folder under skin/image, and every test above runs once for each of them.
INSTANTIATE_TEST_SUITE_P(BothSkins, SkinLint, ::testing::Values("1024", "800"));

}  // namespace
