/*
 * Feeds the event loop through a pipe and checks that a registered callback runs until it is
 * unregistered. The sound test builds wave images byte by byte, plays them through PlaySound and
 * reads the driver's record, then hands good and damaged images to the parser.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include "TestWindow.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Sound.h"
#include "tests/support/UiDriver.h"

namespace {

// Numbers above WM_USER are free for a window class's own use, so no system message is mistaken
// for this one.
constexpr UINT WM_TEST = WM_USER + 1;

TEST(Loop, ReadyDescriptorsRunTheirCallbackInTurnWithPostedMessages) {
  UiDriver ui;
  HWND w = MakeTop(0, 0, 10, 10);
  ui.PumpUntilIdle();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::vector<std::string> order;
  // Captured by reference because id is assigned only when RegisterFd returns; the callback first
  // runs in the later pump. It reads one byte per call, so the two bytes written below need two
  // calls.
  int id = ui::RegisterFd(fds[0], POLLIN, [&](int fd, short revents) {
    char c;
    ASSERT_TRUE(revents & POLLIN);
    ASSERT_EQ(read(fd, &c, 1), 1);
    order.push_back(std::string("fd ") + c);
    if (c == 'b') ui::UnregisterFd(id);  // from inside its own callback
  });
  Log().clear();
  PostMessage(w, WM_TEST, 0, 0);
  ASSERT_EQ(write(fds[1], "ab", 2), 2);
  ui.PumpUntilIdle();
  for (const Seen& s : Log())
    if (s.msg == WM_TEST) order.insert(order.begin(), "posted");
  EXPECT_EQ(order, (std::vector<std::string>{"posted", "fd a", "fd b"}));
  ASSERT_EQ(write(fds[1], "c", 1), 1);
  ui.PumpUntilIdle();
  EXPECT_EQ(order.size(), 3u);  // unregistered: nobody reads c
  close(fds[0]);
  close(fds[1]);
}

// A RIFF WAVE image: header, fmt chunk of 16 bytes, data chunk.
std::vector<std::uint8_t> Wave(int channels, int bits, std::uint32_t dataSize,
                               std::uint32_t claimedRiff = 0) {
  std::vector<std::uint8_t> w;
  // RIFF numbers are little-endian, so the low byte goes first.
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](int v) {
    w.push_back(static_cast<std::uint8_t>(v));
    w.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(t[i]));
  };
  tag("RIFF");
  // The size leaves out the first 8 bytes of the 44-byte header: 100 data bytes give 136 in an
  // image of 144. A nonzero claimedRiff replaces it with a false size.
  u32(claimedRiff ? claimedRiff : 36 + dataSize);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);
  u16(channels);
  u32(22050);
  // Bytes per second: 16-bit stereo gives 22050 * 4 = 88200.
  u32(22050 * static_cast<std::uint32_t>(channels * bits / 8));
  u16(channels * bits / 8);
  u16(bits);
  tag("data");
  u32(dataSize);
  w.resize(w.size() + dataSize, 0x80);
  return w;
}

TEST(Sound, PlaySoundChecksTheWaveAndRecordsWhatItPlays) {
  UiDriver ui;
  auto good = Wave(1, 8, 100);
  // With SND_MEMORY the first argument is the image's address, not a name. No length goes with it,
  // so the sizes inside the image have to be right.
  EXPECT_TRUE(PlaySound(reinterpret_cast<LPCSTR>(good.data()), nullptr, SND_MEMORY | SND_ASYNC));
  ASSERT_EQ(ui.PlayedSounds().size(), 1u);
  EXPECT_EQ(ui.PlayedSounds()[0].wave, good);
  EXPECT_EQ(ui.PlayedSounds()[0].timeMs, ui.Now());
  EXPECT_FALSE(PlaySound("501", nullptr, SND_ASYNC));  // only sounds in memory
  EXPECT_TRUE(PlaySound(nullptr, nullptr, 0));         // stops; records nothing
  EXPECT_EQ(ui.PlayedSounds().size(), 1u);

  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool ok;
  };
  auto dataTooLong = Wave(2, 16, 64);
  // Byte 40 is the low byte of the data size: 64 becomes 255 while only 64 bytes follow.
  dataTooLong[40] = 0xFF;  // the data chunk claims more than the image holds
  auto notPcm = Wave(1, 16, 8);
  // Byte 20 is the low byte of the format tag, where 1 means PCM.
  notPcm[20] = 3;
  // The accepted images have 8 or 16 bits and one or two channels. The false RIFF size claims 4000
  // in an image of 54 bytes, and the truncated one ends where the fmt fields would begin.
  const Case cases[] = {
      {"8-bit mono", Wave(1, 8, 10), true},
      {"16-bit stereo", Wave(2, 16, 16), true},
      {"24-bit", Wave(1, 24, 12), false},
      {"six channels", Wave(6, 16, 12), false},
      {"riff size beyond the bytes", Wave(1, 8, 10, 4000), false},
      {"data beyond the image", dataTooLong, false},
      {"not pcm", notPcm, false},
      {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + 20), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ui::ParseWave(c.bytes.data(), c.bytes.size(), nullptr), c.ok);
  }
}

}  // namespace
