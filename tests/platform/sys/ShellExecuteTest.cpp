/*
 * Checks which addresses reach the web launcher, without starting a browser. The fixture swaps in
 * a launcher that records each address in m_opened and reports success, so a test can compare both
 * the result and what was handed on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/ShellExecute.h"

namespace {

class ShellExecuteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda holds this fixture's pointer, so TearDown must put the old launcher back;
    // otherwise a later call would write into a destroyed m_opened.
    m_old = SetWebLauncherForTesting([this](const std::string& address) {
      m_opened.push_back(address);
      return true;
    });
  }
  void TearDown() override { SetWebLauncherForTesting(std::move(m_old)); }

  std::vector<std::string> m_opened;
  WebLauncher m_old;
};

TEST_F(ShellExecuteTest, OnlyHttpAndHttpsAddressesAreOpened) {
  // The scheme matches without case and a host must follow it. Other schemes, option-like text,
  // and addresses with a space or line break are refused.
  struct Case {
    const char* address;
    bool opened;
  } cases[] = {
      {"http://help.example.com/go.html", true},
      {"HTTPS://help.example.com/a?b=1&c=2", true},
      {"", false},
      {"-help", false},
      {"--new-window=http://x", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"http://", false},
      {"http:///path", false},
      {"http://a b", false},
      {"http://host/\nrm -rf", false},
      {"ftp://host/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    m_opened.clear();
    EXPECT_EQ(OpenWebAddress(c.address), c.opened);
    EXPECT_EQ(m_opened.size(), c.opened ? 1u : 0u);
    if (c.opened) {
      EXPECT_EQ(m_opened[0], c.address);  // handed on whole, as one argument
    }
  }
}

TEST_F(ShellExecuteTest, BrowserProgramTakesTheAddressFromItsParameters) {
  // ShellExecute returns its result as an HINSTANCE that is really a number: above 32 means
  // success, and error codes such as SE_ERR_NOASSOC lie below.
  const auto code = [](HINSTANCE h) { return static_cast<int>(reinterpret_cast<std::intptr_t>(h)); };
  EXPECT_GT(code(ShellExecute(nullptr, "open", "IExplore.exe", "http://help.example.com/", nullptr, 1)), 32);
  EXPECT_GT(code(ShellExecute(nullptr, "open", "https://example.com/", nullptr, nullptr, 1)), 32);
  EXPECT_EQ(code(ShellExecute(nullptr, "open", "IExplore.exe", "-remote", nullptr, 1)), SE_ERR_NOASSOC);
  EXPECT_EQ(code(ShellExecute(nullptr, "open", "IExplore.exe", nullptr, nullptr, 1)), SE_ERR_NOASSOC);
  // Any other program is never started, whatever its parameters.
  EXPECT_EQ(code(ShellExecute(nullptr, "open", "/bin/sh", "http://example.com/", nullptr, 1)),
            SE_ERR_NOASSOC);
  // Only the first two calls reached the launcher; the three refused ones left no record.
  ASSERT_EQ(m_opened.size(), 2u);
  EXPECT_EQ(m_opened[0], "http://help.example.com/");
}

}  // namespace
