/*
 * Lets a thread block in poll() on a descriptor while another thread ends the wait by raising a
 * CancelFlag, an eventfd polled alongside it. waitReadable and waitWritable share one loop, which
 * restarts after signals and keeps a fixed deadline. writeAll and monotonicMs support callers of
 * these waits.
 */
#include "platform/fdwait.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

CancelFlag::CancelFlag()
    : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

CancelFlag::~CancelFlag()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void CancelFlag::raise()
{
    // The counter is never read back, so the flag stays raised.
    const std::uint64_t one = 1;
    // Each write adds 1 to the eventfd counter. Nothing reads the counter, so it stays non-zero
    // and the descriptor stays readable.
    if (m_fd >= 0) [[maybe_unused]]
        auto written = ::write(m_fd, &one, sizeof one);
}

bool CancelFlag::isRaised() const
{
    if (m_fd < 0)
        return false;
    pollfd p{m_fd, POLLIN, 0};
    // A zero timeout makes this a check that never blocks.
    return ::poll(&p, 1, 0) > 0;
}

namespace {

WaitResult waitFor(int fd, short events, const CancelFlag &cancel, int timeoutMs)
{
    if (fd < 0)
        return WaitResult::Error;
    const std::int64_t deadline = timeoutMs < 0 ? -1 : monotonicMs() + timeoutMs;
    for (;;) {
        pollfd p[2] = {{fd, events, 0}, {cancel.fd(), POLLIN, 0}};
        int wait = -1;
        if (deadline >= 0) {
            // The remaining time is recomputed on every pass, so restarts after EINTR do not
            // stretch the overall timeout.
            const std::int64_t left = deadline - monotonicMs();
            wait = left > 0 ? static_cast<int>(left) : 0;
        }
        const int n = ::poll(p, cancel.fd() >= 0 ? 2 : 1, wait);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return WaitResult::Error;
        }
        if (n == 0)
            return WaitResult::Timeout;
        // Cancellation is checked before readiness, so a raised flag wins even when data is
        // waiting.
        if (p[1].revents & POLLIN)
            return WaitResult::Cancelled;
        if (p[0].revents & events)
            return WaitResult::Ready;
        // Reached only when the wanted events are absent, so Hangup comes only after the data is
        // drained; any other revents loops again.
        if (p[0].revents & (POLLHUP | POLLERR))
            return WaitResult::Hangup;
        if (p[0].revents & POLLNVAL)
            return WaitResult::Error;
    }
}

} // namespace

WaitResult waitReadable(int fd, const CancelFlag &cancel, int timeoutMs)
{
    return waitFor(fd, POLLIN, cancel, timeoutMs);
}

WaitResult waitWritable(int fd, const CancelFlag &cancel, int timeoutMs)
{
    return waitFor(fd, POLLOUT, cancel, timeoutMs);
}

std::int64_t monotonicMs()
{
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // For example, 5 s and 250000000 ns give 5250.
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

bool writeAll(int fd, const void *data, std::size_t length)
{
    const auto *p = static_cast<const char *>(data);
    struct stat st {
    };
    const bool isSocket = ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
    while (length > 0) {
        // send with MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; other descriptors use
        // write.
        const ssize_t n = isSocket ? ::send(fd, p, length, MSG_NOSIGNAL) : ::write(fd, p, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace platform
