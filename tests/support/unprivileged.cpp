#include "unprivileged.h"

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {

bool dropRootPrivileges()
{
    if (::geteuid() != 0)
        return true;
    // The conventional "nobody"; the number need not exist in /etc/passwd.
    constexpr uid_t Nobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
        return false;
    // Changing the user makes the process undumpable, which would keep the
    // leak checker of the sanitizer build from attaching to it at exit.
    ::prctl(PR_SET_DUMPABLE, 1);
    return ::geteuid() != 0 && ::getuid() != 0;
}

} // namespace testsupport
