// The path helpers live in platform/base (the drawing layer needs them too).
#pragma once

#include "platform/base/HostPath.h"
