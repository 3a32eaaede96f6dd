// Registers the program's own resources with the platform's resource module: the generated
// bitmaps (RT_BITMAP), icons (RT_ICON, .ico data) and sounds ("WAVE"), and the string table.
#pragma once

// Safe to call more than once; the program calls it at start, tests before they load resources.
void RegisterProgramResources();
