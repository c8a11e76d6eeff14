// Waiting on a file descriptor that another thread can interrupt. Both
// backends block this way, so that closing a handle ends a pending read
// (close() on a descriptor does not wake a poll() on it).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// An eventfd that, once signalled, stays signalled.
class CancelFlag
{
public:
    CancelFlag();
    ~CancelFlag();
    CancelFlag(const CancelFlag &) = delete;
    CancelFlag &operator=(const CancelFlag &) = delete;

    // False when no eventfd could be made (file limit reached): such a flag
    // cannot wake a waiting thread, so nothing may wait on it.
    bool isValid() const { return m_fd >= 0; }
    void raise();
    bool isRaised() const;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

enum class WaitResult { Ready, Hangup, Cancelled, Timeout, Error };

// Waits until `fd` is readable. timeoutMs < 0 waits without limit.
// Hangup is reported only when no data is left to read.
WaitResult waitReadable(int fd, const CancelFlag &cancel, int timeoutMs);
// Waits until `fd` can take more bytes.
WaitResult waitWritable(int fd, const CancelFlag &cancel, int timeoutMs);

// Milliseconds of a monotonic clock, for deadlines.
std::int64_t monotonicMs();

// Writes all bytes (retrying short writes, no SIGPIPE for sockets).
bool writeAll(int fd, const void *data, std::size_t length);

} // namespace platform
