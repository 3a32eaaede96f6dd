/*
 * Checks the list file that remembers which font file serves a face name, so that a later start
 * can skip the look-up. KeptList leaves a font file and a list naming it on disk; the tests then
 * open the list again, as a later start would. The recorded face may come back only while the
 * stamp, the list and the font file are as they were, and a Keep after a refusal must make the
 * list good again. The last two tests cover the stamp itself and the list's text form.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/gdi/FontFaceList.h"
#include "tests/platform/sys/SysTestSupport.h"

using gdi::text::FaceFile;
using gdi::text::FaceListFile;

namespace {

constexpr const char* kMing = "AR PL UMing CN";
constexpr const char* kStamp = "1:2 - 3:4";

struct KeptList {
  // Must stay the first member: the paths of list and face are built from it, and members are
  // initialised in the order declared.
  TempDir dir;
  std::string list = dir / "fontfaces.lst";
  FaceFile face{dir / "uming.ttc", 1, "AR PL UMing CN"};

  KeptList() {
    // The file has to exist before Keep, which records its state; its 10 bytes are the size that
    // the "\t10\t" edits further down look for.
    TempDir::Write(face.path, "font bytes");
    FaceListFile first(list, kStamp);
    EXPECT_FALSE(first.Find(kMing));
    first.Keep(kMing, face);
  }
};

}  // namespace

// A later start finds the face recorded by an earlier one, and the list survives being written again.
TEST(FontFaceList, ALaterStartTakesTheRecordedFace) {
  KeptList k;
  FaceFile kai{k.dir / "ukai.ttc", 0, "AR PL UKai CN"};
  TempDir::Write(kai.path, "other font");
  {
    // The scope ends this list before the third one opens the file, as with separate starts.
    FaceListFile second(k.list, kStamp);
    EXPECT_EQ(second.Find(kMing), k.face);
    second.Keep("AR PL UKai CN", kai);
  }
  FaceListFile third(k.list, kStamp);
  EXPECT_EQ(third.Find("AR PL UKai CN"), kai);
  // Keeping a second face must add to the list and not push out the first.
  EXPECT_EQ(third.Find(kMing), k.face);
  EXPECT_FALSE(third.Find("WenQuanYi Zen Hei"));
}

// Whatever changed since the list was written, or whatever the list holds, the face is looked up
// anew, and the list written then serves the start after.
TEST(FontFaceList, AnythingChangedFallsBackToTheLookUp) {
  struct Case {
    const char* what;
    std::function<void(KeptList&)> change;
    const char* stamp = kStamp;
  };
  // Replaces the first `from` in the list by `to`.
  const auto edit = [](std::string from, std::string to) {
    // Captures by value, since the returned function runs long after the parameters are gone.
    return [from, to](KeptList& k) {
      std::string text = TempDir::Read(k.list);
      const size_t at = text.find(from);
      // Proves that the edit hits something, and stops before replace, which throws when given
      // npos. A failure leaves this lambda alone, not the whole test.
      ASSERT_NE(at, std::string::npos) << text;
      TempDir::Write(k.list, text.replace(at, from.size(), to));
    };
  };
  const auto write = [](std::string text) { return [text](KeptList& k) { TempDir::Write(k.list, text); }; };
  // Each case spoils one thing about a good list. The garbage text passes its length of 5 because
  // it starts with a NUL, which would otherwise make it an empty string.
  const Case cases[] = {
      {"font file grown", [](KeptList& k) { TempDir::Write(k.face.path, "font bytes, longer"); }},
      {"font file touched",
       [](KeptList& k) {
         // The access time is left as it is and the modification time moves, while size and
         // content stay the same.
         const timespec times[2] = {{0, UTIME_OMIT}, {1000, 5}};
         ASSERT_EQ(::utimensat(AT_FDCWD, k.face.path.c_str(), times, 0), 0);
       }},
      {"font file replaced by a copy of the same size and time",
       [](KeptList& k) {
         // Size and times are copied over, so what still tells the new file from the old is the
         // likes of its inode number or change time.
         struct stat st {};
         ASSERT_EQ(::stat(k.face.path.c_str(), &st), 0);
         TempDir::Write(k.dir / "copy", "font bytes");
         const timespec times[2] = {st.st_atim, st.st_mtim};
         ASSERT_EQ(::utimensat(AT_FDCWD, (k.dir / "copy").c_str(), times, 0), 0);
         std::filesystem::rename(k.dir / "copy", k.face.path);
       }},
      {"font file removed", [](KeptList& k) { std::filesystem::remove(k.face.path); }},
      {"configuration changed", [](KeptList&) {}, "1:2 5:6 3:4"},
      {"configuration not stamped", [](KeptList&) {}, ""},
      {"list removed", [](KeptList& k) { std::filesystem::remove(k.list); }},
      {"list empty", write("")},
      {"list of garbage", write(std::string("\0\xff\t\n\n", 5))},
      {"list of another version", edit("faces 1", "faces 2")},
      {"list cut short",
       [](KeptList& k) {
         const std::string text = TempDir::Read(k.list);
         // Even one byte missing at the end must void the list.
         TempDir::Write(k.list, text.substr(0, text.size() - 1));
       }},
      {"record with a field too few", edit("\t10\t", "\t")},
      {"record with a field too many", edit("\t1\tAR PL UMing CN", "\t1\tAR PL UMing CN\textra")},
      {"record with a relative path", edit("\t/", "\t")},
      {"record with a negative index", edit("\t1\t", "\t-1\t")},
      {"record with text after a number", edit("\t1\t", "\t1x\t")},
      {"record with a number too large", edit("\t10\t", "\t99999999999999999999\t")},
      {"list too large",
       [](KeptList& k) {
         // The padding has the seven fields of a real record, so the list differs in being longer
         // than 16 KiB and not in the form of its lines.
         std::string text = TempDir::Read(k.list);
         while (text.size() <= 16 * 1024) text += "padding\t/x\t0\tF\t1\t2\t3\n";
         TempDir::Write(k.list, text);
       }},
      {"list is a link",
       [](KeptList& k) {
         // The text behind the link is still the good one, so the refusal has to come from the
         // link itself.
         std::filesystem::rename(k.list, k.dir / "elsewhere");
         std::filesystem::create_symlink(k.dir / "elsewhere", k.list);
       }},
      {"list is a pipe",
       [](KeptList& k) {
         // A plain open of a pipe for reading waits for a writer, and there is none here: a list
         // opened that way would hang the test.
         std::filesystem::remove(k.list);
         ASSERT_EQ(::mkfifo(k.list.c_str(), 0600), 0);
       }},
      {"list of another user", [](KeptList& k) { ASSERT_EQ(::chown(k.list.c_str(), 65534, 65534), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string_view(c.what) == "list of another user" && ::geteuid() != 0) continue;  // root only
    KeptList k;
    c.change(k);
    // Opened after the change, so that it meets the spoiled state as a new start would.
    FaceListFile next(k.list, c.stamp);
    EXPECT_FALSE(next.Find(kMing));
    // The removed font file is put back, as Keep needs a file whose state it can record.
    if (!std::filesystem::exists(k.face.path)) TempDir::Write(k.face.path, "font bytes");
    next.Keep(kMing, k.face);
    // An empty stamp finds nothing even in a good list, so the second reading is checked only for
    // the cases that have one.
    if (*c.stamp) {
      EXPECT_EQ(FaceListFile(k.list, c.stamp).Find(kMing), k.face);
    }
  }
}

// The stamp sees the user's font places, and is empty when the configuration is moved elsewhere.
TEST(FontFaceList, TheStampFollowsTheFontConfiguration) {
  TempDir home;
  ScopedEnv h("HOME", home.path());
  ScopedEnv config("XDG_CONFIG_HOME", home / "config");
  ScopedEnv data("XDG_DATA_HOME", home / "data");
  ScopedEnv cache("XDG_CACHE_HOME", home / "cache");
  // With one of these set the stamp is empty, as the end of this test shows, and the checks before
  // it could not hold.
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"})
    if (::getenv(name)) GTEST_SKIP() << name << " is set";
  std::string before = gdi::text::FontConfigStamp();
  EXPECT_FALSE(before.empty());
  for (const std::string& place : {home / "config/fontconfig", home / "config/fontconfig/conf.d",
                                   home / ".fonts", home / "data/fonts", home / "cache/fontconfig"}) {
    SCOPED_TRACE(place);
    std::filesystem::create_directories(place);
    const std::string now = gdi::text::FontConfigStamp();
    EXPECT_NE(now, before);
    // Moves along with the loop, so that each directory has to change the stamp by itself.
    before = now;
  }
  TempDir::Write(home / ".fonts.conf", "<fontconfig/>");
  EXPECT_NE(gdi::text::FontConfigStamp(), before);
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
    // The path is not created: setting the variable is enough to empty the stamp.
    ScopedEnv moved(name, home / "elsewhere");
    EXPECT_EQ(gdi::text::FontConfigStamp(), "") << name;
  }
}

// Texts that would break the list's lines are not written; the rest reads back as written.
TEST(FontFaceList, TheListReadsBackAsWritten) {
  gdi::text::FaceList list{kStamp,
                           {{kMing, {"/fonts/uming.ttc", 2, "AR PL UMing CN"}, {10, -5, 7}},
                            {"Kai", {"/fonts/u\tkai.ttc", 0, "Kai"}, {1, 2, 3}},
                            {"Hei", {"/fonts/hei.ttc", 0, "Hei\nfake"}, {1, 2, 3}},
                            {"Empty family", {"/fonts/x.ttf", 0, ""}, {0, 0, 18446744073709551615ull}}}};
  const auto back = gdi::text::ParseFaceList(gdi::text::FormatFaceList(list));
  ASSERT_TRUE(back);
  // Drops the entries with a tab in the path and a line break in the family, the two that must not
  // be written. The negative number, the largest 64-bit value and the empty family have to survive
  // the round trip.
  list.faces.erase(list.faces.begin() + 1, list.faces.begin() + 3);
  EXPECT_EQ(*back, list);
}
