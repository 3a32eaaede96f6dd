/*
 * Opens a picture through GDI+, from a file or from memory, and keeps it with its size, frame
 * count and delays. Both ways in empty the object first and then pass through TakeImage, which
 * owns the image and has ReadFrameDelays prepare an animation. Advance selects the active frame
 * inside the GDI+ image itself, so the drawing methods need no frame number: they show whatever is
 * selected.
 */
#include "shows/AnimationImage.h"

#include <cstring>

#include "platform/base/Clock.h"
#include "platform/base/Debug.h"
#include "platform/base/WideChar.h"

namespace {
// Frames whose delay cannot be read are shown this long.
constexpr std::uint32_t kDefaultDelayMs = 200;
}  // namespace

// The old picture goes before the new one is tried, so a failed load leaves nothing to show.
// Unload also turns looping back on: SetLoop(false) has to come after the load.
bool CAnimationImage::Load(const char* fileName) {
  Unload();
  if (!fileName) return false;
  const std::u16string wide = Cp936ToUtf16(fileName);
  return TakeImage(Gdiplus::Image::FromFile(reinterpret_cast<const WCHAR*>(wide.c_str()), m_bColorManagement));
}

bool CAnimationImage::LoadFromMemory(const void* data, size_t size) {
  Unload();
  if (!data || size == 0) return false;
  return TakeImage(Gdiplus::Image::FromMemory(data, size));
}

bool CAnimationImage::TakeImage(Gdiplus::Image* image) {
  m_pImage.reset(image);
  m_bLoaded = m_pImage && m_pImage->GetLastStatus() == Gdiplus::Ok && m_pImage->GetSurface();
  if (!m_bLoaded) return false;
  const UINT dimensions = m_pImage->GetFrameDimensionsCount();
  if (dimensions > 0) {
    std::vector<GUID> ids(dimensions);
    m_pImage->GetFrameDimensionsList(ids.data(), dimensions);
    m_nFrameCount = static_cast<int>(m_pImage->GetFrameCount(&ids[0]));
  }
  m_nWidth = static_cast<int>(m_pImage->GetWidth());
  m_nHeight = static_cast<int>(m_pImage->GetHeight());
  ReadFrameDelays();
  return true;
}

void CAnimationImage::ReadFrameDelays() {
  if (!IsAnimated()) return;
  m_FrameDimension = Gdiplus::FrameDimensionTime;
  m_nCurrentFrame = 0;
  m_nLastChange = GetTickCount();
  // The defaults go in first, so the early returns below leave 200 ms per frame, as does a list
  // shorter than the frame count for the frames it lacks.
  m_FrameDelays.assign(static_cast<size_t>(m_nFrameCount), kDefaultDelayMs);
  const UINT size = m_pImage->GetPropertyItemSize(Gdiplus::PropertyTagFrameDelay);
  if (size < sizeof(Gdiplus::PropertyItem)) return;
  // 64-bit units keep the block aligned for PropertyItem; the size is rounded up, so 37 bytes take
  // 5 units.
  std::vector<std::uint64_t> buffer((size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
  auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
  if (m_pImage->GetPropertyItem(Gdiplus::PropertyTagFrameDelay, size, item) != Gdiplus::Ok || !item->value) return;
  // One 32-bit value per frame, in hundredths of a second.
  const size_t values = item->length / sizeof(std::uint32_t);
  for (size_t i = 0; i < values && i < m_FrameDelays.size(); ++i) {
    std::uint32_t v = 0;
    std::memcpy(&v, static_cast<const BYTE*>(item->value) + i * sizeof(v), sizeof(v));
    m_FrameDelays[i] = v * 10;
  }
}

void CAnimationImage::Unload() {
  m_bLoaded = false;
  m_nCurrentFrame = 0;
  m_nFrameCount = 0;
  m_nWidth = m_nHeight = 0;
  m_pImage.reset();
  m_FrameDelays.clear();
  m_bLoop = true;
}

std::uint32_t CAnimationImage::GetFrameDelay(int frame) const {
  return frame >= 0 && static_cast<size_t>(frame) < m_FrameDelays.size() ? m_FrameDelays[static_cast<size_t>(frame)]
                                                                         : 0;
}

// Steps one frame at most per call, so the owner's timer period limits the speed. The unsigned
// difference survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms. With 3 frames,
// the step after frame 2 gives 3, which becomes 0, or stays at 2 with looping off.
bool CAnimationImage::Advance() {
  if (!m_bLoaded || !IsAnimated()) return false;
  const std::uint32_t now = GetTickCount();
  int next = m_nCurrentFrame;
  if (now - m_nLastChange > GetFrameDelay(m_nCurrentFrame)) next = m_nCurrentFrame + 1;
  if (next >= m_nFrameCount) {
    if (!m_bLoop) {
      m_nCurrentFrame = m_nFrameCount - 1;
      return false;
    }
    next = 0;
  }
  if (next != m_nCurrentFrame) {
    m_nCurrentFrame = next;
    m_pImage->SelectActiveFrame(&m_FrameDimension, static_cast<UINT>(next));
    m_nLastChange = now;
  }
  return true;
}

bool CAnimationImage::Render(HDC hdc, int left, int top, int right, int bottom) {
  if (!m_pImage) return false;
  if (!hdc) OutputDebugString("CGifPictrue::Render hDC==NULL");
  if (left == 0 && top == 0 && right == 0 && bottom == 0) {
    right = m_nWidth;
    bottom = m_nHeight;
  }
  if (!m_bLoaded || !hdc) return true;
  Gdiplus::Graphics graphics(hdc);
  graphics.SetPageUnit(Gdiplus::UnitPixel);
  graphics.DrawImage(m_pImage.get(), left, top, right - left, bottom - top);
  return true;
}

bool CAnimationImage::DrawAt(HDC hdc, int x, int y) {
  if (!m_bLoaded) return false;
  return Render(hdc, x, y, x + m_nWidth, y + m_nHeight);
}

// Source and target have the same size in pixels, which keeps GDI+ from scaling by the image's
// resolution.
void CAnimationImage::DrawClipped(HDC hdc, int left, int top, int right, int bottom, int sx, int sy) {
  if (!m_bLoaded || !hdc) return;
  Gdiplus::Graphics graphics(hdc);
  graphics.SetPageUnit(Gdiplus::UnitPixel);
  graphics.DrawImage(m_pImage.get(), left, top, sx, sy, right - left, bottom - top, Gdiplus::UnitPixel);
}
