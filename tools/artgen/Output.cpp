/*
 * Turns painted canvases into files: the skins, a C++ source of embedded resources and a resource
 * file of head pictures. WriteSkins runs WriteSkin once for each layout with one shared text
 * painter, and the button strips of a skin are cut from the same painted background.
 * WriteResources first gathers byte vectors, the bitmaps by way of a scratch file, and then prints
 * them as arrays with a table. Failures are printed by Fail and come back as false; WriteSkin
 * carries on after a file fails, while WriteResources gives up.
 */
#include "tools/artgen/Output.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/gdi/SurfaceDC.h"
#include "platform/sys/ResourceFile.h"
#include "res/ResourceIds.h"
#include "tools/artgen/Art.h"
#include "tools/artgen/Bytes.h"
#include "tools/artgen/GdiText.h"
#include "tools/artgen/Layout.h"
#include "tools/artgen/ShowSkins.h"
#include "tools/artgen/Sound.h"

namespace fs = std::filesystem;

namespace artgen {

namespace {

const char* const kButtonFont = "黑体";

// Its result is false in every case, so "saved || Fail(path)" prints only when the save failed and
// still hands the caller the right value.
bool Fail(const std::string& what) {
  std::fprintf(stderr, "artgen: cannot write %s\n", what.c_str());
  return false;
}

// A 24-bit file has no alpha, so the surface is made with false. SavePng passes true, the flag
// with which IcoFile finds alpha in the top byte of a pixel.
bool SaveBmp(const Canvas& c, const fs::path& path) {
  return SaveSurfaceBmp(c.ToSurface(false), path.string(), 24) || Fail(path.string());
}
bool SavePng(const Canvas& c, const fs::path& path) {
  return SaveSurfacePng(c.ToSurface(true), path.string()) || Fail(path.string());
}

// A strip of cells side by side, each painted over the background under the button's rectangle.
template <typename PaintCell>
Canvas Strip(const Canvas& back, const Box& rect, int cells, PaintCell paint) {
  // A rectangle 50 wide with three cells gives a strip 150 wide, its cells starting at 0, 50 and
  // 100. The background is cropped once and lent to paint as const, so each state starts from the
  // same pixels. The canvas that paint returns should have the rectangle's size to fill its cell.
  Canvas strip(rect.Width() * cells, rect.Height());
  Canvas under = back.Crop(rect);
  for (int i = 0; i < cells; ++i) strip.Draw(paint(under, i), i * rect.Width(), 0);
  return strip;
}

// Only a directory that can't be made ends the work early. After that "ok &=" still evaluates its
// right side when ok is already false, so the remaining files are tried and each failure gets its
// own message.
bool WriteSkin(const SkinLayout& s, const fs::path& dir, TextPainter& tp) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return Fail(dir.string());
  bool ok = true;
  // Has to be painted before the strips, which crop their cells from it. They paint on copies, so
  // no button ends up in back.
  Canvas back = PaintFrameBack(s, tp);
  ok &= SaveBmp(back, dir / "frmback.bmp");
  ok &= SavePng(PaintStone(s.piecesize.x, false), dir / "black.png");
  ok &= SavePng(PaintStone(s.piecesize.x, true), dir / "white.png");
  ok &= SavePng(PaintLastMoveFrame(s.piecesize.x), dir / "frame.png");
  ok &= SavePng(PaintStone(s.colourImageSize, false), dir / "color0.png");
  ok &= SavePng(PaintStone(s.colourImageSize, true), dir / "color1.png");

