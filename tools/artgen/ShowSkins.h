// The skins of the show windows: actionskin/ (the magic-action picker and composer) and avactskin/
// (the avatar window's button bar), each with its config.ini, beside the program.
#pragma once

#include <filesystem>

#include "tools/artgen/Art.h"

namespace artgen {

bool WriteShowSkins(const std::filesystem::path& programFolder, TextPainter& tp);

}  // namespace artgen
