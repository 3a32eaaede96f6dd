// The drawing layer's pixel work beside pixman doing the same work on the same pixels: a 32-bit image
// of 1024 x 768 drawn OVER a DC (translucent, sparse alpha like a layer of stones, and opaque), an
// image stretched smoothly, a StretchBlt, and the screen composed from a window at constant alpha and
// from an opaque one. Each pair is timed alternately in the same loop, so the ratio does not depend on
// the machine's speed or load; the ratios are printed after the runs beside the goal (at most 1.5).
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "bench/support/Seconds.h"
#include "platform/backend/Backends.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Gdiplus.h"
#include "platform/gdi/SurfaceDC.h"
#include "platform/ui/Screen.h"
#include "platform/ui/User.h"

namespace {

constexpr int kW = 1024, kH = 768;

using bench::Seconds;

std::map<std::string, double>& Ratios() {
  static std::map<std::string, double> r;
  return r;
}

// Runs ours and pixman's work alternately and keeps the ratio of their best times: the fastest
// round of each is the one the rest of the machine disturbed least.
template <class Ours, class Theirs>
void Compare(benchmark::State& state, const char* name, Ours&& ours, Theirs&& theirs) {
  double a = 1e9, b = 1e9;
  for (auto _ : state) {
    const double t0 = Seconds();
    ours();
    const double t1 = Seconds();
    theirs();
    const double t2 = Seconds();
    a = std::min(a, t1 - t0);
    b = std::min(b, t2 - t1);
  }
  const double ratio = b > 0 ? a / b : 0;
  state.counters["ours/pixman"] = ratio;
  Ratios()[name] = ratio;
}

std::uint32_t Mix(std::uint32_t& seed) {
  seed ^= seed << 13;
  seed ^= seed >> 17;
  seed ^= seed << 5;
  return seed;
}

enum class Pattern { Translucent, Stones, Opaque };

// A straight-alpha image of the pattern.
std::unique_ptr<Gdiplus::Bitmap> MakeImage(Pattern p, int w, int h) {
  auto bmp = std::make_unique<Gdiplus::Bitmap>(w, h);
  std::uint32_t seed = 12345;
  if (p == Pattern::Stones) {
    // Discs of 25 px on a 27 px grid, smooth edges, transparent between: a board's stone layer.
    Gdiplus::Graphics g(bmp.get());
    g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::SolidBrush black(Gdiplus::Color(255, 20, 20, 20)), white(Gdiplus::Color(255, 240, 240, 230));
    for (int y = 0; y + 27 <= h; y += 27)
      for (int x = 0; x + 27 <= w; x += 27) g.FillEllipse((x + y) % 2 ? &black : &white, x + 1, y + 1, 25, 25);
    return bmp;
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t v = Mix(seed);
      const std::uint32_t a = p == Pattern::Opaque ? 255 : 40 + (v >> 24) % 176;
      bmp->SetPixel(x, y, Gdiplus::Color((a << 24) | (v & 0xFFFFFF)));
    }
  return bmp;
}

// The same pixels premultiplied, as a pixman program keeps them.
struct PixmanCopy {
  std::vector<std::uint32_t> bits;
  pixman_image_t* image = nullptr;
  PixmanCopy(Gdiplus::Bitmap& bmp) {
    const int w = static_cast<int>(bmp.GetWidth()), h = static_cast<int>(bmp.GetHeight());
    bits.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Gdiplus::Color c;
        bmp.GetPixel(x, y, &c);
        const std::uint32_t a = c.GetA();
        auto pm = [a](std::uint32_t v) { return (v * a + 127) / 255; };
        bits[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
            (a << 24) | (pm(c.GetR()) << 16) | (pm(c.GetG()) << 8) | pm(c.GetB());
      }
    image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, bits.data(), w * 4);
  }
  ~PixmanCopy() { pixman_image_unref(image); }
};

// A memory DC over a 1024 x 768 bitmap, and a pixman image over a second one of the same size.
struct Canvas {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(kW, kH, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, bmp);
  Surface theirs{kW, kH, 0xFF4080C0u};
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, theirs.pixels.data(), kW * 4);
  Canvas() {
    Surface* s = GetBitmapSurface(bmp);
    std::fill(s->pixels.begin(), s->pixels.end(), 0xFF4080C0u);
  }
  ~Canvas() {
    pixman_image_unref(image);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bmp);
  }
};

void DrawOver(benchmark::State& state, const char* name, Pattern p) {
  auto img = MakeImage(p, kW, kH);
  PixmanCopy pm(*img);
  Canvas c;
  Gdiplus::Graphics g(c.dc);
  Compare(
      state, name, [&] { g.DrawImage(img.get(), 0, 0); },
      [&] { pixman_image_composite32(PIXMAN_OP_OVER, pm.image, nullptr, c.image, 0, 0, 0, 0, 0, 0, kW, kH); });
}

void BM_DrawImageTranslucent(benchmark::State& state) {
  DrawOver(state, "DrawImage 1024x768 translucent OVER", Pattern::Translucent);
}
BENCHMARK(BM_DrawImageTranslucent)->Unit(benchmark::kMicrosecond);

void BM_DrawImageStones(benchmark::State& state) {
  DrawOver(state, "DrawImage 1024x768 sparse alpha (stones) OVER", Pattern::Stones);
}
BENCHMARK(BM_DrawImageStones)->Unit(benchmark::kMicrosecond);

