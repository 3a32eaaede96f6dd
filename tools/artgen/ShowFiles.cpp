/*
 * Draws small animations frame by frame and saves each as a GIF. WriteShowFiles makes the folders,
 * then passes SaveFrames a frame count and a function that paints frame i with Avatar, Action or
 * Advert. Those painters keep no state: the picture follows from the step and the other arguments
 * alone. The frame counts belong to the formulas in the painters, so change them together.
 */
#include "tools/artgen/ShowFiles.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/SurfaceDC.h"
#include "tools/artgen/Canvas.h"

namespace fs = std::filesystem;

namespace artgen {
namespace {

constexpr float kPi = 3.14159265f;

// Paints frames 0 to count - 1 in order and holds them all in memory until the file is written.
// The delay is in hundredths of a second, the unit of the GIF format.
bool SaveFrames(int count, int delayCs, const fs::path& path, const std::function<Canvas(int)>& frame) {
  std::vector<Surface> frames;
  for (int i = 0; i < count; ++i) frames.push_back(frame(i).ToSurface(false));
  const bool ok = SaveSurfacesGif(frames, {delayCs}, path.string());
  if (!ok) std::fprintf(stderr, "artgen: cannot write %s\n", path.string().c_str());
  return ok;
}

// A figure of 120 x 150 whose head bobs and arms wave: the natural size of an avatar.
Canvas Avatar(int step, const Rgba& cloth, const Rgba& hair, bool longHair) {
  Canvas c(120, 150, Rgb(236, 242, 250));
  // Eight steps make one full wave, so frame 7 leads back into frame 0: t is 0 at step 0, 1 at
  // step 2 and -1 at step 6.
  const float t = std::sin(static_cast<float>(step) * kPi / 4);
  c.Shade(Box{0, 0, 120, 150}, [](float, float y) { return Mix(Rgb(226, 236, 250), Rgb(250, 246, 236), y / 150); });
  const float headY = 58 + t * 2;
  c.RoundRect(34, 84, 86, 146, 14, cloth);  // body
  // The arms take t with opposite signs: at t = 1 the left hand is at y = 62 and the right one at
  // 82.
  c.Line(38, 92, 18, 72 - t * 10, 7, cloth);  // arms
  c.Line(82, 92, 102, 72 + t * 10, 7, cloth);
  c.Disc(18, 72 - t * 10, 5, Rgb(250, 214, 180));
  c.Disc(102, 72 + t * 10, 5, Rgb(250, 214, 180));
  // Painted before the head, which covers its middle, while the fringe comes after the head and
  // lies on the forehead.
  if (longHair) c.RoundRect(36, headY - 18, 84, headY + 26, 12, hair);
  c.Disc(60, headY, 22, Rgb(250, 220, 190));  // head
  c.RoundRect(38, headY - 24, 82, headY - 8, 8, hair);
  c.Disc(52, headY + 2, 2.5f, Rgb(40, 30, 30));
  c.Disc(68, headY + 2, 2.5f, Rgb(40, 30, 30));
  c.Line(54, headY + 11, 66, headY + 11, 1.5f, Rgb(190, 80, 80));
  return c;
}

// A magic action: rays and a flower or a star that grow and turn, on a transparent-looking light
// background; the preview is its middle frame at cell size.
Canvas Action(int step, int kind, int size) {
  const float n = static_cast<float>(size), m = n / 2;
  Canvas c(size, size, Rgb(255, 252, 244));
  // Swells and shrinks once in 16 steps: about 0.48 at step 0, the full 1.0 at step 7 and back to
  // 0.35 at step 15.
  const float grow = 0.35f + 0.65f * std::sin(static_cast<float>(step + 1) * kPi / 16);
  const Rgba colours[] = {Rgb(230, 60, 90), Rgb(240, 180, 30), Rgb(70, 140, 220)};
  const Rgba ink = colours[kind % 3];
  for (int i = 0; i < 12; ++i) {
    // Twelve rays 30 degrees apart turn with the step; the five discs below turn the other way.
    // All lengths are parts of size, so the same code draws 250 and 40 pixels.
    const float a = static_cast<float>(i) * kPi / 6 + static_cast<float>(step) * 0.15f;
    c.Line(m, m, m + std::cos(a) * m * 0.9f * grow, m + std::sin(a) * m * 0.9f * grow, n / 60 + 1,
           Mix(ink, Rgb(255, 255, 255), 0.5f));
  }
  for (int i = 0; i < 5; ++i) {
    const float a = static_cast<float>(i) * 2 * kPi / 5 - static_cast<float>(step) * 0.2f;
    c.Disc(m + std::cos(a) * m * 0.4f * grow, m + std::sin(a) * m * 0.4f * grow, m * 0.22f * grow, ink);
  }
  c.Disc(m, m, m * 0.16f * grow, Rgb(255, 230, 120));
  return c;
}

Canvas Advert(int step, const Rgba& ink) {
  Canvas c(120, 130, Rgb(255, 250, 236));
  c.RoundFrame(2, 2, 118, 128, 8, 2, ink);
  // The pale ring around the centre grows through radius 20, 26, 32 and 38, then starts again,
  // which is why the adverts have four frames.
  c.Disc(60, 60, 20 + static_cast<float>(step % 4) * 6, Mix(ink, Rgb(255, 255, 255), 0.6f));
  c.Disc(60, 60, 14, ink);
  return c;
}

}  // namespace

bool WriteShowFiles(const fs::path& platform) {
  const fs::path show = platform / "VQShow", action = platform / "VQMagicAction", adv = platform / "VQADV";
  for (const fs::path& p : {show, action, adv}) fs::create_directories(p);
  bool ok = true;
  ok &= SaveFrames(8, 15, show / "male.gif",
                   [](int i) { return Avatar(i, Rgb(60, 100, 170), Rgb(40, 30, 30), false); });
  ok &= SaveFrames(8, 15, show / "female.gif",
                   [](int i) { return Avatar(i, Rgb(210, 90, 130), Rgb(70, 40, 30), true); });
  ok &= SaveFrames(8, 12, show / "scholar.gif",
                   [](int i) { return Avatar(i, Rgb(70, 140, 90), Rgb(20, 20, 20), false); });
  const char* names[] = {"flower", "star", "rain"};
  for (int k = 0; k < 3; ++k) {
    // The index into names is also the kind, which picks the ink colour. Sixteen frames cover the
    // whole growth curve in Action.
    ok &= SaveFrames(16, 8, action / (std::string(names[k]) + ".gif"), [k](int i) { return Action(i, k, 250); });
    // Ignores the frame number: the single frame is step 8, where the figure has about 99 percent
    // of its full size.
    ok &= SaveFrames(1, 0, action / (std::string(names[k]) + "_preview.gif"), [k](int) { return Action(8, k, 40); });
  }
  ok &= SaveFrames(4, 25, adv / "adv1.gif", [](int i) { return Advert(i, Rgb(200, 60, 40)); });
  ok &= SaveFrames(4, 25, adv / "adv2.gif", [](int i) { return Advert(i, Rgb(40, 120, 200)); });
  return ok;
}

}  // namespace artgen
