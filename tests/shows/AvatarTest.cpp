#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/base/ByteOrder.h"
#include "platform/base/HostPath.h"
#include "platform/sys/ShellExecute.h"
#include "platform/ui/Input.h"
#include "shows/AvactAdvWnd.h"
#include "shows/AvactBoard.h"
#include "shows/AvactManager.h"
#include "tests/shows/ShowsFixture.h"

namespace showtest {
namespace {

// One 176-byte record as the server sends it: big-endian numbers, the name at 100, the kind at 172.
std::vector<BYTE> AvatarRecordBytes(std::uint32_t userId, const std::string& fileName, std::uint16_t kind = 0) {
  std::vector<BYTE> r(176, 0);
  r[0] = static_cast<BYTE>(userId >> 24), r[1] = static_cast<BYTE>(userId >> 16);
  r[2] = static_cast<BYTE>(userId >> 8), r[3] = static_cast<BYTE>(userId);
  std::memcpy(r.data() + 100, fileName.data(), std::min<size_t>(fileName.size(), 71));
  r[172] = static_cast<BYTE>(kind >> 8), r[173] = static_cast<BYTE>(kind);
  return r;
}

std::vector<BYTE> Join(const std::vector<std::vector<BYTE>>& records) {
  std::vector<BYTE> body;
  for (const auto& r : records) body.insert(body.end(), r.begin(), r.end());
  return body;
}

class AvatarTest : public ShowsFixture {
 protected:
  void SetUp() override {
    ShowsFixture::SetUp();
    WriteFile("config/avatarconfig.ini",
              "[PUBLIC]\r\ndefaultavatarfemale=female.gif\r\ndefaultavatarmale=male.gif\r\n"
              "AvactOrigionSize=120,150\r\nAvactCoreRect=10,40,110,100\r\nwebserver=http://shop.example.com\r\n");
    WriteGif("VQShow/female.gif", 1, 0);
    WriteGif("VQShow/male.gif", 1, 0);
    WriteGif("VQShow/dancer.gif", 3, 10);
    me = AddPerson(501, 1, true, "林海");
    AddPerson(502, 0, true, "秋水");
    AddPerson(600, 1, false, "看客");
    tool.setMySelf(me);
    listener.bottomId = 501;
  }
  void Load() {
    manager = std::make_unique<CAvactManager>(&view, &listener, &tool);
    manager->LoadConfig();
    ui.PumpUntilIdle();
  }
  std::string PathOf(std::int32_t id) {
    const AvatarRecord* r = manager->FindRecord(id);
    return r ? std::string(static_cast<const char*>(r->m_strPath)) : "<none>";
  }
  PersonRecord* me = nullptr;
  std::unique_ptr<CAvactManager> manager;
};

TEST_F(AvatarTest, LoadConfigMakesOneWindowPerSeatedPlayerWithTheDefaultOfTheirSex) {
  Load();
  ASSERT_EQ(manager->Boards().size(), 2u);
  EXPECT_EQ(manager->FindBoard(600), nullptr);
  const std::string folder = Folder() + "\\VQShow\\";
  EXPECT_EQ(PathOf(501), folder + "male.gif");
  EXPECT_EQ(PathOf(502), folder + "female.gif");
  EXPECT_EQ(manager->GetOriginSize().cx, 120);
  // Placed on the listener's small rectangle, below the bar of the skin's 17-pixel buttons.
  CAvactBoard* board = manager->FindBoard(501);
  RECT r;
  ::GetWindowRect(board->GetSafeHwnd(), &r);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.bottom - r.top, 100);
  ASSERT_NE(board->Picture(), nullptr);
  EXPECT_TRUE(board->Picture()->IsLoaded());
}

// Bodies of 3110/3111: what each record does to the avatar paths. A name that would leave the
// avatar folder, or a missing file, leaves the default avatar in the window.
TEST_F(AvatarTest, AvatarDataTable) {
  Load();
  const std::string folder = Folder() + "\\VQShow\\";
  const struct {
    const char* what;
    std::string name;
    std::string path;  // the record's path afterwards ("" = refused)
  } cases[] = {
      {"sound", "dancer.gif", folder + "dancer.gif"},
      {"a double-byte name whose trail byte is a backslash", "\x95\x5c.gif", folder + "\x95\x5c.gif"},
      {"parent folder", "..\\..\\etc\\passwd", ""},
      {"dot-dot alone", "..", ""},
      {"absolute", "/etc/passwd", ""},
      {"a sub-folder", "sub/x.gif", ""},
      {"a drive", "c:x.gif", ""},
      {"control byte", std::string("a\x01.gif"), ""},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<BYTE> body = AvatarRecordBytes(502, c.name);
    manager->OnAvatarData(body.data(), static_cast<DWORD>(body.size()));
    EXPECT_EQ(PathOf(502), c.path);
    CAvactBoard* board = manager->FindBoard(502);
    ASSERT_NE(board, nullptr);
    // The window shows a picture either way: the file, or the default for a missing one.
    ASSERT_NE(board->Picture(), nullptr);
    EXPECT_TRUE(board->Picture()->IsLoaded());
    EXPECT_EQ(board->Picture()->IsAnimated(), c.name == "dancer.gif");
  }
}

TEST_F(AvatarTest, AvatarDataLimitsAndSharedBody) {
  Load();
  // 65 records are refused with the box; nothing changes.
  std::vector<std::vector<BYTE>> records(65, AvatarRecordBytes(502, "dancer.gif"));
  std::vector<BYTE> body = Join(records);
  ui.AnswerMessageBox("形象秀数据发送错误！", IDOK);
  manager->OnAvatarData(body.data(), static_cast<DWORD>(body.size()));
  EXPECT_EQ(ui.MessageBoxes().size(), 1u);
  EXPECT_EQ(PathOf(502), Folder() + "\\VQShow\\female.gif");
  // 64 are accepted, and the body stays as it came (a second reader sees network order).
  records.pop_back();
  body = Join(records);
  const std::vector<BYTE> before = body;
  manager->OnAvatarData(body.data(), static_cast<DWORD>(body.size()));
  EXPECT_EQ(body, before);
  EXPECT_EQ(PathOf(502), Folder() + "\\VQShow\\dancer.gif");
  // 177 bytes are one record; a watcher's record and an unknown person's are kept only for persons
  // of the map, and a watcher gets no window.
  body = AvatarRecordBytes(501, "dancer.gif");
  body.push_back(0xEE);
  manager->OnAvatarData(body.data(), static_cast<DWORD>(body.size()));
  EXPECT_EQ(PathOf(501), Folder() + "\\VQShow\\dancer.gif");
  body = Join({AvatarRecordBytes(600, "dancer.gif"), AvatarRecordBytes(777, "dancer.gif")});
  manager->OnAvatarData(body.data(), static_cast<DWORD>(body.size()));
  EXPECT_EQ(PathOf(600), Folder() + "\\VQShow\\dancer.gif");
  EXPECT_EQ(PathOf(777), "<none>");
  EXPECT_EQ(manager->FindBoard(600), nullptr);
  EXPECT_EQ(manager->Boards().size(), 2u);
  // A Flash avatar falls back to the picture: no Flash player is installed.
  WriteFile("VQShow/movie.swf", "FWS");
  body = AvatarRecordBytes(502, "movie.swf", 1);
  manager->OnAvatarData(body.data(), static_cast<DWORD>(body.size()));
  EXPECT_EQ(manager->FindBoard(502)->Record().m_nKind, 0);
  EXPECT_TRUE(manager->FindBoard(502)->Picture()->IsLoaded());
}

TEST_F(AvatarTest, ButtonBarLayoutAndClicks) {
  Load();
  CAvactBoard* board = manager->FindBoard(502);
  // 90 pixels wide: gap (90 - 85) / 6 = 0, the buttons touch.
  EXPECT_EQ(board->ButtonRect(4).left, 68);
  ::MoveWindow(board->GetSafeHwnd(), 0, 0, 100, 117, TRUE);
  ui.PumpUntilIdle();
  const int lefts[] = {2, 21, 40, 59, 78};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(board->ButtonRect(i).left, lefts[i]) << i;
    EXPECT_EQ(board->ButtonRect(i).right, lefts[i] + 17) << i;
    EXPECT_EQ(board->ButtonRect(i).top, 100);
  }
  manager->PlaceWnd();
  ui.PumpUntilIdle();
  auto centre = [&](int i) {
    const RECT& r = board->ButtonRect(i);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  };
  // Button 1 toggles the big rectangle; WM_COPYDATA (the show ended) makes it small again.
  ui.Click(board->GetSafeHwnd(), centre(0));
  EXPECT_TRUE(board->IsBig());
  RECT r;
  ::GetWindowRect(board->GetSafeHwnd(), &r);
  EXPECT_EQ(r.right - r.left, 120);
  COPYDATASTRUCT data{};
  ::SendMessage(board->GetSafeHwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  EXPECT_FALSE(board->IsBig());
  // Button 4 opens the picker for this player at the click's screen point.
  ui.Click(board->GetSafeHwnd(), centre(3));
  ASSERT_EQ(listener.boards.size(), 1u);
  EXPECT_EQ(listener.boards[0].user, 502);
  EXPECT_EQ(listener.boards[0].x, UiDriver::ToScreen(board->GetSafeHwnd(), centre(3)).x);
  // Button 3 does nothing; the picture and button 2 open the shop, button 5 the recharge page.
  std::vector<std::string> opened;
  SetWebLauncherForTesting([&](const std::string& a) {
    opened.push_back(a);
    return true;
  });
  ui.Click(board->GetSafeHwnd(), centre(2));
  ui.Click(board->GetSafeHwnd(), POINT{40, 40});
  ui.Click(board->GetSafeHwnd(), centre(1));
  ui.Click(board->GetSafeHwnd(), centre(4));
  EXPECT_EQ(opened, (std::vector<std::string>{"http://shop.example.com/pexcom/show", "http://shop.example.com/pexcom/show",
                                              "http://shop.example.com/pexcom/finance/"}));
}

TEST_F(AvatarTest, SmallWindowShowsTheMiddleAndTheCoreOfThePicture) {
  Load();
  CAvactBoard* board = manager->FindBoard(502);
  // 90 x 100 less the 17-pixel bar: area 90 x 83; origin width 120 -> sx 15; core 40..100 (60 high)
  // centred in 83 -> sy 40 - 11 = 29.
  EXPECT_EQ(board->PictureSource().x, 15);
  EXPECT_EQ(board->PictureSource().y, 29);
  board->SetCoreRect(RECT{0, 10, 0, 30});
  EXPECT_EQ(board->PictureSource().y, 0);
  board->SetBig(true);
  EXPECT_EQ(board->PictureSource().x, 0);
}

// The avatars animate on the 100 ms tick, each frame for its own delay.
TEST_F(AvatarTest, AnimatedAvatarRunsOnTheTick) {
  const std::vector<BYTE> body = AvatarRecordBytes(502, "dancer.gif");
  Load();
  manager->OnAvatarData(body.data(), static_cast<DWORD>(body.size()));
  ui.PumpUntilIdle();
  CAnimationImage* picture = manager->FindBoard(502)->Picture();
  ASSERT_TRUE(picture->IsAnimated());
  EXPECT_EQ(picture->GetFrameDelay(0), 100u);
  EXPECT_EQ(picture->GetCurrentFrame(), 0);
  ui.Advance(100);  // 100 ms shown: not yet longer than the delay
  EXPECT_EQ(picture->GetCurrentFrame(), 0);
  ui.Advance(100);
  EXPECT_EQ(picture->GetCurrentFrame(), 1);
  ui.Advance(400);
  EXPECT_EQ(picture->GetCurrentFrame(), 0);  // 2, then round again
}

TEST_F(AvatarTest, AdvertisementList) {
  WriteFile("config/advrss.xml",
            "<?xml version=\"1.0\" encoding=\"gb2312\"?>\n<!-- top -->\n<AVATARADV>\n"
            "  <ITEMINFO url=\"http://a.example.com\" showlen=\"7\" intervel=\"\" type=\"2\" other=\"x\">a.gif</ITEMINFO>\n"
            "  <!-- between -->\n"
            "  <ITEMINFO>b.gif</ITEMINFO>\n"
            "  <iteminfo>c.gif</iteminfo>\n"
            "  <ITEMINFO>..\\..\\secret.gif</ITEMINFO>\n"
            "</AVATARADV>\n");
  Load();
  const auto& ads = manager->AdList();
  ASSERT_EQ(ads.size(), 3u);
  EXPECT_EQ(ads[0].m_nId, 1);
  EXPECT_EQ(std::string(ads[0].m_strFile), Folder() + "\\VQADV\\a.gif");
  EXPECT_EQ(std::string(ads[0].m_strUrl), "http://a.example.com");
  EXPECT_EQ(ads[0].m_nShowLen, 7);
  EXPECT_EQ(ads[0].m_nInterval, 20);
  EXPECT_EQ(ads[0].m_nType, 2);
  EXPECT_EQ(ads[1].m_nId, 3);  // the comment counts
  EXPECT_EQ(ads[1].m_nShowLen, 5);
  EXPECT_EQ(ads[1].m_nType, 1);
  EXPECT_TRUE(ads[1].m_strUrl.IsEmpty());
  EXPECT_EQ(ads[2].m_nId, 5);
  EXPECT_TRUE(ads[2].m_strFile.IsEmpty());  // names no file outside the folder
  // A broken file gives no advertisements and no message.
  WriteFile("config/advrss.xml", "<AVATARADV><ITEMINFO>a.gif</AVATARADV>");
  Load();
  EXPECT_TRUE(manager->AdList().empty());
  EXPECT_TRUE(ui.MessageBoxes().empty());
}

// The rotation: each advertisement for its show length, then hidden for the next one's interval; a
// missing file hides the window and is passed over after 100 ms; a click opens the page.
TEST_F(AvatarTest, AdvertisementRotation) {
  WriteGif("VQADV/a.gif", 2, 10, 40, 40);
  WriteGif("VQADV/b.gif", 1, 0, 40, 40);
  WriteFile("config/advrss.xml",
            "<AVATARADV><ITEMINFO url=\"http://a.example.com/\" showlen=\"2\" intervel=\"0\">a.gif</ITEMINFO>"
            "<ITEMINFO showlen=\"1\" intervel=\"3\">b.gif</ITEMINFO><ITEMINFO>gone.gif</ITEMINFO></AVATARADV>");
  Load();
  CAvactBoard* board = manager->FindBoard(502);
  CAvactAdvWnd adv;
  ASSERT_TRUE(adv.Create(board));
  for (const AdItem& item : manager->AdList()) adv.AddItem(item);
  ui.PumpUntilIdle();
  EXPECT_EQ(adv.CurrentId(), 1);
  EXPECT_TRUE(adv.IsWindowVisible());
  RECT r;
  adv.GetClientRect(&r);
  EXPECT_EQ(r.bottom, 100 - 20);  // over the avatar, the bottom 20 pixels left free
  EXPECT_TRUE(adv.Picture().IsPlaying());  // a.gif's two frames of 100 ms each
  ui.Advance(100);
  EXPECT_EQ(adv.Picture().GetCurrentFrame(), 1u);
  ui.Screenshot("/tmp/media-adv.png");
  ui.Advance(1900);  // a's two seconds are over: hidden for b's interval, 3 s
  EXPECT_FALSE(adv.Picture().IsPlaying());
  EXPECT_FALSE(adv.IsWindowVisible());
  EXPECT_EQ(adv.CurrentId(), 2);
  ui.Advance(2900);
  EXPECT_FALSE(adv.IsWindowVisible());
  ui.Advance(100);
  EXPECT_TRUE(adv.IsWindowVisible());
  ui.Advance(1000);  // b's second; the missing file's interval is 20 s, then it hides and retries
  EXPECT_EQ(adv.CurrentId(), 3);
  ui.Advance(20000);
  EXPECT_FALSE(adv.IsWindowVisible());
  ui.Advance(100);
  EXPECT_EQ(adv.CurrentId(), 1);  // the missing one is passed over after 100 ms
  EXPECT_FALSE(adv.IsWindowVisible());
  // A click on a shown advertisement opens its page through the checked launcher.
  std::vector<std::string> opened;
  SetWebLauncherForTesting([&](const std::string& a) {
    opened.push_back(a);
    return true;
  });
  AdItem first = manager->AdList()[0];
  first.m_nId = 9;
  CAvactAdvWnd other;
  ASSERT_TRUE(other.Create(board));
  other.AddItem(first);
  ui.PumpUntilIdle();
  ui.Click(other.GetSafeHwnd(), POINT{5, 5});
  EXPECT_EQ(opened, std::vector<std::string>{"http://a.example.com/"});
  EXPECT_FALSE(other.IsWindowVisible());
}

}  // namespace
}  // namespace showtest
