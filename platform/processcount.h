#pragma once

#include <string>

namespace platform {

// Number of running processes whose executable has this file name (exact,
// case-sensitive), the calling process included.
int countProcessesNamed(const std::string &executableName);

} // namespace platform
