// Paths are CP936 inside the program and UTF-8 on disk; backslashes in stored paths become slashes.
#pragma once

#include <string>
#include <string_view>

std::string DiskPathFromCp936(std::string_view cp936Path);
std::string DiskPathFromUtf16(std::u16string_view utf16Path);
