#pragma once

#include <string>

namespace platform {

// Reads a whole file. Files under /proc and /sys report a size of 0, so this
// reads until the end instead of trusting the size.
bool readWholeFile(const std::string &path, std::string &content);

} // namespace platform
