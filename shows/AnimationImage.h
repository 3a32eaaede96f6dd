// A picture file shown through GDI+, stepping through its frames when it is an animated GIF. It has
// no timer of its own: the owner calls Advance from its timer and repaints when Advance says so.
// Any format GDI+ opens works (GIF, PNG, JPEG, BMP); only images of several frames animate.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Gdiplus.h"

class CAnimationImage {
 public:
  CAnimationImage() = default;
  virtual ~CAnimationImage() { Unload(); }
  CAnimationImage(const CAnimationImage&) = delete;
  CAnimationImage& operator=(const CAnimationImage&) = delete;

  // Loads a picture file (CP936 name); false when GDI+ cannot open it.
  bool Load(const char* fileName);
  // The same from bytes in memory.
  bool LoadFromMemory(const void* data, size_t size);
  void Unload();
  bool IsLoaded() const { return m_bLoaded; }
  bool IsAnimated() const { return m_nFrameCount > 1; }
  // Moves to the next frame when the current one has been shown longer than its delay. True for
  // every running animation, also when the frame did not change; false for a still picture and for
  // a stopped one (loop off, last frame reached).
  bool Advance();
  SIZE GetSize() const { return SIZE{m_nWidth, m_nHeight}; }
  int GetCurrentFrame() const { return m_nCurrentFrame; }
  int GetFrameCount() const { return m_nFrameCount; }
  // The delay of one frame in milliseconds (0 outside the frames).
  std::uint32_t GetFrameDelay(int frame) const;
  void SetLoop(bool loop) { m_bLoop = loop; }

  // The current frame scaled into the rectangle; (0, 0, 0, 0) stands for the image's own size at
  // the origin. False when nothing is loaded.
  bool Render(HDC hdc, int left, int top, int right, int bottom);
  bool DrawAt(HDC hdc, int x, int y);
  // Unscaled: the part of the frame from (sx, sy), as large as the rectangle, at its top-left.
  void DrawClipped(HDC hdc, int left, int top, int right, int bottom, int sx, int sy);

 private:
  bool TakeImage(Gdiplus::Image* image);
  void ReadFrameDelays();

  bool m_bColorManagement = false;
  std::unique_ptr<Gdiplus::Image> m_pImage;
  bool m_bLoop = true;
  bool m_bLoaded = false;
  int m_nCurrentFrame = 0;
  int m_nFrameCount = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
  GUID m_FrameDimension{};
  std::uint32_t m_nLastChange = 0;
  std::vector<std::uint32_t> m_FrameDelays;
};
