// The whole window-manager API in one include: windows, messages and timers, input, painting,
// message boxes, sounds, the loop's descriptors and the screen.
#pragma once

#include "platform/ui/EventLoop.h"
#include "platform/ui/Input.h"
#include "platform/ui/Message.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Sound.h"
#include "platform/ui/WinUser.h"
#include "platform/ui/Window.h"
