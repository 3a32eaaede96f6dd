// The skin manager on fixture skins: the folder chosen by screen width, each value form, the
// ini reader's prefix and substring matching, missing keys and files, and its start values.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "looks/SkinManager.h"
#include "model/GlobalState.h"
#include "platform/gdi/SurfaceDC.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Builds a temporary program folder with both skin folders, empty until a test writes into them.
// Tests pass the screen width to LoadFrom themselves, so the real screen plays no part.
class SkinManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(m_root / "skin" / "image" / "1024");
    fs::create_directories(m_root / "skin" / "image" / "800");
  }

  void WriteConfig(const char* folder, const std::string& text) {
    // Binary mode keeps the \r\n endings as written. The temporary stream closes at the end of the
    // statement, so the file is complete before LoadFrom reads it, and a second call replaces the
    // earlier text.
    std::ofstream(m_root / "skin" / "image" / folder / "config.ini", std::ios::binary) << text;
  }
  // The trailing slash is needed because the skin path is appended directly to this string.
  CString Program() const { return CString((m_root.string() + "/").c_str()); }

  TempDir m_dir;
  // Must stay declared after m_dir: members are initialised in declaration order, and this one
  // reads m_dir's path.
  fs::path m_root{m_dir.path()};
};

TEST_F(SkinManagerTest, ScreenWidthChoosesTheFolder) {
  CSkinManager narrow, wide;
  // 1023 and 1024 are the two sides of the limit: the larger folder is used from 1024 upwards.
  narrow.LoadFrom(Program(), 1023);
  wide.LoadFrom(Program(), 1024);
  EXPECT_EQ(narrow.m_strSkinFolder, Program() + "skin\\image\\800\\");
  EXPECT_EQ(wide.m_strSkinFolder, Program() + "skin\\image\\1024\\");
}

TEST_F(SkinManagerTest, ReadsEachValueFormAndFallsIntoThePrefixTrap) {
  // The line "; the chess skin" serves as the section line although it has no brackets: the key
  // above it is ignored and those below it are read. The order of the title lines matters too,
  // since a key is matched against the beginning of a line and the first match wins.
  WriteConfig("1024",
              "buttoncol=9\r\n"  // before the section line: never read
              "; the chess skin\r\n"
              "titlexoffset=17\r\n"  // begins with "title": taken for the title
              "title=翠岫围棋\r\n"
              "titlecolor=255,0,128\r\n"
              "size=1024,738\r\n"
              "topshowrect=1,2,3,4\r\n"
              "chessoffset=28,29\r\n"
              "piecesize=27,25\r\n"
              "personinfofontname=宋体\r\n"
              "personinfofontsize=9\r\n"
              "nicknamealignment=7\r\n"
              "usernamealignment=2\r\n"
              "advpoint=10,20\r\n"
              "advsize=30,40\r\n"
              "hallbuttonpoint=100,5\r\n"
              "hallbuttonsize=52,22\r\n"
              "blackpiecefile=b.png\r\n"
              "color0file=c0.png\r\n");
  CSkinManager skin;
  EXPECT_TRUE(skin.LoadFrom(Program(), 1024));
  const CString folder = Program() + "skin\\image\\1024\\";

  // The search for "title" stops at "titlexoffset=17", so the real title further down is never
  // reached. The offset itself still reads as 17 from the same line.
  EXPECT_EQ(skin.m_strTitle, "17");
  EXPECT_EQ(skin.m_nTitleXOffset, 17);
  EXPECT_EQ(skin.m_crTitleColor, RGB(255, 0, 128));
  EXPECT_EQ(skin.m_szSize.cx, 1024);
  EXPECT_EQ(skin.m_szSize.cy, 738);
  EXPECT_EQ(skin.m_rcTopShowRect.left, 1);
  EXPECT_EQ(skin.m_rcTopShowRect.bottom, 4);
  EXPECT_EQ(skin.m_ptChessOffset.x, 28);
  EXPECT_EQ(skin.m_ptChessOffset.y, 29);
  EXPECT_EQ(skin.m_szPieceSize.cy, 25);
  EXPECT_EQ(skin.m_strPersonInfoFontName, "宋体");
  EXPECT_EQ(skin.m_nPersonInfoFontSize, 9);
  EXPECT_EQ(skin.m_nButtonCol, 0);
  // 7 is no StringAlignment value and ends up as centre, while 2 is the value of
  // StringAlignmentFar.
  EXPECT_EQ(skin.m_fmtNickname.GetAlignment(), Gdiplus::StringAlignmentCenter);
  EXPECT_EQ(skin.m_fmtNickname.GetTrimming(), Gdiplus::StringTrimmingEllipsisCharacter);
  EXPECT_EQ(skin.m_fmtUserName.GetAlignment(), Gdiplus::StringAlignmentFar);
  EXPECT_EQ(skin.m_fmtUserName.GetTrimming(), Gdiplus::StringTrimmingEllipsisPath);
  EXPECT_TRUE(skin.m_fmtUserName.GetFormatFlags() & Gdiplus::StringFormatFlagsNoClip);

  // A rectangle is built from two keys, a corner and a size: right is 10 + 30 = 40 and bottom is
  // 20 + 40 = 60. The hall button likewise gives 100 + 52 = 152 and 5 + 22 = 27. The set button
  // has neither key here and stays zero.
  EXPECT_EQ(skin.m_rcAdv.left, 10);
  EXPECT_EQ(skin.m_rcAdv.top, 20);
  EXPECT_EQ(skin.m_rcAdv.right, 40);
  EXPECT_EQ(skin.m_rcAdv.bottom, 60);
  EXPECT_EQ(skin.m_rcHallButton.right, 152);
  EXPECT_EQ(skin.m_rcHallButton.bottom, 27);
  EXPECT_EQ(skin.m_rcSetButton.right, 0);

  EXPECT_EQ(skin.m_strBlackPieceFile, folder + "b.png");
  EXPECT_EQ(skin.m_strWhitePieceFile, "") << "a missing file key leaves its path empty";
  // The config names no border file, yet the path is set: frame.png is a fixed name in the skin
  // folder.
  EXPECT_EQ(skin.m_strPieceBorderFile, folder + "frame.png");
  EXPECT_EQ(skin.m_strColor0File, folder + "c0.png");
  EXPECT_EQ(skin.m_strColor1File, "");
  EXPECT_EQ(skin.m_hbmFrameBack, nullptr) << "a missing bitmap leaves a null handle";
}

