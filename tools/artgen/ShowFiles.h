// The show files of a platform folder: the avatars of VQShow/, the previews and show files of
// VQMagicAction/ and the advertisement pictures of VQADV/, all animated GIFs.
#pragma once

#include <filesystem>

namespace artgen {

bool WriteShowFiles(const std::filesystem::path& platformFolder);

}  // namespace artgen
