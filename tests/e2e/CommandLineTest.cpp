// The program as a user starts it by hand: every start that cannot do anything says why in its
// first line (which begins as given here) and ends with an exit code that says so too.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/e2e/E2eSupport.h"

namespace {

TEST(CommandLine, StartsThatCannotOpenAnythingSayWhyAndEndWithAnErrorCode) {
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    int code;
    const char* firstLine;
  };
  const Case cases[] = {
      {{}, {}, 2, "tavelo: nothing to open: no record file, and not started by a lobby"},
      {{"--help"}, {}, 0, "usage: tavelo [RECORD.gor | -RegServer | -UnregServer]"},
      {{"-v"}, {}, 2, "tavelo: unknown option -v"},
      {{"-Embedding"},
       {{"TAVELO_BACKEND", "gl"}},
       2,
       "tavelo: TAVELO_BACKEND=gl is not a backend: use sdl or headless"},
      {{"-Embedding"},
       {{"TAVELO_BACKEND", "sdl"}, {"DISPLAY", ""}},
       2,
       "tavelo: the sdl backend cannot open the display: DISPLAY is not set"},
  };
  e2e::ScratchDir dir("cmdline");
  int n = 0;
  for (const Case& c : cases) {
    std::vector<std::string> argv{TAVELO_PROGRAM};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::map<std::string, std::string> env{{"TAVELO_BACKEND", "headless"},
                                           {"TAVELO_REGISTRY", dir / "registry"},
                                           {"XDG_RUNTIME_DIR", dir.Path()}};
    for (const auto& [k, v] : c.env) env[k] = v;
    const std::string log = dir / ("run" + std::to_string(n++) + ".log");
    const int code = e2e::RunToEnd(argv, env, log, 20000);
    const std::string out = e2e::ReadFile(log);
    const std::string line = c.args.empty() ? "(none)" : c.args[0];
    EXPECT_EQ(code, c.code) << line << "\n" << out;
    EXPECT_EQ(out.substr(0, out.find('\n')).substr(0, std::string(c.firstLine).size()), c.firstLine) << line;
  }
}

}  // namespace
