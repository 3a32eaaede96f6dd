// A picture player: a still picture (any format the image decoders read), or an animated GIF played
// frame by frame with each frame's own delay and disposal into a memory picture of the GIF's
// screen, which is copied to a target window's rectangle. The frames step on a UI-thread timer, so
// the owner's painting (Paint) and the animation never run at the same time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Gdiplus.h"
#include "platform/ui/WinUser.h"

class CPictureEx {
 public:
  struct Frame {
    std::unique_ptr<Gdiplus::Image> picture;  // the whole screen, transparent outside the frame
    int width = 0, height = 0, left = 0, top = 0;
    int delayCs = 0;  // hundredths of a second
    int disposal = 0;
  };

  CPictureEx();
  virtual ~CPictureEx();
  CPictureEx(const CPictureEx&) = delete;
  CPictureEx& operator=(const CPictureEx&) = delete;

  // Loads a picture file (CP936 name) or bytes; false when they hold no picture (a truncated or
  // damaged GIF included). Loading unloads what was there.
  bool Load(const char* fileName);
  bool Load(const void* data, size_t size);
  // Prepares the memory picture for the window's rectangle and shows it there; a GIF of several
  // frames starts to play.
  bool Draw(HWND target, const RECT& rect);
  // Moves the picture to another rectangle of the window (the next copy goes there).
  void SetPaintRect(const RECT& rect) { m_rcTarget = rect; }
  void Stop();
  void UnLoad();
  // Copies the memory picture (the frame on show) into the rectangle of a DC, for painting.
  void Paint(HDC dc, const RECT& rect) const;

  bool IsLoaded() const { return m_pPicture != nullptr || !m_Frames.empty(); }
  bool IsGif() const { return !m_Frames.empty(); }
  bool IsPlaying() const { return m_nTimer != 0; }
  SIZE GetSize() const { return m_PictureSize; }
  size_t GetFrameCount() const { return m_Frames.size(); }
  const Frame& GetFrame(size_t i) const { return m_Frames[i]; }
  size_t GetCurrentFrame() const { return m_nCurrentFrame; }
  // How long a frame shows: its delay when it is above 4 hundredths, else 100 ms.
  static UINT FrameDelayMs(int delayCs) { return delayCs > 4 ? static_cast<UINT>(delayCs) * 10 : 100; }

  COLORREF m_clrBackground;

 private:
  bool LoadGif(const std::uint8_t* data, size_t size);
  // Saves the area a frame of disposal 3 covers, renders the frame and copies it to the window.
  void ShowFrame();
  // The frame's disposal after its delay: a frame of disposal 3 gives back what it covered.
  void EndFrame();
  void CopyToTarget();
  void StartTimer();
  static void CALLBACK OnFrameTimer(HWND, UINT, UINT_PTR id, DWORD);

  std::unique_ptr<Gdiplus::Image> m_pPicture;  // a still picture
  std::vector<Frame> m_Frames;                 // a GIF of several images
  SIZE m_PictureSize{0, 0};
  HDC m_hMemDC = nullptr;
  HBITMAP m_hMemBitmap = nullptr;
  HGDIOBJ m_hOldBitmap = nullptr;
  HBITMAP m_hSaved = nullptr;  // what the current frame of disposal 3 covers
  HWND m_hTarget = nullptr;
  RECT m_rcTarget{0, 0, 0, 0};
  size_t m_nCurrentFrame = 0;
  UINT_PTR m_nTimer = 0;
};
