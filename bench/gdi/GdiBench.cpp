// The drawing of a full game-window repaint: a 1024 x 738 skin blit, 361 alpha stones and 200 lines
// of text, against one memcpy of the same surface.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstring>
#include <memory>

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/SurfaceDC.h"

namespace {

// Draws into a surface in memory through a DC, with no window involved. One shared Scene holds the
// surface, skin, stone and font, and lives from its first use to the program's end. The skin,
// stones and text are timed one by one on a DC made outside the loop, while a full repaint also
// makes and deletes its DC each time. The last benchmark sets that repaint against a plain copy of
// the surface.
constexpr int kW = 1024, kH = 738;

struct Scene {
  Surface screen{kW, kH};
  HBITMAP skin = nullptr;
  HDC skinDc = nullptr;
  std::unique_ptr<Gdiplus::Bitmap> stone;
  HFONT font = nullptr;

  Scene() {
    skin = CreateBitmap(kW, kH, 1, 32, nullptr);
    Surface* s = GetBitmapSurface(skin);
    // The products outgrow their bytes: at x = 1023 the red term is 7161 (0x1BF9), whose high bits
    // reach the alpha byte. The 0xFF000000 ORed in keeps every pixel opaque all the same.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        s->Row(y)[x] = 0xFF000000u | static_cast<std::uint32_t>((x * 7) << 16 | (y * 3) << 8 | 90);
    skinDc = CreateCompatibleDC(nullptr);
    // The skin stays selected for the Scene's whole life, since Blit copies from this DC.
    SelectObject(skinDc, skin);
    stone = std::make_unique<Gdiplus::Bitmap>(26, 26);
    Gdiplus::Graphics g(stone.get());
    // Smoothing gives the disc a partly transparent rim, so drawing it needs real blending.
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::SolidBrush black(Gdiplus::Color(255, 20, 20, 20));
    g.FillEllipse(&black, 0, 0, 26, 26);
    font = CreateFont(12, 6, 0, 0, FW_MEDIUM, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "宋体");
  }
  ~Scene() {
    // The DC goes first, because a bitmap still selected into a DC cannot be deleted.
    DeleteDC(skinDc);
    DeleteObject(skin);
    DeleteObject(font);
  }

  void Blit(HDC dc) { BitBlt(dc, 0, 0, kW, kH, skinDc, 0, 0, SRCCOPY); }
  void Stones(HDC dc) {
    Gdiplus::Graphics g(dc);
    // Stones of 26 pixels stand 27 apart: the last starts at 15 + 18 * 27 = 501 and ends inside
    // the surface.
    for (int i = 0; i < 19; ++i)
      for (int j = 0; j < 19; ++j) g.DrawImage(stone.get(), 15 + i * 27, 15 + j * 27);
  }
  void Text(HDC dc) {
    HGDIOBJ old = SelectObject(dc, font);
    // Only the glyphs are drawn, with no background box behind them.
    SetBkMode(dc, TRANSPARENT);
    static const char kLine[] = "黑方(player01)说: 这一手下得好! 62分05秒 move 128";
    // Two columns, at x = 560 and 760, with rows 7 pixels apart; the last row is at y = 99 * 7 =
    // 693. The length is in bytes, without the closing zero.
    for (int i = 0; i < 200; ++i) TextOut(dc, 560 + (i % 2) * 200, (i / 2) * 7, kLine, sizeof kLine - 1);
    SelectObject(dc, old);
  }
  // The skin covers the whole surface, so it must come first; it also wipes the previous pass, so
  // every repaint starts from the same pixels.
  void Repaint() {
    HDC dc = CreateSurfaceDC(&screen, POINT{}, nullptr);
    Blit(dc);
    Stones(dc);
    Text(dc);
    DeleteDC(dc);
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_SkinBlit(benchmark::State& state) {
  Scene& s = TheScene();
  HDC dc = CreateSurfaceDC(&s.screen, POINT{}, nullptr);
  for (auto _ : state) s.Blit(dc);
  DeleteDC(dc);
}
BENCHMARK(BM_SkinBlit);

void BM_AlphaStones361(benchmark::State& state) {
  Scene& s = TheScene();
  HDC dc = CreateSurfaceDC(&s.screen, POINT{}, nullptr);
  for (auto _ : state) s.Stones(dc);
  DeleteDC(dc);
}
BENCHMARK(BM_AlphaStones361);

void BM_TextLines200(benchmark::State& state) {
  Scene& s = TheScene();
  HDC dc = CreateSurfaceDC(&s.screen, POINT{}, nullptr);
  for (auto _ : state) s.Text(dc);
  DeleteDC(dc);
}
BENCHMARK(BM_TextLines200);

void BM_FullRepaint(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) s.Repaint();
}
BENCHMARK(BM_FullRepaint);

void BM_MemcpySurface(benchmark::State& state) {
  Scene& s = TheScene();
  Surface copy(kW, kH);
  for (auto _ : state) {
    // The size counts 32-bit pixels, hence the factor 4: 1024 * 738 pixels make 3,022,848 bytes.
    std::memcpy(copy.pixels.data(), s.screen.pixels.data(), s.screen.pixels.size() * 4);
    // Nothing reads the copy, so without this the compiler could drop the memcpy.
    benchmark::DoNotOptimize(copy.pixels.data());
  }
}
BENCHMARK(BM_MemcpySurface);

// Both in the same run, timed alternately, so the ratio does not depend on the machine's speed.
void BM_RepaintOverMemcpy(benchmark::State& state) {
  Scene& s = TheScene();
  Surface copy(kW, kH);
  // <chrono> cannot be compiled with the CP936 execution character set, so the monotonic clock is read
  // directly.
  auto now = [] {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  };
  double repaint = 0, copying = 0;
  for (auto _ : state) {
    const double t0 = now();
    s.Repaint();
    // One reading ends the repaint and starts the copy, so no time between them goes uncounted.
    const double t1 = now();
    std::memcpy(copy.pixels.data(), s.screen.pixels.data(), s.screen.pixels.size() * 4);
    benchmark::DoNotOptimize(copy.pixels.data());
    const double t2 = now();
    repaint += t1 - t0;
    copying += t2 - t1;
  }
  // A ratio of total times: 30 ms of repaints over 10 ms of copies gives 3. With no copying time
  // measured it is 0.
  state.counters["repaint/memcpy"] = copying > 0 ? repaint / copying : 0;
}
BENCHMARK(BM_RepaintOverMemcpy);

}  // namespace
