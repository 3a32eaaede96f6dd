// The command line of the show program: one argument "/file#left#top#right#bottom#anchor#text#windowless".
// The fields are read from both ends: the file and the five numbers from the left, the windowless
// flag from the right, and everything between (the message text, which may itself hold "#") is
// the text.
#pragma once

#include <cstdint>
#include <string>

struct ShowCommand {
  std::string file;  // a program path (CP936)
  int left = 0, top = 0, right = 0, bottom = 0;
  std::intptr_t anchor = 0;  // the window to tell when the show has ended
  std::string text;          // CP936
  int windowless = 1;
};

// False when the argument does not have the form above.
bool ParseShowCommand(const std::string& argument, ShowCommand* out);
