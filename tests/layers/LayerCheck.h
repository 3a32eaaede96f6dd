// Checks that a source tree keeps its folder layers: the order comes from the numbered list under
// README.md's "## Layout" heading (lowest first, "1. `platform/` ..."); a file may include only
// headers of its own folder or of folders listed before it, and a folder library's CMake DEPS name
// only such folders. Test, benchmark and fuzz folders may include anything.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace layers {

// The layer folders in order, lowest first; empty when README.md has no such list.
std::vector<std::string> ReadLayout(const std::filesystem::path& root);

// One line per fault, "path:line: ..." for includes and "path: ..." for link dependencies, with
// paths relative to root.
std::vector<std::string> CheckTree(const std::filesystem::path& root);

}  // namespace layers
