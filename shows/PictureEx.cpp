/*
 * Loads a still picture or an animated GIF and shows it scaled into a rectangle of a window. Load
 * fills either m_pPicture or m_Frames, and Draw composes the image in a memory bitmap of the
 * picture's own size, from which Paint stretches it to the target. An animation then runs on one
 * timer at a time: each tick finishes the shown frame, draws the next and starts a timer with that
 * frame's delay. Stop halts this and keeps the composed image; UnLoad releases everything and
 * comes before each new load.
 */
#include "shows/PictureEx.h"

#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "platform/base/HostPath.h"
#include "platform/gdi/ImageCodec.h"
#include "platform/ui/Message.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Window.h"

namespace {

// The playing pictures by their timer (timers of no window carry no data of their own).
std::map<UINT_PTR, CPictureEx*>& Playing() {
  static std::map<UINT_PTR, CPictureEx*> playing;
  return playing;
}

// The GIF disposal value asking that the area under a frame be put back after it. It is the one
// value acted on here; after other frames the next is drawn over what is there.
constexpr int kRestorePrevious = 3;

bool IsGifData(const std::uint8_t* data, size_t size) {
  return size >= 6 && std::memcmp(data, "GIF", 3) == 0 &&
         (std::memcmp(data + 3, "87a", 3) == 0 || std::memcmp(data + 3, "89a", 3) == 0);
}

// A picture decoded from bytes, or null.
std::unique_ptr<Gdiplus::Image> Decode(const void* data, size_t size) {
  std::unique_ptr<Gdiplus::Image> image(Gdiplus::Image::FromMemory(data, size));
  if (!image || image->GetLastStatus() != Gdiplus::Ok || !image->GetSurface()) return nullptr;
  return image;
}

}  // namespace

CPictureEx::CPictureEx() : m_clrBackground(RGB(255, 255, 255)) {}

// UnLoad also takes the object out of the Playing map, so a late timer tick cannot reach a
// destroyed picture.
CPictureEx::~CPictureEx() { UnLoad(); }

bool CPictureEx::Load(const char* fileName) {
  // Unloading first means that a failed load leaves no picture rather than the previous one.
  UnLoad();
  if (!fileName || !*fileName) return false;
  std::ifstream in(ToHostPath(fileName), std::ios::binary | std::ios::ate);
  if (!in) return false;
  const std::streamoff size = in.tellg();
  // The size, known from opening at the end of the file, is checked before memory is reserved for
  // it.
  if (size <= 0 || static_cast<unsigned long long>(size) > gdi::codec::kMaxFileBytes) return false;
  in.seekg(0);
  std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return false;
  return Load(bytes.data(), bytes.size());
}

bool CPictureEx::Load(const void* data, size_t size) {
  UnLoad();
  if (!data || size == 0) return false;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if (IsGifData(bytes, size)) return LoadGif(bytes, size);
  m_pPicture = Decode(data, size);
  if (!m_pPicture) return false;
  m_PictureSize = SIZE{static_cast<LONG>(m_pPicture->GetWidth()), static_cast<LONG>(m_pPicture->GetHeight())};
  return true;
}

// Each image is decoded on its own, from a GIF rebuilt around its blocks; a GIF of one image is a
// still picture.
bool CPictureEx::LoadGif(const std::uint8_t* data, size_t size) {
  gdi::codec::GifBlocks blocks;
  std::string error;
  if (!gdi::codec::SplitGif(data, size, blocks, error)) return false;
  if (blocks.frames.size() == 1) {
    m_pPicture = Decode(data, size);
    if (!m_pPicture) return false;
    m_PictureSize = SIZE{static_cast<LONG>(m_pPicture->GetWidth()), static_cast<LONG>(m_pPicture->GetHeight())};
    return true;
  }
  // Frames collect in a local list and reach m_Frames only when each has been decoded, so one bad
  // frame fails the load without leaving half an animation.
  std::vector<Frame> frames;
  frames.reserve(blocks.frames.size());
  for (const gdi::codec::GifFrameBlocks& b : blocks.frames) {
    Frame f;
    f.picture = Decode(b.file.data(), b.file.size());
    if (!f.picture) return false;
    f.width = b.width;
    f.height = b.height;
    f.left = b.left;
    f.top = b.top;
    f.delayCs = b.delayCs;
    f.disposal = b.disposal;
    frames.push_back(std::move(f));
  }
  m_Frames = std::move(frames);
  m_PictureSize = SIZE{blocks.width, blocks.height};
  return true;
}

bool CPictureEx::Draw(HWND target, const RECT& rect) {
  if (!IsLoaded() || !target) return false;
  Stop();
  m_hTarget = target;
  m_rcTarget = rect;
  // The memory bitmap is made once and reused by later Draw calls. It always fits the picture,
  // because loading another one goes through UnLoad.
  if (!m_hMemDC) {
    HDC wdc = ::GetDC(target);
    m_hMemDC = ::CreateCompatibleDC(wdc);
    // The bitmap is made compatible with the window's DC: a new memory DC holds a monochrome
    // bitmap, and one made from it would have no colours.
    m_hMemBitmap = ::CreateCompatibleBitmap(wdc, m_PictureSize.cx, m_PictureSize.cy);
    ::ReleaseDC(target, wdc);
    if (!m_hMemDC || !m_hMemBitmap) {
      UnLoad();
      return false;
    }
    m_hOldBitmap = ::SelectObject(m_hMemDC, m_hMemBitmap);
  }
  // Each Draw starts from the plain background, so nothing of an earlier run shows through
  // transparent parts.
  RECT all{0, 0, m_PictureSize.cx, m_PictureSize.cy};
  HBRUSH back = ::CreateSolidBrush(m_clrBackground);
  ::FillRect(m_hMemDC, &all, back);
  ::DeleteObject(back);
  if (m_pPicture) {
    Gdiplus::Graphics g(m_hMemDC);
    g.DrawImage(m_pPicture.get(), 0, 0);
    CopyToTarget();
    return true;
  }
  m_nCurrentFrame = 0;
  ShowFrame();
  StartTimer();
  return true;
}

