// The per-user runtime folder for sockets and locks: $XDG_RUNTIME_DIR/tavelo, else /tmp/tavelo-<uid>.
// It is made with permissions 0700 and refused when another user owns it or it is not a real folder.
#pragma once

#include <string>

// The folder, made when missing; empty when it cannot be made safely.
std::string RuntimeFolder();
