#pragma once

#include <string>

#include <sys/types.h>

namespace platform {

// Number of running processes of the user `owner` (by effective user ID) whose
// executable has this file name (exact, case-sensitive), the calling
// process included when it is one of them. Other users' processes are not
// looked at: one user's program must not stand in the way of another's.
int countProcessesNamed(const std::string &executableName, uid_t owner);

} // namespace platform