  // Window buttons: normal, hover, pressed.
  const Face windowFaces[] = {Face::Normal, Face::Hover, Face::Pressed};
  // The count of 3 is the length of windowFaces, and cell i shows face i; a further state needs
  // both changed.
  auto system = [&](const Box& r, int glyph) {
    return Strip(back, r, 3,
                 [&](const Canvas& under, int i) { return PaintSystemButton(under, glyph, windowFaces[i]); });
  };
  ok &= SaveBmp(system(s.sysbtnmin, 0), dir / "min.bmp");
  ok &= SaveBmp(system(s.sysbtnexit, 1), dir / "close.bmp");
  // The height of the hall button decides the text size for all five title buttons: 22 gives 13
  // pixels, 21 gives 12.
  int titlePx = s.hall.Height() >= 22 ? 13 : 12;
  auto titled = [&](const Box& r, const std::string& caption, int px) {
    return Strip(back, r, 3, [&](const Canvas& under, int i) {
      return PaintButton(under, caption, windowFaces[i], tp, kButtonFont, px);
    });
  };
  ok &= SaveBmp(titled(s.hall, "大厅", titlePx), dir / "hallbtn.bmp");
  ok &= SaveBmp(titled(s.set, "设置", titlePx), dir / "setbtn.bmp");
  ok &= SaveBmp(titled(s.help, "帮助", titlePx), dir / "helpbtn.bmp");
  ok &= SaveBmp(titled(s.exit, "退出", titlePx), dir / "exitbtn.bmp");
  ok &= SaveBmp(titled(s.action, "道具", titlePx), dir / "actionbtn.bmp");

  // Command buttons: disabled, normal, hover, each over its own slot of the button board.
  const Face commandFaces[] = {Face::Disabled, Face::Normal, Face::Hover};
  int commandPx = s.buttonsize.y >= 28 ? 15 : 13;
  for (const CommandButton& b : CommandButtons()) {
    // Slots run along a row first. With three columns, slot 5 is column 2, row 1. The interval is
    // the distance between the starts of two buttons, not the gap, since the button size isn't
    // added to it. buttoncol must not be 0, as it is the divisor.
    int col = b.slot % s.buttoncol, row = b.slot / s.buttoncol;
    int x = s.buttonboard.left + col * s.buttoninterval.x, y = s.buttonboard.top + row * s.buttoninterval.y;
    Box cell{x, y, x + s.buttonsize.x, y + s.buttonsize.y};
    Canvas strip = Strip(back, cell, 3, [&](const Canvas& under, int i) {
      return PaintButton(under, b.caption, commandFaces[i], tp, kButtonFont, commandPx);
    });
    ok &= SaveBmp(strip, dir / b.file);
  }

  ok &= SaveBmp(PaintDialogFrame(220, 115), dir / "dlgtemplate.bmp");
  ok &= SaveBmp(PaintDialogClose(32, false), dir / "btnDlgClose.bmp");
  ok &= SaveBmp(PaintDialogClose(32, true), dir / "btnDlgClose_light.bmp");

