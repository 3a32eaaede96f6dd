// Which backend a start gets, and the errors that keep a program from running where nobody sees it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/backend/Backends.h"

namespace {

struct Env {
  const char* name;
  std::string saved;
  bool had;
  explicit Env(const char* n) : name(n), had(std::getenv(n) != nullptr) {
    if (had) saved = std::getenv(n);
  }
  ~Env() {
    if (had)
      ::setenv(name, saved.c_str(), 1);
    else
      ::unsetenv(name);
  }
};

TEST(BackendChoice, AnUnknownBackendOrSdlWithoutADisplayIsAnErrorThatSaysWhy) {
  Env backend("TAVELO_BACKEND"), display("DISPLAY"), wayland("WAYLAND_DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
  struct Case {
    const char* backend;  // null: unset
    const char* display;  // null: unset
    const char* chosen;   // null: an error
    const char* says;
  } cases[] = {
      {"bogus", nullptr, nullptr, "TAVELO_BACKEND=bogus is not a backend"},
      {"sdl", nullptr, nullptr, "the sdl backend cannot open the display"},
      {"sdl", ":9999", nullptr, "the sdl backend cannot open the display"},
      {"sdl", "unix:9999.0", nullptr, "the sdl backend cannot open the display"},
      {"sdl", ":99x", nullptr, "the sdl backend cannot open the display"},
      {"headless", ":9999", "headless", ""},
      {nullptr, nullptr, "headless", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.backend ? c.backend : "(unset)") + " " + (c.display ? c.display : "(unset)"));
    if (c.backend)
      ::setenv("TAVELO_BACKEND", c.backend, 1);
    else
      ::unsetenv("TAVELO_BACKEND");
    if (c.display)
      ::setenv("DISPLAY", c.display, 1);
    else
      ::unsetenv("DISPLAY");
    std::string error;
    auto b = backend::CreateBackend(&error);
    if (c.chosen) {
      ASSERT_NE(b, nullptr) << error;
      EXPECT_STREQ(b->Name(), c.chosen);
    } else {
      EXPECT_EQ(b, nullptr);
      EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
    }
  }
}

// The screen's start environment is set before a program makes its threads (adding a variable
// moves the environment a thread may be reading) and goes again when the screen is not started.
TEST(BackendChoice, TheScreensStartEnvironmentGoesWhenNoScreenStarts) {
  Env backend("TAVELO_BACKEND"), display("DISPLAY"), bus("DBUS_SESSION_BUS_ADDRESS"),
      runtime("XDG_RUNTIME_DIR"), registry("TAVELO_REGISTRY"), cache("XCOMPOSECACHE");
  char folder[] = "/tmp/tavelo-env-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  ::setenv("TAVELO_REGISTRY", folder, 1);
  ::setenv("XDG_RUNTIME_DIR", folder, 1);  // no session bus there
  ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
  ::unsetenv("XCOMPOSECACHE");
  for (const char* chosen : {"headless", "sdl"}) {
    SCOPED_TRACE(chosen);
    ::setenv("TAVELO_BACKEND", chosen, 1);
    ::setenv("DISPLAY", ":9999", 1);  // answers nobody
    backend::PrepareSdlEnvironment();
    ASSERT_NE(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
    EXPECT_EQ(std::string(std::getenv("XCOMPOSECACHE")), std::string(folder) + "/compose");
    std::string error;
    auto b = backend::CreateBackend(&error);
    EXPECT_EQ(b != nullptr, std::strcmp(chosen, "headless") == 0) << error;
    EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);
    EXPECT_EQ(std::getenv("XCOMPOSECACHE"), nullptr);
  }
  ::rmdir((std::string(folder) + "/compose").c_str());
  ::rmdir(folder);
}

}  // namespace
