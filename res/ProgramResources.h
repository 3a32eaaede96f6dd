// Registers the program's own resources with the platform's resource module: the generated
// bitmaps (RT_BITMAP, .bmp files), icons (RT_ICON, .ico files) and sounds ("WAVE"), and the
// captions of the command buttons in the string table.
#pragma once

// Safe to call more than once; the program calls it at start, tests before they load resources.
void RegisterProgramResources();