// A hostile skin: numbers at the ends of int, and file names that climb out of the skin folder.
TEST_F(SkinManagerTest, HugeNumbersAndNamesOutsideTheFolderAreKeptInBounds) {
  // Covers both signs at the ends of int, one number too large for a 32-bit int, and three kinds
  // of path that leave the folder: relative, absolute, and one that goes down a level before
  // climbing two.
  WriteConfig("1024",
              "[chess]\r\n"
              "advpoint=2147483647,-2147483648\r\n"
              "advsize=2147483647,-2147483648\r\n"
              "chessboardrect=-2147483648,0,2147483647,99999999999\r\n"
              "blackpiecefile=../../../etc/hostname\r\n"
              "whitepiecefile=/etc/hostname\r\n"
              "color0file=pieces\\..\\..\\c0.png\r\n"
              "color1file=c1.png\r\n");
  CSkinManager skin;
  EXPECT_TRUE(skin.LoadFrom(Program(), 1024));
  // Each number is limited to 65536 either way before any addition. The right side is therefore
  // 65536 + 65536 = 131072, and the bottom is -65536 - 65536 = -131072.
  const LONG limit = 1 << 16;
  EXPECT_EQ(skin.m_rcAdv.left, limit);
  EXPECT_EQ(skin.m_rcAdv.right, 2 * limit);  // the sum, not a wrapped value
  EXPECT_EQ(skin.m_rcAdv.bottom, -2 * limit);
  EXPECT_EQ(skin.m_rcChessBoardRect.left, -limit);
  EXPECT_EQ(skin.m_rcChessBoardRect.bottom, limit);
  // A refused name gives the same empty path as a missing key. The plain name on the last line is
  // still accepted, so a refusal does not stop the rest from loading.
  EXPECT_EQ(skin.m_strBlackPieceFile, "");
  EXPECT_EQ(skin.m_strWhitePieceFile, "");
  EXPECT_EQ(skin.m_strColor0File, "");
  EXPECT_EQ(skin.m_strColor1File, Program() + "skin\\image\\1024\\c1.png");
}

