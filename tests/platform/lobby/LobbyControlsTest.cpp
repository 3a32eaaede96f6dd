// The lobby's controls as a container meets them: their methods at the positions callers use, made
// by class (or program id) in a site window, resized with it, and their events reaching the
// container's sink by control id and event id.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/com/ComApi.h"
#include "platform/com/ComPtr.h"
#include "platform/com/OleControl.h"
#include "platform/lobby/LobbyControlObjects.h"
#include "platform/lobby/LobbyControls.h"
#include "platform/mfc/ImageList.h"
#include "platform/mfc/OleControlSite.h"
#include "platform/mfc/WinApp.h"
#include "platform/sys/Registry.h"
#include "tests/support/TestLobby.h"
#include "tests/support/UiDriver.h"

namespace {

// The method-table position of a virtual member function (the Itanium C++ ABI keeps the byte
// offset in the table plus one in a pointer to a virtual member).
template <class T, class R, class... A>
size_t Slot(R (T::*method)(A...)) {
  // A pointer to a member function is two words here: the function part and an adjustment of the
  // object pointer. Its bits are copied out because the language has no cast from it to an
  // integer.
  struct {
    std::uintptr_t ptr;
    std::ptrdiff_t adj;
  } raw;
  static_assert(sizeof(method) == sizeof(raw));
  std::memcpy(&raw, &method, sizeof(raw));
  // For slot 11 with 8-byte pointers the stored value is 11 x 8 + 1 = 89, and (89 - 1) / 8 gives
  // 11 again. This holds for virtual functions only; for others the word is a code address.
  return (raw.ptr - 1) / sizeof(void*);
}

TEST(LobbyControlInterfaces, MethodsSitAtThePositionsCallersUse) {
  // Slots 0 to 2 belong to IUnknown and 3 to 6 to IDispatch, so a control's own methods start at
  // 7. Callers go by position: a virtual method added or moved in the middle shifts all those
  // after it and breaks them.
  struct Case {
    const char* name;
    size_t slot, expected;
  } cases[] = {
      {"QueryInterface", Slot(&ChatControl::QueryInterface), 0},
      {"Invoke", Slot(&ChatControl::Invoke), 6},
      {"chat AddLine", Slot(&ChatControl::AddLine), 11},
      {"chat SetStyle", Slot(&ChatControl::SetStyle), 16},
      {"chat SetBackColor", Slot(&ChatControl::SetBackColor), 18},
      {"chat AddLinkLine", Slot(&ChatControl::AddLinkLine), 19},
      {"chat InsertInputText", Slot(&ChatControl::InsertInputText), 22},
      {"chat AddActionLine", Slot(&ChatControl::AddActionLine), 39},
      {"list SetImageLists", Slot(&PersonListControl::SetImageLists), 7},
      {"list AddPerson", Slot(&PersonListControl::AddPerson), 8},
      {"list SetBackColor", Slot(&PersonListControl::SetBackColor), 9},
      {"list SetTextColor", Slot(&PersonListControl::SetTextColor), 15},
      {"list Redraw", Slot(&PersonListControl::Redraw), 16},
      {"list SetMySelf", Slot(&PersonListControl::SetMySelf), 21},
      {"list RemovePerson", Slot(&PersonListControl::RemovePerson), 23},
      {"list AddColumn", Slot(&PersonListControl::AddColumn), 24},
      {"list ResetColumns", Slot(&PersonListControl::ResetColumns), 25},
      {"list RemoveAll", Slot(&PersonListControl::RemoveAll), 26},
      {"list SetBackBitmap", Slot(&PersonListControl::SetBackBitmap), 28},
      {"list SetListMode", Slot(&PersonListControl::SetListMode), 30},
      {"list SetAvatarInfo", Slot(&PersonListControl::SetAvatarInfo), 35},
  };
  for (const Case& c : cases) EXPECT_EQ(c.slot, c.expected) << c.name;
}

// A record laid out as the lobby's person record (the fields the list reads).
struct FakePerson {
  // Fields that the constructor doesn't write stay zero. Values are copied in bytewise, so the
  // offsets need no alignment.
  unsigned char bytes[376] = {};
  FakePerson(std::uint32_t id, const char* user, const char* nick, std::int16_t status, std::int16_t seat,
             std::int32_t score = 0) {
    std::memcpy(bytes + lobby_person::kId, &id, 4);
    // strncpy fills the rest of the 33 bytes with zeros when the name is shorter.
    std::strncpy(reinterpret_cast<char*>(bytes + lobby_person::kUserName), user, 33);
    std::strncpy(reinterpret_cast<char*>(bytes + lobby_person::kNickName), nick, 33);
    std::memcpy(bytes + lobby_person::kStatus, &status, 2);
    std::memcpy(bytes + lobby_person::kSeatNo, &seat, 2);
    std::memcpy(bytes + lobby_person::kGameScore, &score, 4);
  }
};

// A container window that notes every event of its controls.
class ContainerWnd : public CWnd {
 public:
  // One event as it arrived: first is its first argument as a number, and text is its third
  // argument, which is kept for control 10 alone.
  struct Event {
    UINT control;
    DISPID id;
    INT_PTR first;
    CString text;
  };
  std::vector<Event> events;
  ContainerWnd() {
    // Only these event ids are noted, for control 10 (the chat in these tests) and control 11 (the
    // person list). The id is captured by value, since the loop variable changes while the
    // handlers live on.
    for (DISPID id : {1, 2, 3, 4, 7}) {
      m_sinks.On(10, id, [this, id](const CEventArgs& a) {
        events.push_back({10, id, a.Number(0), a.Text(2)});
      });
      m_sinks.On(11, id, [this, id](const CEventArgs& a) { events.push_back({11, id, a.Number(0), {}}); });
    }
  }
  // Hands out the map filled by the constructor, through which the controls' events end up in the
  // events vector.
  CEventSinkMap* GetEventSinkMap() override { return &m_sinks; }

