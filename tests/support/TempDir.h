// A fresh folder of its own for one test process under the system's temporary folder, removed with
// everything in it at the end. CTest runs tests of several builds at once, so no test file may
// have a fixed name there.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

class TempDir {
 public:
  TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "tavelo-test-XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("cannot make a folder like " + templ);
    m_path = templ;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return m_path; }
  // The folder with a trailing slash, as the program's folders are given.
  std::string folder() const { return m_path + "/"; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

  static void Write(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
  }
  static std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::string m_path;
};
