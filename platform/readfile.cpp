/*
 * Reads a file chunk by chunk until read returns 0, retrying reads a signal interrupted; any other
 * read error closes the file and returns false.
 */
#include "platform/readfile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool readWholeFile(const std::string &path, std::string &content)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Cleared only after the open succeeds, so a file that cannot be opened leaves the caller's
    // string untouched.
    content.clear();
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            content.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

} // namespace platform
