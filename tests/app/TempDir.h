// The temporary folder for tests lives with the shared test support.
#pragma once

#include "tests/support/TempDir.h"
