/*
 * Covers small system services, each on its own: the per-user runtime folder, the named mutex,
 * resource lookup, the desktop entry and the auto-reset event. Tests that touch the disk first
 * point an XDG variable at a scratch folder, so the user's own folders stay out of it. Registered
 * resources and strings are not removed again, so their ids stay taken for the rest of the
 * process.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "platform/sys/AutoResetEvent.h"
#include "platform/sys/DesktopEntry.h"
#include "platform/sys/NamedMutex.h"
#include "platform/sys/Resources.h"
#include "platform/sys/RuntimeFolder.h"
#include "tests/platform/sys/SysTestSupport.h"

namespace {

TEST(RuntimeFolder, PrivateToTheUser) {
  ScratchFolder dir;
  ScopedEnv env("XDG_RUNTIME_DIR", dir.path());
  const std::string folder = RuntimeFolder();
  ASSERT_EQ(folder, dir.path() + "/tavelo");
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  // Only the owner may read, write or enter the folder.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // A file in its place is refused rather than used.
  std::filesystem::remove(folder);
  // With a plain file at that path the folder cannot be made, and the empty string reports the
  // failure.
  std::ofstream(folder) << "x";
  EXPECT_EQ(RuntimeFolder(), "");
}

TEST(NamedMutex, OneHolderAtATime) {
  ScratchFolder dir;
  ScopedEnv env("XDG_RUNTIME_DIR", dir.path());
  EXPECT_FALSE(CNamedMutex::Exists("tavelo"));
  CNamedMutex first;
  ASSERT_TRUE(first.Create("tavelo"));
  EXPECT_TRUE(CNamedMutex::Exists("tavelo"));
  CNamedMutex second;
  EXPECT_FALSE(second.Create("tavelo"));
  EXPECT_FALSE(CNamedMutex::Exists("other"));
  first.Release();
  EXPECT_FALSE(CNamedMutex::Exists("tavelo"));
  // A failed Create leaves the object usable, so the same one can take the name once the first
  // holder has released it.
  EXPECT_TRUE(second.Create("tavelo"));
}

TEST(Resources, FoundByTypeAndId) {
  static const unsigned char wave[] = {'R', 'I', 'F', 'F'};
  RegisterResource("WAVE", 501, wave, sizeof(wave));
  HRSRC res = FindResource(nullptr, 501, "wave");  // type names ignore case
  ASSERT_NE(res, nullptr);
  EXPECT_EQ(SizeofResource(nullptr, res), 4u);
  EXPECT_EQ(LockResource(LoadResource(nullptr, res)), wave);
  // A plain number, MAKEINTRESOURCE and the text "#501" all name the same resource and give the
  // same handle.
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(501), "WAVE"), res);
  EXPECT_EQ(FindResource(nullptr, "#501", "WAVE"), res);
  EXPECT_EQ(FindResource(nullptr, 502, "WAVE"), nullptr);
  EXPECT_EQ(FindResource(nullptr, 501, RT_BITMAP), nullptr);

  RegisterResourceString(128, "翠岫围棋");
  EXPECT_EQ(LoadResourceString(128), "翠岫围棋");
  char buf[5];
  // A buffer of five leaves four bytes for text and one for the ending zero; the return value
  // counts only the text.
  EXPECT_EQ(LoadString(nullptr, 128, buf, sizeof(buf)), 4);
  EXPECT_EQ(std::string(buf), std::string("翠岫围棋").substr(0, 4));
  EXPECT_EQ(LoadString(nullptr, 999, buf, sizeof(buf)), 0);
}

TEST(DesktopEntry, ExecLineQuotesThePath) {
  // In the file, a quote, '$' or backtick gets two backslashes, because the value is unescaped
  // first as a desktop-entry string and then as a quoted argument. A '%' is doubled so that it is
  // not read as a field code like %f.
  struct Case {
    const char* program;
    const char* exec;
  } cases[] = {
      {"/opt/tavelo/tavelo", "\"/opt/tavelo/tavelo\" %f"},
      {"/opt/my games/tavelo", "\"/opt/my games/tavelo\" %f"},
      {"/opt/a\"b$c`d/tavelo", "\"/opt/a\\\\\"b\\\\$c\\\\`d/tavelo\" %f"},
      {"/opt/100%/tavelo", "\"/opt/100%%/tavelo\" %f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    EXPECT_EQ(DesktopExecLine(c.program), c.exec);
  }
}

TEST(DesktopEntry, WritesEntryAndMimeType) {
  ScratchFolder dir;
  ScopedEnv env("XDG_DATA_HOME", dir.path());
  ASSERT_TRUE(WriteRecordAssociation("/opt/my games/tavelo"));
  std::ifstream in(dir.path() + "/applications/tavelo.desktop");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(all.find("Exec=\"/opt/my games/tavelo\" %f\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dir.path() + "/mime/packages/tavelo.xml"));
}

TEST(AutoResetEvent, SetWakesOneWaitAndResets) {
  CAutoResetEvent ev;
  EXPECT_FALSE(ev.Wait(0));
  ev.Set();
  EXPECT_TRUE(ev.Wait(0));
  // The wait before this one used up the signal, so this one times out at once.
  EXPECT_FALSE(ev.Wait(0));
  std::thread t([&ev] { ev.Set(); });
  // The thread may call Set before or after this wait begins. An early signal stays until a wait
  // takes it, so neither order hangs.
  EXPECT_TRUE(ev.Wait(CAutoResetEvent::kInfinite));
  t.join();
}

}  // namespace