 private:
  CEventSinkMap m_sinks;
};

class LobbyControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An application object may exist already, and then it is used instead of making a second.
    if (!AfxGetApp()) m_app = std::make_unique<CWinApp>("tavelo");
    // The classes have to be registered before a test asks a site to create one of them.
    RegisterLobbyControls();
    container.CreateEx(0, nullptr, "container", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0);
  }
  void TearDown() override {
    // The site goes before the container that is its parent. Interface pointers are locals of the
    // test bodies, so they are released by this time.
    site.DestroyWindow();
    container.DestroyWindow();
  }
  // Creates the control in the site as a child of the container and asks it for the wanted
  // interface. If either step fails the pointer stays empty, which is why tests assert on it
  // before use.
  template <class Itf>
  CComPtr<Itf> Make(REFCLSID clsid, REFIID iid, UINT id) {
    CComPtr<Itf> itf;
    EXPECT_TRUE(
        site.CreateControl(clsid, nullptr, WS_CHILD | WS_VISIBLE, CRect(10, 10, 210, 160), &container, id));
    if (IUnknown* unknown = site.GetControlUnknown())
      unknown->QueryInterface(iid, reinterpret_cast<void**>(&itf));
    return itf;
  }
  // The control's window is the first child of the site. It is looked up on each call, so it
  // follows whatever the site holds now.
  HWND ControlWindow() const { return ::GetWindow(site.m_hWnd, GW_CHILD); }

  // Declared first, so it is built before the application and the windows and destroyed after
  // them.
  UiDriver ui;
  std::unique_ptr<CWinApp> m_app;
  ContainerWnd container;
  CWnd site;
};

TEST_F(LobbyControlsTest, TheControlFillsItsSiteAndFollowsItsSize) {
  CComPtr<ChatControl> chat = Make<ChatControl>(CLSID_LobbyChat, IID_ChatControl, 10);
  ASSERT_TRUE(chat);
  RECT rc;
  ::GetClientRect(ControlWindow(), &rc);
  // Make places the site at (10, 10)-(210, 160), which is 200 x 150, and the control has to fill
  // all of it.
  EXPECT_EQ(rc.right, 200);
  EXPECT_EQ(rc.bottom, 150);
  site.SetWindowPos(nullptr, 0, 0, 300, 120, SWP_NOZORDER);
  ::GetClientRect(ControlWindow(), &rc);
  EXPECT_EQ(rc.right, 300);
  EXPECT_EQ(rc.bottom, 120);
}

