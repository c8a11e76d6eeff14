// A TCP connection for the updater's own FTP client, standing in for the
// Windows socket calls it was written against (socket, connect, send, recv,
// closesocket). Plain C++; IPv4 only, as the update server's address is.
//
// Unlike the blocking Windows calls, every call that waits takes a time-out:
// a silent server must end in a failure the caller can report, never in a
// window that hangs for good.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class SocketStatus {
    Ok,      // connected, or bytes were sent or received
    Closed,  // the peer ended the connection (a receive of 0 bytes)
    Timeout, // nothing happened within the time-out
    Error,   // the call failed; error() holds the system's error code
};

struct ReceiveResult {
    SocketStatus status = SocketStatus::Error;
    std::size_t length = 0; // bytes received, only with Ok
};

class TcpSocket
{
public:
    TcpSocket() = default;
    ~TcpSocket();
    TcpSocket(const TcpSocket &) = delete;
    TcpSocket &operator=(const TcpSocket &) = delete;

    // Connects to a dotted IPv4 address. A connection that is open is closed
    // first. An address that is not dotted IPv4 text fails with EINVAL.
    SocketStatus connectTo(const std::string &ipv4Address, std::uint16_t port, int timeoutMs);

    // Sends every byte, waiting at most timeoutMs for the peer to make room
    // each time the send buffer is full. Never raises SIGPIPE.
    SocketStatus sendAll(const void *data, std::size_t length, int timeoutMs);

    // Waits at most timeoutMs for bytes, then receives up to `capacity` of
    // them in one call.
    ReceiveResult receive(void *buffer, std::size_t capacity, int timeoutMs);

    void close();
    bool isOpen() const { return m_fd >= 0; }

    // The system's error code of the last failed call (errno; ETIMEDOUT
    // after a time-out, ENOTCONN when the socket is not open).
    int error() const { return m_error; }

private:
    SocketStatus fail(int code);

    int m_fd = -1;
    int m_error = 0;
};

// Text of a system error code, for log lines.
std::string socketErrorText(int code);

} // namespace platform