void BM_DrawImageOpaque(benchmark::State& state) {
  DrawOver(state, "DrawImage 1024x768 opaque OVER", Pattern::Opaque);
}
BENCHMARK(BM_DrawImageOpaque)->Unit(benchmark::kMicrosecond);

// 512 x 384 stretched to the whole canvas, smoothly.
void BM_DrawImageStretched(benchmark::State& state) {
  auto img = MakeImage(Pattern::Translucent, kW / 2, kH / 2);
  PixmanCopy pm(*img);
  Canvas c;
  Gdiplus::Graphics g(c.dc);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  pixman_image_set_transform(pm.image, &t);
  pixman_image_set_filter(pm.image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  pixman_image_set_repeat(pm.image, PIXMAN_REPEAT_PAD);
  Compare(
      state, "DrawImage 512x384 stretched to 1024x768 bilinear OVER", [&] { g.DrawImage(img.get(), 0, 0, kW, kH); },
      [&] { pixman_image_composite32(PIXMAN_OP_OVER, pm.image, nullptr, c.image, 0, 0, 0, 0, 0, 0, kW, kH); });
}
BENCHMARK(BM_DrawImageStretched)->Unit(benchmark::kMicrosecond);

// StretchBlt of an opaque 512 x 384 bitmap to the whole canvas, pixel for pixel (COLORONCOLOR).
void BM_StretchBlt(benchmark::State& state) {
  Canvas c;
  HDC src = CreateCompatibleDC(nullptr);
  HBITMAP sb = CreateBitmap(kW / 2, kH / 2, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(src, sb);
  Surface* ss = GetBitmapSurface(sb);
  std::uint32_t seed = 99;
  for (auto& p : ss->pixels) p = 0xFF000000u | (Mix(seed) & 0xFFFFFF);
  pixman_image_t* si = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW / 2, kH / 2, ss->pixels.data(), kW / 2 * 4);
  pixman_transform_t t;
  pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  pixman_image_set_transform(si, &t);
  pixman_image_set_filter(si, PIXMAN_FILTER_NEAREST, nullptr, 0);
  SetStretchBltMode(c.dc, COLORONCOLOR);
  Compare(
      state, "StretchBlt 512x384 to 1024x768 SRCCOPY", [&] { StretchBlt(c.dc, 0, 0, kW, kH, src, 0, 0, kW / 2, kH / 2, SRCCOPY); },
      [&] { pixman_image_composite32(PIXMAN_OP_SRC, si, nullptr, c.image, 0, 0, 0, 0, 0, 0, kW, kH); });
  pixman_image_unref(si);
  SelectObject(src, old);
  DeleteDC(src);
  DeleteObject(sb);
}
BENCHMARK(BM_StretchBlt)->Unit(benchmark::kMicrosecond);

// The screen composed from one 1024 x 768 window, at constant alpha 200 or opaque.
void Compose(benchmark::State& state, const char* name, bool layered) {
  auto backend = backend::CreateHeadlessBackend(SIZE{kW, kH});
  ui::SetBackend(backend.get());
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "BenchCompose";
  RegisterClass(&wc);
  HWND w = CreateWindowEx(layered ? WS_EX_LAYERED : 0, "BenchCompose", "", WS_POPUP | WS_VISIBLE, 0, 0, kW, kH,
                          nullptr, nullptr, nullptr, nullptr);
  if (layered) SetLayeredWindowAttributes(w, 0, 200, LWA_ALPHA);
  Surface screen(kW, kH);
  Surface window(kW, kH, 0xFF203040u);
  Surface theirs(kW, kH, 0xFF4080C0u);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_x8r8g8b8, kW, kH, window.pixels.data(), kW * 4);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, theirs.pixels.data(), kW * 4);
  pixman_color_t alpha{0, 0, 0, 200 * 0x101};
  pixman_image_t* mask = pixman_image_create_solid_fill(&alpha);
  Compare(
      state, name, [&] { ui::ComposeScreen(screen); },
      [&] {
        // The desktop, then the window over it.
        pixman_color_t desk{0x3000, 0x5000, 0x7000, 0xFFFF};
        pixman_rectangle16_t all{0, 0, kW, kH};
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst, &desk, 1, &all);
        pixman_image_composite32(layered ? PIXMAN_OP_OVER : PIXMAN_OP_SRC, src, layered ? mask : nullptr, dst, 0, 0, 0,
                                 0, 0, 0, kW, kH);
      });
  pixman_image_unref(mask);
  pixman_image_unref(src);
  pixman_image_unref(dst);
  ui::ResetWindowManager();
  ui::SetBackend(nullptr);
}

void BM_ComposeLayeredWindow(benchmark::State& state) {
  Compose(state, "Screen composed, 1024x768 window at alpha 200", true);
}
BENCHMARK(BM_ComposeLayeredWindow)->Unit(benchmark::kMicrosecond);

void BM_ComposeOpaqueWindow(benchmark::State& state) {
  Compose(state, "Screen composed, 1024x768 opaque window", false);
}
BENCHMARK(BM_ComposeOpaqueWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\nPixel work, our time over pixman's on the same work (same run; goal at most 1.5):\n");
  for (const auto& [name, ratio] : Ratios())
    std::printf("  %-56s %6.2f  %s\n", name.c_str(), ratio, ratio <= 1.5 ? "meets" : "MISSES");
  benchmark::Shutdown();
  return 0;
}