TEST_F(LobbyControlsTest, AClassNobodyServesMakesNoSite) {
  const CLSID unknown = MakeGuid("{01234567-89AB-CDEF-0123-456789ABCDEF}");
  EXPECT_FALSE(site.CreateControl(unknown, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &container, 10));
  // A failed creation must leave neither a window nor a control behind.
  EXPECT_EQ(site.m_hWnd, nullptr);
  EXPECT_EQ(site.GetControlUnknown(), nullptr);
}

TEST_F(LobbyControlsTest, ProgramIdsAreFoundInTheRegistry) {
  TestLobby lobby(false);
  // A program id is a key under HKEY_CLASSES_ROOT whose CLSID subkey holds the class id as text.
  RegSetValue(HKEY_CLASSES_ROOT, "Chatteo.KChat\\CLSID", REG_SZ, GuidToString(CLSID_LobbyChat).c_str(), 0);
  RegSetValue(HKEY_CLASSES_ROOT, "Broken.Id\\CLSID", REG_SZ, "not a guid", 0);
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(u"Chatteo.KChat", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_LobbyChat);
  // Text that can't be read as a class id gives the same error as an id that is missing.
  EXPECT_EQ(CLSIDFromProgID(u"Broken.Id", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromProgID(u"Missing.Id", &clsid), CO_E_CLASSSTRING);
  // The key named after the "..\\" does exist, yet the id is refused: it has to be a plain name
  // and not a path through the registry.
  EXPECT_EQ(CLSIDFromProgID(u"..\\Chatteo.KChat", &clsid), CO_E_CLASSSTRING);
  EXPECT_TRUE(site.CreateControl(kLobbyChatProgId, nullptr, WS_CHILD, CRect(0, 0, 10, 10), &container, 10));
}

TEST_F(LobbyControlsTest, ChatCallsNeedTheirArgumentsAndTheWidget) {
  CComPtr<ChatControl> chat = Make<ChatControl>(CLSID_LobbyChat, IID_ChatControl, 10);
  ASSERT_TRUE(chat);
  ChatInfo info;
  EXPECT_EQ(chat->AddLine(&info, 0, "hello"), S_OK);
  EXPECT_EQ(chat->AddLine(nullptr, 0, "hello"), E_POINTER);
  EXPECT_EQ(chat->Method7(), E_NOTIMPL);
  ::DestroyWindow(ControlWindow());  // the widget is gone: calls fail, nothing breaks
  // Failure codes are negative HRESULTs, so this accepts any of them. The object itself is still
  // alive, held by chat, although its window is gone.
  EXPECT_LT(chat->AddLine(&info, 0, "late"), 0);
}

TEST_F(LobbyControlsTest, ListEventsReachTheContainerByControlAndEventId) {
  CComPtr<PersonListControl> list = Make<PersonListControl>(CLSID_LobbyPersonList, IID_PersonListControl, 11);
  ASSERT_TRUE(list);
  ColumnInfo column;
  column.m_strTitle = "用户名";
  column.m_nIndex = 0;
  list->AddColumn(&column);
  FakePerson a(1, "alice", "A", 4, 0), b(2, "bob", "B", 5, -1);
  // b is added before a, so a appearing on top comes from the list's own order and not from the
  // order of the calls.
  list->AddPerson(&b);
  list->AddPerson(&a);
  ui.PumpUntilIdle();
  // Rows: the player first. The first row is under the header.
  const POINT second{40, 20 + 20 + 10};
  // The point's y is 50: 20 for the header, 20 for the first row and 10 to the middle of the
  // second, which is b's.
  ui.DoubleClick(ControlWindow(), second);
  // This must stop the test when it fails, since the lines below index the vector.
  ASSERT_GE(container.events.size(), 3u);
  EXPECT_EQ(container.events[0].id, 1);  // selection
  EXPECT_EQ(container.events.back().id, 4);
  EXPECT_EQ(container.events.back().control, 11u);
  // The event carries the very pointer that was given to AddPerson, so the container gets its own
  // record back. A record must therefore stay valid as long as it is in the list.
  EXPECT_EQ(container.events.back().first, reinterpret_cast<INT_PTR>(&b));
}

TEST_F(LobbyControlsTest, TheListsMenuNamesThePersonAndForgetsOneWhoLeftMeanwhile) {
  CComPtr<PersonListControl> list = Make<PersonListControl>(CLSID_LobbyPersonList, IID_PersonListControl, 11);
  ASSERT_TRUE(list);
  ColumnInfo column;
  column.m_nIndex = 1;
  list->AddColumn(&column);
  FakePerson a(1, "alice", "A", 4, 0);
  list->AddPerson(&a);
  ui.PumpUntilIdle();
  // The handler is set before the right click because the menu runs inside that click, and
  // something must choose an item to end it.
  ui.OnModal(CPersonListWnd::kTalkText, [&](HWND menu) { ui.Click(menu, POINT{10, 10}); });
  ui.Click(ControlWindow(), POINT{40, 30}, ui::MouseButton::Right);
  ASSERT_FALSE(container.events.empty());
  EXPECT_EQ(container.events.back().id, 4);
  EXPECT_EQ(container.events.back().first, reinterpret_cast<INT_PTR>(&a));

  // The person leaves while the menu is up: choosing the item names nobody.
  container.events.clear();
  ui.OnModal(CPersonListWnd::kTalkText, [&](HWND menu) {
    // The record a still exists, so it is the list that has to notice the removal between opening
    // the menu and the choice.
    list->RemovePerson(&a);
    ui.Click(menu, POINT{10, 10});
  });
  ui.Click(ControlWindow(), POINT{40, 30}, ui::MouseButton::Right);
  EXPECT_TRUE(container.events.empty());
}

TEST_F(LobbyControlsTest, HundredsOfRowsScrollWithTheWheel) {
  CComPtr<PersonListControl> list = Make<PersonListControl>(CLSID_LobbyPersonList, IID_PersonListControl, 11);
  ASSERT_TRUE(list);
  // The list holds raw pointers; unique_ptr keeps each record at its address while the vector
  // grows.
  std::vector<std::unique_ptr<FakePerson>> people;
  for (int i = 0; i < 300; ++i) {
    people.push_back(std::make_unique<FakePerson>(1000 + i, "user", "nick", 5, -1));
    list->AddPerson(people.back().get());
  }
  auto* widget = dynamic_cast<CPersonListWnd*>(CWnd::FromHandlePermanent(ControlWindow()));
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->Rows().size(), 300u);
  EXPECT_EQ(widget->Scroller().Top(), 0);
  ::SendMessage(ControlWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  // The high word of wParam is the wheel's movement: -120 is one notch towards the user, which
  // moves the list down by 3 rows.
  EXPECT_EQ(widget->Scroller().Top(), 3);
  // The records die before list does, because people was declared later, so they are taken out of
  // it first. Emptying must also bring the scroll position back to 0.
  for (auto& p : people) list->RemovePerson(p.get());
  EXPECT_TRUE(widget->Rows().empty());
  EXPECT_EQ(widget->Scroller().Top(), 0);
}

TEST(ImageListTest, KeepsCopiesOfItsIconsAndDrawsOnlyWhatItHas) {
  HIMAGELIST list = ImageList_Create(16, 16, ILC_COLORDDB | ILC_MASK, 8, 8);
  ASSERT_NE(list, nullptr);
  // A null icon is refused with -1 and takes no place in the list, so index 0 still has nothing to
  // draw.
  EXPECT_EQ(ImageList_AddIcon(list, nullptr), -1);
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_FALSE(ImageList_Draw(list, 0, nullptr, 0, 0, ILD_NORMAL));
  EXPECT_TRUE(ImageList_Destroy(list));
  // Destroying the same handle again must report failure.
  EXPECT_FALSE(ImageList_Destroy(list));
}

}  // namespace