TEST_F(SkinManagerTest, AlignmentOneAndSevenBothCentre) {
  for (const char* value : {"1", "7"}) {
    SCOPED_TRACE(value);
    // Each pass overwrites config.ini and loads it into a new manager, so the second value cannot
    // pass on the result of the first.
    WriteConfig("800", std::string("[chess]\r\nnicknamealignment=") + value + "\r\n");
    CSkinManager skin;
    skin.LoadFrom(Program(), 800);
    EXPECT_EQ(skin.m_fmtNickname.GetAlignment(), Gdiplus::StringAlignmentCenter);
  }
}

TEST_F(SkinManagerTest, WithoutConfigTheBorderPathStaysAndFieldsKeepTheirStart) {
  CSkinManager skin;
  // LoadFrom returns true even when there is no config.ini, so its result does not tell whether
  // any settings were read.
  EXPECT_TRUE(skin.LoadFrom(Program(), 1024));
  EXPECT_EQ(skin.m_strPieceBorderFile, Program() + "skin\\image\\1024\\frame.png");
  EXPECT_EQ(skin.m_strBlackPieceFile, "");
  EXPECT_EQ(skin.m_szPieceSize.cx, 0);
  EXPECT_EQ(skin.m_rcChessBoardRect.right, 0);
}

TEST_F(SkinManagerTest, SkinFilesAreLoadedFromTheSkinFolder) {
  Surface pixels(6, 4, 0xFF102030u);
  ASSERT_TRUE(SaveSurfaceBmp(pixels, (m_root / "skin/image/1024/frmback.bmp").string(), 24));
  ASSERT_TRUE(SaveSurfaceBmp(pixels, (m_root / "skin/image/1024/dlgtemplate.bmp").string(), 24));
  CSkinManager skin;
  // A width of 1280 also takes the 1024 folder, where the two bitmaps were just written.
  skin.LoadFrom(Program(), 1280);
  ASSERT_NE(skin.m_hbmFrameBack, nullptr);
  EXPECT_EQ(GetBitmapSize(skin.m_hbmFrameBack).cx, 6);
  // The dialog bitmaps go into globals, not members of the manager. Only the frame has a file
  // here, so the close bitmap stays null.
  EXPECT_NE(g_hbmDlgFrame, nullptr);
  EXPECT_EQ(g_hbmDlgClose, nullptr);
}

// Nothing is left to chance before loading: a skin without config.ini keeps defined values.
TEST(SkinManagerStart, FieldsAreValueInitialised) {
  // The object is built over bytes of 0xAB, so a field that the constructor leaves unset shows up
  // as a non-zero value instead of passing by luck on zeroed memory. The buffer needs alignas
  // because an unsigned char array alone promises no suitable alignment.
  alignas(CSkinManager) unsigned char storage[sizeof(CSkinManager)];
  std::memset(storage, 0xAB, sizeof(storage));
  // Without parentheses after the type, new adds no zeroing of its own: the start values have to
  // come from the class.
  auto* skin = new (storage) CSkinManager;
  EXPECT_EQ(skin->m_szSize.cx, 0);
  EXPECT_EQ(skin->m_nTitleXOffset, 0);
  EXPECT_EQ(skin->m_crTitleColor, 0u);
  EXPECT_EQ(skin->m_rcBottomCutPieceRect.bottom, 0);
  EXPECT_EQ(skin->m_rcChessBoardRect.left, 0);
  EXPECT_EQ(skin->m_ptChessOffset.y, 0);
  EXPECT_EQ(skin->m_szPieceIntervalSize.cx, 0);
  EXPECT_EQ(skin->m_nButtonRow, 0);
  EXPECT_EQ(skin->m_nNumHeigh, 0);
  EXPECT_EQ(skin->m_crListSelectBkColor, 0u);
  EXPECT_EQ(skin->m_rcAdv.right, 0);
  EXPECT_EQ(skin->m_hbmActionButton, nullptr);
  EXPECT_EQ(skin->m_nViewTop, 0);
  // Placement new has no matching delete, so the destructor is called by hand. The checks above
  // are EXPECT, not ASSERT, so a failing one still reaches this line.
  skin->~CSkinManager();
}

}  // namespace

TEST(SkinManagerActionSkin, LoadRunsTheInstalledActionSkinLoaderFirst) {
  int runs = 0;
  CSkinManager::SetActionSkinLoader([&runs] { ++runs; });
  CSkinManager skin;
  skin.Load();
  // The loader is static and holds a reference to the local runs, so it must be removed before
  // this test returns.
  CSkinManager::SetActionSkinLoader(nullptr);
  EXPECT_EQ(runs, 1);
}