void CPictureEx::ShowFrame() {
  const Frame& f = m_Frames[m_nCurrentFrame];
  // The area is saved before the frame covers it. A non-null m_hSaved is also what tells EndFrame
  // that there is something to put back.
  if (f.disposal == kRestorePrevious) {
    m_hSaved = ::CreateCompatibleBitmap(m_hMemDC, f.width, f.height);
    HDC save = ::CreateCompatibleDC(m_hMemDC);
    HGDIOBJ old = ::SelectObject(save, m_hSaved);
    ::BitBlt(save, 0, 0, f.width, f.height, m_hMemDC, f.left, f.top, SRCCOPY);
    ::SelectObject(save, old);
    ::DeleteDC(save);
  }
  {
    Gdiplus::Graphics g(m_hMemDC);
    g.DrawImage(f.picture.get(), 0, 0);
  }
  CopyToTarget();
}

// Must run while m_nCurrentFrame is still the frame on show, since its rectangle says where the
// saved area belongs.
void CPictureEx::EndFrame() {
  if (!m_hSaved) return;
  const Frame& f = m_Frames[m_nCurrentFrame];
  HDC save = ::CreateCompatibleDC(m_hMemDC);
  HGDIOBJ old = ::SelectObject(save, m_hSaved);
  ::BitBlt(m_hMemDC, f.left, f.top, f.width, f.height, save, 0, 0, SRCCOPY);
  ::SelectObject(save, old);
  ::DeleteDC(save);
  ::DeleteObject(m_hSaved);
  m_hSaved = nullptr;
}

void CPictureEx::CopyToTarget() {
  if (!m_hTarget || !::IsWindow(m_hTarget)) return;
  HDC dc = ::GetDC(m_hTarget);
  Paint(dc, m_rcTarget);
  ::ReleaseDC(m_hTarget, dc);
}

// The picture is stretched to fill the rectangle without keeping its proportions: 100 x 50 into
// 200 x 200 doubles the width and quadruples the height. Before the first Draw there is no memory
// image and nothing is drawn.
void CPictureEx::Paint(HDC dc, const RECT& r) const {
  if (!dc || !m_hMemDC || r.right <= r.left || r.bottom <= r.top) return;
  ::StretchBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, m_hMemDC, 0, 0, m_PictureSize.cx,
               m_PictureSize.cy, SRCCOPY);
}

void CPictureEx::StartTimer() {
  // With no window the system chooses the timer id, which becomes the key in Playing. If no timer
  // can be made, the current frame simply stays.
  m_nTimer = ::SetTimer(nullptr, 0, FrameDelayMs(m_Frames[m_nCurrentFrame].delayCs), &CPictureEx::OnFrameTimer);
  if (m_nTimer) Playing()[m_nTimer] = this;
}

void CALLBACK CPictureEx::OnFrameTimer(HWND, UINT, UINT_PTR id, DWORD) {
  // KillTimer does not remove a tick already queued, so one may arrive after Stop. Its id is then
  // no longer in the map, and no picture is touched.
  const auto it = Playing().find(id);
  if (it == Playing().end()) {
    ::KillTimer(nullptr, id);
    return;
  }
  CPictureEx* self = it->second;
  Playing().erase(it);
  ::KillTimer(nullptr, id);
  // The timer is gone, so its id is cleared; Stop would otherwise kill an id that may since belong
  // to another timer.
  self->m_nTimer = 0;
  if (!::IsWindow(self->m_hTarget)) return;  // the window went: the animation ends
  self->EndFrame();
  // The last frame wraps to the first: with 3 frames, (2 + 1) % 3 is 0.
  self->m_nCurrentFrame = (self->m_nCurrentFrame + 1) % self->m_Frames.size();
  self->ShowFrame();
  self->StartTimer();
}

// The saved area is dropped without being put back, so Paint goes on showing the frame at which
// the animation stopped.
void CPictureEx::Stop() {
  if (m_nTimer) {
    ::KillTimer(nullptr, m_nTimer);
    Playing().erase(m_nTimer);
    m_nTimer = 0;
  }
  if (m_hSaved) {
    ::DeleteObject(m_hSaved);
    m_hSaved = nullptr;
  }
}

void CPictureEx::UnLoad() {
  Stop();
  m_pPicture.reset();
  m_Frames.clear();
  m_PictureSize = SIZE{0, 0};
  m_nCurrentFrame = 0;
  if (m_hMemDC) {
    // A bitmap cannot be deleted while selected into a DC, so the old one goes back in first.
    if (m_hOldBitmap) ::SelectObject(m_hMemDC, m_hOldBitmap);
    ::DeleteDC(m_hMemDC);
    m_hMemDC = nullptr;
  }
  if (m_hMemBitmap) {
    ::DeleteObject(m_hMemBitmap);
    m_hMemBitmap = nullptr;
  }
  m_hOldBitmap = nullptr;
  m_hTarget = nullptr;
}
