// The advertisement window: rotates the advertisements of "advrss.xml" over a player's avatar. Each
// is shown for its show length, then the window hides for the next one's interval; a click opens
// the advertisement's page, a right click hides it. Pictures play through a CPictureEx (GIF frames
// on a UI-thread timer). Nothing in the game window opens one: the avatar manager could.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/mfc/Wnd.h"
#include "shows/AvactManager.h"
#include "shows/PictureEx.h"

constexpr UINT IDC_ADVFLASH = 2001;

class CAvactAdvWnd : public CWnd {
 public:
  enum : UINT_PTR { kShowTimer = 1, kNextTimer = 2 };

  CAvactAdvWnd();
  ~CAvactAdvWnd() override;
  BOOL Create(CWnd* parent);
  // Appends an item whose id is not listed; the first becomes current and shows.
  void AddItem(const AdItem& item);
  // Shows the current item again from the start of its show length.
  void Restart();
  std::int32_t CurrentId() const { return m_nCurrent; }
  const AdItem* Current() const;
  const CPictureEx& Picture() const { return m_Picture; }

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
  void OnTimer(UINT_PTR id) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnLButtonDown(UINT flags, CPoint point) override;
  void OnRButtonDown(UINT flags, CPoint point) override;

 private:
  void ShowCurrent();
  void Hide();

  CPictureEx m_Picture;
  std::vector<AdItem> m_Items;
  std::int32_t m_nCurrent = -1;
};
