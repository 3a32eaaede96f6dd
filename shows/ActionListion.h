// The listener through which the avatar and magic-action managers reach the main view: the avatar
// rectangles of a user, the action board at a point, and sending an action.
#pragma once

#include <cstdint>

#include "platform/base/WinTypes.h"

struct ActionMessage;

class CActionListion {
 public:
  virtual ~CActionListion() = default;
  virtual RECT GetAvatarRect(std::uint32_t userId) = 0;
  virtual RECT GetUserRect(std::uint32_t userId) = 0;
  virtual void ShowActionBoard(int screenX, int screenY, std::uint32_t userId) = 0;
  virtual void SendAction(ActionMessage* action) = 0;
};