  // Binary mode keeps the CRLF ends that ConfigIni made; text mode on Windows would turn each into
  // CR CR LF.
  std::ofstream ini(dir / "config.ini", std::ios::binary);
  ini << ConfigIni(s);
  ok &= ini.good() || Fail((dir / "config.ini").string());
  return ok;
}

// An .ico file with 32-bit entries (BGRA rows bottom-up, then an AND mask).
std::vector<std::uint8_t> IcoFile(const std::vector<Canvas>& images) {
  std::vector<std::uint8_t> out;
  PutLe16(out, 0);
  PutLe16(out, 1);
  PutLe16(out, static_cast<unsigned>(images.size()));
  // The bodies are built before the directory, because each directory entry holds the size of its
  // body and the offset where it starts.
  std::vector<std::vector<std::uint8_t>> bodies;
  for (const Canvas& c : images) {
    std::vector<std::uint8_t> b;
    int w = c.Width(), h = c.Height();
    // Mask rows take one bit per pixel and are padded to whole 32-bit units: 16 or 32 pixels need
    // 4 bytes, 48 pixels need 8.
    int maskStride = ((w + 31) / 32) * 4;
    PutLe32(b, 40);
    PutLe32(b, static_cast<std::uint32_t>(w));
    // The height is doubled because it counts the colour rows and the mask rows together.
    PutLe32(b, static_cast<std::uint32_t>(h * 2));
    PutLe16(b, 1);   // planes
    PutLe16(b, 32);  // bits
    // These 24 bytes complete the header to the 40 bytes that its first field states.
    for (int i = 0; i < 6; ++i) PutLe32(b, 0);
    Surface s = c.ToSurface(true);
    for (int y = h - 1; y >= 0; --y)
      for (int x = 0; x < w; ++x) PutLe32(b, s.Row(y)[x]);
    // A mask bit is set where alpha is 0, leftmost pixel in the highest bit: x = 10 goes to byte 1
    // as 0x20. Rows run bottom-up like the colour rows.
    for (int y = h - 1; y >= 0; --y) {
      std::vector<std::uint8_t> row(static_cast<size_t>(maskStride), 0);
      for (int x = 0; x < w; ++x)
        if ((s.Row(y)[x] >> 24) == 0)
          row[static_cast<size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
      b.insert(b.end(), row.begin(), row.end());
    }
    bodies.push_back(std::move(b));
  }
  // Bodies follow the 6-byte header and the 16-byte entries. For a 32 and a 16 pixel image the
  // first starts at 38; it takes 40 + 4096 + 128 = 4264 bytes, so the second starts at 4302.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    // One byte each, so a side of 256 becomes 0, which the icon format reads as 256.
    out.push_back(static_cast<std::uint8_t>(images[i].Width() & 0xFF));
    out.push_back(static_cast<std::uint8_t>(images[i].Height() & 0xFF));
    out.push_back(0), out.push_back(0);
    PutLe16(out, 1);
    PutLe16(out, 32);
    PutLe32(out, static_cast<std::uint32_t>(bodies[i].size()));
    PutLe32(out, offset);
    offset += static_cast<std::uint32_t>(bodies[i].size());
  }
  for (const auto& b : bodies) out.insert(out.end(), b.begin(), b.end());
  return out;
}

// Goes through a file because the bitmap writer takes a path. An empty result means that the save
// failed; WriteResources tests for that after the last bitmap.
std::vector<std::uint8_t> BmpBytes(const Canvas& c, const fs::path& scratch) {
  std::vector<std::uint8_t> bytes;
  if (!SaveSurfaceBmp(c.ToSurface(false), scratch.string(), 24)) return bytes;
  std::ifstream f(scratch, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return bytes;
}

// Type and id together make the name of the generated array, so a pair may occur only once and
// type must consist of identifier characters.
struct Resource {
  const char* type;
  int id;
  std::vector<std::uint8_t> bytes;
};

}  // namespace

bool WriteSkins(const std::string& folder) {
  GdiTextPainter tp;
  fs::path root = fs::path(folder) / "skin" / "image";
  bool ok = WriteSkin(Layout1024(), root / "1024", tp);
  ok &= WriteSkin(Layout800(), root / "800", tp);
  ok &= WriteShowSkins(folder, tp);
  return ok;
}

bool WriteResources(const std::string& cppPath) {
  // Sits beside the output: "out/res.cpp" gives "out/res.tmp.bmp". Each bitmap overwrites it in
  // turn.
  fs::path scratch = fs::path(cppPath).replace_extension(".tmp.bmp");
  std::vector<Resource> res;
  auto bitmap = [&](int id, const Canvas& c) { res.push_back({"BITMAP", id, BmpBytes(c, scratch)}); };
  // Two 13 pixel stones fill the width of 18: black at 0, white at 5 and drawn later, so it covers
  // 8 columns of the black one's square.
  Canvas look(18, 15, Rgb(222, 176, 106));
  look.Draw(PaintStone(13, false), 0, 1);
  look.Draw(PaintStone(13, true), 5, 1);
  bitmap(IDB_BOARD_LOOK, look);
  bitmap(IDB_BOARD_TILE, PaintWoodTile(45, 37));
  // The large stones animate on black; the study board keys its small ones with pure green.
  bitmap(IDB_BLACK_LARGE, PaintKeyedStone(32, false, Rgb(0, 0, 0)));
  bitmap(IDB_WHITE_LARGE, PaintKeyedStone(32, true, Rgb(0, 0, 0)));
  bitmap(IDB_BLACK_SMALL, PaintKeyedStone(26, false, Rgb(0, 255, 0)));
  bitmap(IDB_WHITE_SMALL, PaintKeyedStone(26, true, Rgb(0, 255, 0)));
  bitmap(IDB_SPLITTER_ROW, PaintSplitterBar(8, 8, false));
  bitmap(IDB_SPLITTER_COL, PaintSplitterBar(8, 8, true));
  bitmap(IDB_DLG_BUTTON, PaintDialogButton(56, 30, false));
  bitmap(IDB_DLG_BUTTON_HOT, PaintDialogButton(56, 30, true));
  bitmap(IDB_DLG_PATTERN, PaintPattern(36, 41));
  bitmap(IDB_DLG_FRAME, PaintDialogFrame(220, 115));
  bitmap(IDB_DLG_CLOSE, PaintDialogClose(32, false));
  bitmap(IDB_DLG_CLOSE_HOT, PaintDialogClose(32, true));
  bitmap(IDB_RESULT_LEFT, PaintResultStrip(139, 38, 0));
  bitmap(IDB_RESULT_MIDDLE, PaintResultStrip(13, 38, 1));
  bitmap(IDB_RESULT_RIGHT, PaintResultStrip(15, 38, 2));
  std::error_code ec;
  // Removed before the check below, so that a failed bitmap doesn't leave the scratch file behind.
  fs::remove(scratch, ec);
  // At this point the list holds bitmaps only, which is what the message says; icons and sounds
  // are added afterwards.
  for (const Resource& r : res)
    if (r.bytes.empty()) return Fail("bitmap resource " + std::to_string(r.id));
  res.push_back({"ICON", IDI_PROGRAM, IcoFile({PaintIcon(32, false), PaintIcon(16, false)})});
  res.push_back({"ICON", IDI_RECORDFILE, IcoFile({PaintIcon(32, true), PaintIcon(16, true)})});
  res.push_back({"WAVE", IDR_WAVE_MOVE, StoneOnWood()});
  res.push_back({"WAVE", IDR_WAVE_HOVER, HoverTick()});
  res.push_back({"WAVE", IDR_WAVE_CLICK, ButtonClick()});
  res.push_back({"WAVE", IDR_WAVE_REFUSE, Refusal()});

  std::ostringstream out;
  out << "// Generated by tools/artgen: the program's own bitmaps, icons and sounds.\n"
      << "#include \"res/EmbeddedResources.h\"\n\nnamespace {\n";
  for (const Resource& r : res) {
    out << "const unsigned char k" << r.type << r.id << "[] = {";
    // Without the cast to int the stream would print the bytes as characters. Lines break after 24
    // values, and the comma after the last one is legal in an initializer.
    for (size_t i = 0; i < r.bytes.size(); ++i) out << (i % 24 == 0 ? "\n" : "") << int(r.bytes[i]) << ",";
    out << "};\n";
  }
  // The names are put together just as in the loop above and must stay in step with it. sizeof
  // works because the arrays are defined in the same source.
  out << "const EmbeddedResource kResources[] = {\n";
  for (const Resource& r : res)
    out << "    {\"" << r.type << "\", " << r.id << ", k" << r.type << r.id << ", sizeof(k" << r.type << r.id
        << ")},\n";
  out << "};\n}  // namespace\n\n"
      << "std::span<const EmbeddedResource> EmbeddedResources() { return kResources; }\n";
  std::string tmp = cppPath + ".part";
  {
    // Written under another name first, so an existing output stays as it is until the new text is
    // written. The inner block closes the stream before the rename.
    std::ofstream f(tmp, std::ios::binary);
    f << out.str();
    if (!f.good()) return Fail(tmp);
  }
  fs::rename(tmp, cppPath, ec);
  return !ec || Fail(cppPath);
}

bool WriteLobby(const std::string& folder, int count) {
  std::vector<ResourceFileEntry> entries;
  // The number of icons is stored as decimal text, 24 as the two bytes '2' and '4'. It is filled
  // in through entries.back(), so this must happen before the loop adds icons.
  entries.push_back(ResourceFileEntry{ResourceKey(RT_STRING), ResourceKey(MAKEINTRESOURCE(1)), {}});
  const std::string n = std::to_string(count);
  entries.back().data.assign(n.begin(), n.end());
  for (int i = 0; i < count; ++i)
    entries.push_back(ResourceFileEntry{ResourceKey(MAKEINTRESOURCE(14)), "IDI_" + std::to_string(i),
                                        IcoFile({PaintHeadPicture(32, i), PaintHeadPicture(16, i)})});
  const fs::path dir = fs::path(folder) / "room";
  std::error_code ec;
  // The error code isn't read: without the directory the stream below fails to open, and that is
  // what gets reported.
  fs::create_directories(dir, ec);
  const std::vector<std::uint8_t> bytes = WriteResourceFile(entries);
  std::ofstream out(dir / "facepool.dll", std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out.good() || Fail((dir / "facepool.dll").string());
}

}  // namespace artgen
