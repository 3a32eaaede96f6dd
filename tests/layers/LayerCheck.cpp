/*
 * Reads the allowed folder order out of README.md and reports each dependency that points the
 * wrong way, as text a test can print. ReadLayout turns the numbered list into a vector, and
 * CheckTree turns that vector into ranks, where a lower rank may not depend on a higher one. It
 * first looks for unlisted source folders, then takes the listed folders in order and checks their
 * includes before their link dependencies. Faults pile up in one list instead of stopping the run.
 */
#include "tests/layers/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace layers {

namespace {

// Folders that sit outside the layers: they test or measure the product and may include all of it,
// but nothing in the product may include them.
const std::vector<std::string> kOutside = {"tests", "bench", "fuzz"};

bool IsSource(const fs::path& p) {
  const std::string ext = p.extension().string();
  return ext == ".h" || ext == ".cpp" || ext == ".inc";
}

// Without a slash, find gives npos and the whole string comes back.
std::string FirstComponent(const std::string& path) { return path.substr(0, path.find('/')); }

}  // namespace

std::vector<std::string> ReadLayout(const fs::path& root) {
  std::ifstream in(root / "README.md");
  std::vector<std::string> order;
  // The printed numbers are matched but not used: the order of the lines sets the rank.
  static const std::regex item(R"(^\d+\.\s+`([a-z]+)/`)");
  bool inLayout = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("## ", 0) == 0) {
      // The next "## " heading ends the list, while a "### " heading does not match and stays
      // inside it.
      if (inLayout) break;
      inLayout = line == "## Layout";
      continue;
    }
    std::smatch m;
    if (inLayout && std::regex_search(line, m, item)) order.push_back(m[1]);
  }
  return order;
}

std::vector<std::string> CheckTree(const fs::path& root) {
  std::vector<std::string> faults;
  const std::vector<std::string> order = ReadLayout(root);
  // An unreadable README also ends here, so a tree with no order fails instead of passing
  // unchecked.
  if (order.empty()) return {"README.md: no numbered folder list under \"## Layout\""};
  std::map<std::string, size_t> rank;
  for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
  auto known = [&](const std::string& folder) {
    return rank.count(folder) || std::find(kOutside.begin(), kOutside.end(), folder) != kOutside.end();
  };

  // Every product folder on disk must have a place in the order.
  for (const auto& entry : fs::directory_iterator(root)) {
    if (!entry.is_directory()) continue;
    const std::string name = entry.path().filename().string();
    if (name.empty() || name[0] == '.' || name.rfind("build", 0) == 0) continue;
    bool hasSources = false;
    for (const auto& f : fs::recursive_directory_iterator(entry.path()))
      if (f.is_regular_file() && IsSource(f.path())) {
        hasSources = true;
        break;
      }
    if (hasSources && !known(name))
      faults.push_back(name + "/: a folder of sources with no place in README.md's Layout");
  }

  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  for (const std::string& folder : order) {
    if (!fs::is_directory(root / folder)) continue;
    const size_t own = rank[folder];
    std::vector<fs::path> files;
    for (const auto& f : fs::recursive_directory_iterator(root / folder))
      if (f.is_regular_file() && IsSource(f.path())) files.push_back(f.path());
    // Directory iteration has no fixed order, so sorting keeps the fault list the same on every
    // run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::ifstream in(file);
      int lineNo = 0;
      for (std::string line; std::getline(in, line);) {
        ++lineNo;
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        const std::string target = m[1];
        if (target.find('/') == std::string::npos) continue;  // a header beside the file
        const std::string to = FirstComponent(target);
        const std::string where = fs::relative(file, root).string() + ":" + std::to_string(lineNo) + ": ";
        // With platform 0, model 1 and net 2, model may include ranks 0 and 1, and net/ is a
        // fault. A first component that is neither ranked nor in kOutside is passed over.
        if (auto it = rank.find(to); it != rank.end()) {
          if (it->second > own)
            faults.push_back(where + "includes \"" + target + "\": " + to + "/ is above " + folder + "/");
        } else if (known(to)) {
          faults.push_back(where + "includes \"" + target + "\": product code never includes " + to + "/");
        }
      }
    }

    // The folder library's link dependencies.
    std::ifstream cmake(root / folder / "CMakeLists.txt");
    std::stringstream text;
    text << cmake.rdbuf();
    // The capture runs to the closing parenthesis, across line breaks too. A missing
    // CMakeLists.txt leaves the text empty and simply does not match.
    static const std::regex library(R"(tavelo_folder_library\(\s*\w+\s+DEPS([^)]*)\))");
    std::smatch m;
    const std::string body = text.str();
    if (!std::regex_search(body, m, library)) continue;
    std::istringstream deps(m[1].str());
    for (std::string dep; deps >> dep;) {
      // platform_base and the like belong to their folder.
      const std::string to = dep.substr(0, dep.find('_'));
      auto it = rank.find(to);
      if (it != rank.end() && it->second >= own && to != folder)
        faults.push_back(folder + "/CMakeLists.txt: links " + dep + ", which is not below " + folder + "/");
    }
  }
  return faults;
}

}  // namespace layers
