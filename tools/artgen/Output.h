// Writes the generated art to disk.
#pragma once

#include <string>

namespace artgen {

// <folder>/skin/image/1024/ and <folder>/skin/image/800/, each with config.ini and every file it names,
// and the show skins <folder>/actionskin/ and <folder>/avactskin/.
bool WriteSkins(const std::string& folder);
// A C++ source holding the program's own bitmaps, icons and sounds as embedded resources.
bool WriteResources(const std::string& cppPath);

// <folder>/room/facepool.dll: the lobby's head-picture library, a resource file of `count` icons.
bool WriteLobby(const std::string& folder, int count);

}  // namespace artgen
