// Shell launches without a shell. A web address opens in the user's browser through `xdg-open`,
// started with posix_spawn and the address as its one argument; only http and https addresses are
// opened, so outside text can never become an option or a command.
//
//   ShellExecute(hwnd, "open", "IExplore.exe", url, nullptr, SW_SHOWNORMAL);  // the browser with url
//   ShellExecute(hwnd, "open", url, nullptr, nullptr, SW_SHOWNORMAL);         // the same
#pragma once

#include <functional>
#include <string>

#include "platform/base/WinTypes.h"

struct HWND__;
using HWND = HWND__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

// True for an http:// or https:// address (scheme in any case) with a host part and no blank or
// control character.
bool IsWebAddress(const std::string& address);

// Opens a web address in the browser; false for anything else, and when no browser could be
// started (no xdg-open, or it found none).
bool OpenWebAddress(const std::string& address);

// The Win32 form: the file is a web address, or a browser program ("IExplore.exe", any case) whose
// parameters are the address. Returns a value above 32 when the browser was started, else
// SE_ERR_NOASSOC (31) for what is not a web address, or SE_ERR_FNF (2) when it could not start.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_NOASSOC = 31;
HINSTANCE ShellExecute(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                       int showCmd);

// Tests replace the start of the browser (null restores xdg-open); the launcher gets the checked
// address and reports whether it started.
using WebLauncher = std::function<bool(const std::string& address)>;
WebLauncher SetWebLauncherForTesting(WebLauncher launcher);
