#include "platform/tcpsocket.h"

#include "platform/fdwait.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Waits for `events` on fd until the deadline; Ok, Timeout or Error.
SocketStatus waitFor(int fd, short events, std::int64_t deadline, int &error)
{
    for (;;) {
        const std::int64_t left = deadline - monotonicMs();
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return SocketStatus::Error;
        }
        if (n == 0) {
            error = ETIMEDOUT;
            return SocketStatus::Timeout;
        }
        // Errors and hang-ups are left to the call that follows, which
        // reports them with their own error code.
        return SocketStatus::Ok;
    }
}

} // namespace

TcpSocket::~TcpSocket()
{
    close();
}

SocketStatus TcpSocket::fail(int code)
{
    m_error = code;
    return code == ETIMEDOUT ? SocketStatus::Timeout : SocketStatus::Error;
}

SocketStatus TcpSocket::connectTo(const std::string &ipv4Address, std::uint16_t port, int timeoutMs)
{
    close();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (::inet_pton(AF_INET, ipv4Address.c_str(), &address.sin_addr) != 1)
        return fail(EINVAL);

    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
        return fail(errno);

    // Connect without blocking, so the wait has a limit; the socket is then
    // made blocking again and every later wait is a poll() with its own limit.
    const std::int64_t deadline = monotonicMs() + (timeoutMs > 0 ? timeoutMs : 0);
    if (::connect(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS) {
            const int code = errno;
            close();
            return fail(code);
        }
        int code = 0;
        if (waitFor(m_fd, POLLOUT, deadline, code) != SocketStatus::Ok) {
            close();
            return fail(code);
        }
        socklen_t size = sizeof code;
        if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &code, &size) != 0)
            code = errno;
        if (code != 0) {
            close();
            return fail(code);
        }
    }
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int code = errno;
        close();
        return fail(code);
    }
    // Command lines are short and each waits for its reply: do not hold them back.
    const int one = 1;
    ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    m_error = 0;
    return SocketStatus::Ok;
}

SocketStatus TcpSocket::sendAll(const void *data, std::size_t length, int timeoutMs)
{
    if (m_fd < 0)
        return fail(ENOTCONN);
    const auto *p = static_cast<const char *>(data);
    while (length > 0) {
        int code = 0;
        if (waitFor(m_fd, POLLOUT, monotonicMs() + timeoutMs, code) != SocketStatus::Ok)
            return fail(code);
        const ssize_t n = ::send(m_fd, p, length, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return fail(errno);
        }
        p += n;
        length -= static_cast<std::size_t>(n);
    }
    return SocketStatus::Ok;
}

ReceiveResult TcpSocket::receive(void *buffer, std::size_t capacity, int timeoutMs)
{
    if (m_fd < 0)
        return {fail(ENOTCONN), 0};
    if (capacity == 0)
        return {SocketStatus::Ok, 0};
    const std::int64_t deadline = monotonicMs() + timeoutMs;
    for (;;) {
        int code = 0;
        if (waitFor(m_fd, POLLIN, deadline, code) != SocketStatus::Ok)
            return {fail(code), 0};
        const ssize_t n = ::recv(m_fd, buffer, capacity, MSG_DONTWAIT);
        if (n > 0)
            return {SocketStatus::Ok, static_cast<std::size_t>(n)};
        if (n == 0)
            return {SocketStatus::Closed, 0};
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
            continue;
        return {fail(errno), 0};
    }
}

void TcpSocket::close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

std::string socketErrorText(int code)
{
    char text[256] = {};
    // The GNU strerror_r returns its own pointer, which may not be `text`.
    return ::strerror_r(code, text, sizeof text);
}

} // namespace platform
